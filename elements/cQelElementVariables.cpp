// Questions about the variables that elements define.
#include <algorithm>

#include "elements/cQelElement.h"
#include "values/cQelVariable.h"

namespace qel {

bool cQelElement::isDefinedVariable(const cQelVariable* pVariable, edDirection direction) const {
    return isDefinedVariableInternal(pVariable, direction, nullptr);
}

std::list<cQelVariable*> cQelElement::getDefinedVariables(edDirection direction) {
    return getDefinedVariablesInternal(direction, nullptr);
}

bool cQelElement::variablesAreDefined(const std::set<cQelVariable*>& setVariables,
                                      edDirection direction) const {
    if (setVariables.empty()) return true;
    // The list is collected once and then searched by pointer for each wanted variable, so an
    // equal variable at another address does not count as defined. The const_cast is needed
    // because the collecting function is not const.
    const std::list<cQelVariable*> liDefined =
        const_cast<cQelElement*>(this)->getDefinedVariables(direction);
    for (cQelVariable* pVariable : setVariables) {
        if (std::find(liDefined.begin(), liDefined.end(), pVariable) == liDefined.end()) {
            return false;
        }
    }
    return true;
}

// The flag goes unnamed because a set keeps its own order; a variable on both sides is kept once.
void cQelElement::joinAnswers(std::set<cQelVariable*>& setInto, std::set<cQelVariable*>&& setPart,
                              bool) {
    setInto.insert(setPart.begin(), setPart.end());
}

// The nodes are moved, not copied, which leaves liPart empty. Joining {c} to {a, b} gives {c, a,
// b} in front and {a, b, c} otherwise; duplicates stay.
void cQelElement::joinAnswers(std::list<cQelVariable*>& liInto, std::list<cQelVariable*>&& liPart,
                              bool bInFront) {
    liInto.splice(bInFront ? liInto.begin() : liInto.end(), liPart);
}

}  // namespace qel
