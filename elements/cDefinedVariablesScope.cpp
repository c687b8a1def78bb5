/*
 * Remembers the first and the last entry at the start and erases at the end what lies before the
 * one and behind the other. This works because iterators of a std::list stay valid while entries
 * are added around them.
 */
#include "elements/cDefinedVariablesScope.h"

#include <iterator>

#include "values/cVariableNumberIndex.h"

namespace qel {

cDefinedVariablesScope::cDefinedVariablesScope(std::list<cQelVariable*>& liVariables)
    : liVariables(liVariables),
      itFirst(liVariables.begin()),
      itLast(liVariables.empty() ? liVariables.end() : std::prev(liVariables.end())) {}

cDefinedVariablesScope::~cDefinedVariablesScope() {
    // Through the index, which follows what leaves the list.
    if (itFirst == liVariables.end()) {
        // The list began empty, so whatever it holds now was added since.
        cVariableNumberIndex::erase(liVariables, liVariables.begin(), liVariables.end());
        return;
    }
    cVariableNumberIndex::erase(liVariables, liVariables.begin(), itFirst);
    cVariableNumberIndex::erase(liVariables, std::next(itLast), liVariables.end());
}

}  // namespace qel
