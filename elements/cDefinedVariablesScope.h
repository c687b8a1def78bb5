// The share of the list of defined variables that one subobject's reader
// sees: what the reader adds to the list (at its front or its back) is taken
// out again when the scope ends, so that the next sibling sees the list as
// it was, without a copy of the list for every sibling.
#ifndef QEL_ELEMENTS_CDEFINEDVARIABLESSCOPE_H
#define QEL_ELEMENTS_CDEFINEDVARIABLESSCOPE_H

#include <list>

namespace qel {

class cQelVariable;

class cDefinedVariablesScope {
public:
    // The readers in between only add variables at the ends of the list;
    // they never remove one that was listed when the scope began.
    explicit cDefinedVariablesScope(std::list<cQelVariable*>& liVariables);
    ~cDefinedVariablesScope();
    cDefinedVariablesScope(const cDefinedVariablesScope&) = delete;
    cDefinedVariablesScope& operator=(const cDefinedVariablesScope&) = delete;

private:
    std::list<cQelVariable*>& liVariables;
    // The first and the last entry when the scope began (end() for an empty list).
    std::list<cQelVariable*>::iterator itFirst;
    std::list<cQelVariable*>::iterator itLast;
};

}  // namespace qel

#endif
