#include "kinds/cExpressionNodes.h"

#include <cstddef>

#include "kinds/cCondition.h"
#include "kinds/cUnderFunction.h"

namespace qel {

cExpressionNodes::~cExpressionNodes() {
    deleteAll();
}

namespace {

// Room for the nodes waiting at once in the trees of border functions, taken
// in one step instead of growing from one.
constexpr std::size_t uiFirstRoom = 16;

template <class tNode>
void push(std::vector<tNode*>& vecNodes, tNode* pNode) {
    if (pNode == nullptr) return;
    if (vecNodes.capacity() == 0) vecNodes.reserve(uiFirstRoom);
    vecNodes.push_back(pNode);
}

}  // namespace

void cExpressionNodes::add(cUnderFunction* pUnderFunction) {
    push(vecUnderFunctions, pUnderFunction);
}

void cExpressionNodes::add(cCondition* pCondition) {
    push(vecConditions, pCondition);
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
