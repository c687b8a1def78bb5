// Resolves the variable numbers of the stored forms in constant time while
// a root is read. Every root reader keeps an index open for the time of its
// read; a look-up then goes through a table of the list of defined
// variables, built on first use and built anew whenever the list (another
// list, another length, other ends) or the numbers of its variables changed.
// Without an open index the list is searched from the front.
#ifndef QEL_VALUES_CVARIABLENUMBERINDEX_H
#define QEL_VALUES_CVARIABLENUMBERINDEX_H

#include <list>

namespace qel {

class cQelVariable;

class cVariableNumberIndex {
public:
    // Opens the index of this thread (indexes nest); the outermost one
    // forgets its table when it closes.
    cVariableNumberIndex();
    ~cVariableNumberIndex();
    cVariableNumberIndex(const cVariableNumberIndex&) = delete;
    cVariableNumberIndex& operator=(const cVariableNumberIndex&) = delete;

    // The first variable of the list, searched from the front, whose integer
    // value is the number; null when none carries it.
    static cQelVariable* find(const std::list<cQelVariable*>& liVariables, long long lNumber);
    // To be called by a reader that changed the value of a variable which
    // may be listed, since the table cannot see that. Between such calls the
    // readers change a list only at its ends.
    static void numbersChanged();
};

}  // namespace qel

#endif
