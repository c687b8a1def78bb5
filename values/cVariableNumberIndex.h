// Resolves the variable numbers of the stored forms in constant time while
// a root is read. Every root reader keeps an index open for the time of its
// read; a look-up then goes through a table of the list of defined
// variables, built on first use for a list and kept in step with it: the
// readers add variables at the ends of the list and take them out again
// through erase, so that the table follows at the cost of what changed. A
// table for another list, or after the numbers changed, is built anew.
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
    // Erases the entries [itFrom, itTo), which begin at the front of the list
    // or end at its back.
    static void erase(std::list<cQelVariable*>& liVariables,
                      std::list<cQelVariable*>::iterator itFrom,
                      std::list<cQelVariable*>::iterator itTo);
    // To be called by a reader that changed the value of a variable which
    // may be listed, since the table cannot see that. Between such calls the
    // readers change a list only at its ends.
    static void numbersChanged();
};

}  // namespace qel

#endif
