/*
 * Collects the constant values in the expressions of function elements and in the conditions of if
 * elements, and packs their number and their largest mantissa bit count into one 64-bit number.
 * The entry function follows the chain of elements from the start element and queues the
 * expressions and conditions it finds in one walk object. The walk then takes nodes from its two
 * lists, queueing the operands it recognises, until both are empty; only then is its result
 * complete.
 */
#include "algorithms/nAnalyse/nBits.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "elements/cQelElement.h"
#include "kinds/cCondition.h"
#include "kinds/cConditionComparison.h"
#include "kinds/cConditionNot.h"
#include "kinds/cConditionTwoValue.h"
#include "kinds/cFunction.h"
#include "kinds/cFunctionIf.h"
#include "kinds/cFunctionOneValue.h"
#include "kinds/cFunctionTwoValue.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cIf.h"
#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nAnalyse {
namespace nQelObject {
namespace nBits {

namespace {

constexpr unsigned int kTypeValue = 0;

// The expression nodes still to look at and what was found so far. The
// walk keeps its own lists, so that a deep tree needs no deep recursion.
class cValueWalk {
public:
    void add(const cUnderFunction* pUnderFunction) {
        // A null operand is dropped here, so that run() can dereference whatever it takes from the
        // lists.
        if (pUnderFunction != nullptr) dqUnderFunctions.push_back(pUnderFunction);
    }
    void add(const cCondition* pCondition) {
        if (pCondition != nullptr) dqConditions.push_back(pCondition);
    }

    void run() {
        // Visiting a condition may queue functions, and visiting an if function may queue a
        // condition, so the outer loop goes on until both lists are empty at once.
        while (!dqUnderFunctions.empty() || !dqConditions.empty()) {
            while (!dqUnderFunctions.empty()) {
                const cUnderFunction* pNext = dqUnderFunctions.front();
                dqUnderFunctions.pop_front();
                visit(*pNext);
            }
            if (!dqConditions.empty()) {
                const cCondition* pNext = dqConditions.front();
                dqConditions.pop_front();
                visit(*pNext);
            }
        }
    }

    unsigned long long result() const {
        // The count is capped before the shift, as a larger one would lose its high bits. Three
        // values needing at most 5 bits give 0x0000000300000005.
        const std::uint64_t ulCount = std::min<std::uint64_t>(ulValues, 0xFFFFFFFFULL);
        return (ulCount << 32) | uiMaxMantissaBits;
    }

private:
    void visit(const cUnderFunction& underFunction) {
        const unsigned int uiOperands = underFunction.getNumberOfUnderFunctions();
        // A node without operands is a leaf: one of type 0 is counted as a constant, any other
        // adds nothing.
        if (uiOperands == 0) {
            if (underFunction.getType() == kTypeValue) countValue(underFunction.getValue());
            return;
        }
        if (const auto* pOneValue = dynamic_cast<const cFunctionOneValue*>(&underFunction)) {
            add(pOneValue->getUnderFunction());
        } else if (const auto* pTwoValue = dynamic_cast<const cFunctionTwoValue*>(&underFunction)) {
            add(pTwoValue->getFirstUnderFunction());
            add(pTwoValue->getSecondUnderFunction());
            // An if function is met here as a two-value function: its two operands are queued
            // above, and its condition goes to the other list.
            if (const auto* pIf = dynamic_cast<const cFunctionIf*>(pTwoValue)) {
                add(pIf->getCondition());
            }
        }
    }

    void visit(const cCondition& condition) {
        if (const auto* pNot = dynamic_cast<const cConditionNot*>(&condition)) {
            add(pNot->getSubCondition());
        } else if (const auto* pTwoValue = dynamic_cast<const cConditionTwoValue*>(&condition)) {
            add(pTwoValue->getFirstSubCondition());
            add(pTwoValue->getSecondSubCondition());
        } else if (const auto* pComparison =
                       dynamic_cast<const cConditionComparison*>(&condition)) {
            add(pComparison->getFirstSubFunction());
            add(pComparison->getSecondSubFunction());
        }
    }

    void countValue(double dValue) {
        int iMantissaBits = 0;
        decomposeDoubleQel(dValue, nullptr, nullptr, &iMantissaBits, nullptr);
        ++ulValues;
        uiMaxMantissaBits = std::max(uiMaxMantissaBits, static_cast<unsigned int>(iMantissaBits));
    }

    std::deque<const cUnderFunction*> dqUnderFunctions;
    std::deque<const cCondition*> dqConditions;
    std::uint64_t ulValues = 0;
    unsigned int uiMaxMantissaBits = 0;
};

}  // namespace

unsigned long long evalueMaxFunctionValuesMantissaBits(const cQelElement* pStartElement) {
    if (pStartElement == nullptr) return 0;
    const unsigned int uiElements = pStartElement->getNumberOfElements('u');
    cValueWalk walk;
    const cQelElement* pElement = pStartElement;
    // The element count bounds the steps along the chain, and a null next element ends them
    // sooner.
    for (unsigned int i = 0; i < uiElements && pElement != nullptr; ++i) {
        if (pElement->getType() == 'f') {
            if (const auto* pFunction = dynamic_cast<const cFunction*>(pElement)) {
                walk.add(pFunction->getUnderFunction());
            }
        } else if (pElement->getType() == 'i') {
            if (const auto* pIf = dynamic_cast<const cIf*>(pElement)) walk.add(pIf->getCondition());
        }
        pElement = pElement->getNextQelElement();
    }
    walk.run();
    return walk.result();
}

}  // namespace nBits
}  // namespace nQelObject
}  // namespace nAnalyse
}  // namespace algorithms
}  // namespace qel
