#include "kinds/cExpressionNodes.h"

#include "kinds/cCondition.h"
#include "kinds/cUnderFunction.h"

namespace qel {

cExpressionNodes::~cExpressionNodes() {
    deleteAll();
}

void cExpressionNodes::add(cUnderFunction* pUnderFunction) {
    if (pUnderFunction != nullptr) vecUnderFunctions.push_back(pUnderFunction);
}

void cExpressionNodes::add(cCondition* pCondition) {
    if (pCondition != nullptr) vecConditions.push_back(pCondition);
}

void cExpressionNodes::deleteAll() {
    while (!vecUnderFunctions.empty() || !vecConditions.empty()) {
        if (!vecUnderFunctions.empty()) {
            cUnderFunction* pUnderFunction = vecUnderFunctions.back();
            vecUnderFunctions.pop_back();
            pUnderFunction->releaseChildren(*this);
            delete pUnderFunction;
        } else {
            cCondition* pCondition = vecConditions.back();
            vecConditions.pop_back();
            pCondition->releaseChildren(*this);
            delete pCondition;
        }
    }
}

}  // namespace qel
