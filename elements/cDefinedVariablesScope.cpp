#include "elements/cDefinedVariablesScope.h"

#include <iterator>

namespace qel {

cDefinedVariablesScope::cDefinedVariablesScope(std::list<cQelVariable*>& liVariables)
    : liVariables(liVariables),
      itFirst(liVariables.begin()),
      itLast(liVariables.empty() ? liVariables.end() : std::prev(liVariables.end())) {}

cDefinedVariablesScope::~cDefinedVariablesScope() {
    if (itFirst == liVariables.end()) {
        liVariables.clear();
        return;
    }
    liVariables.erase(liVariables.begin(), itFirst);
    liVariables.erase(std::next(itLast), liVariables.end());
}

}  // namespace qel
