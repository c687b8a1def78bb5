#include "algorithms/nD2/cSubtreeColumns.h"

#include <algorithm>
#include <cmath>

#include "elements/cPoint.h"
#include "kinds/cArea.h"
#include "kinds/cFunction.h"
#include "kinds/cUnderFunction.h"
#include "values/cVectorArea.h"
#include "values/cVectorPosition.h"

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

// Rows below this size are integers that doubles hold one by one.
constexpr long long lExactRows = 1LL << 53;

bool isExactRow(long long lRow) {
    return lRow > -lExactRows && lRow < lExactRows;
}

// The rows from lFrom to lTo, both included.
unsigned long long countRows(long long lFrom, long long lTo) {
    const auto ulFrom = static_cast<unsigned long long>(lFrom);
    const auto ulTo = static_cast<unsigned long long>(lTo);
    return (lFrom <= lTo ? ulTo - ulFrom : ulFrom - ulTo) + 1;
}

// Follows a sequence and tells whether it stays strictly rising or strictly
// falling.
class cStrictOrder {
public:
    void add(double dValue) {
        if (uiValues >= 1) {
            const int iDirection = dLast < dValue ? 1 : (dValue < dLast ? -1 : 0);
            if (iDirection == 0 || (uiValues >= 2 && iDirection != iFirstDirection))
                bStrict = false;
            if (uiValues == 1) iFirstDirection = iDirection;
        }
        dLast = dValue;
        ++uiValues;
    }
    bool isStrict() const { return bStrict; }

private:
    double dLast = 0.0;
    unsigned long long uiValues = 0;
    int iFirstDirection = 0;
    bool bStrict = true;
};

}  // namespace

bool cSubtreeColumns::takeApart(cQelElement& subtree) {
    if (subtree.getType() != 'a') return false;
    pXArea = static_cast<cArea*>(&subtree);
    cQelElement* pNext = subtree.getNextQelElement();
    while (pNext != nullptr && pNext->getType() == 'f') {
        cFunction* pFunction = static_cast<cFunction*>(pNext);
        // A function without under-function stops the evaluation.
        if (pFunction->getUnderFunction() == nullptr) return false;
        vecFunctions.push_back(pFunction);
        pNext = pNext->getNextQelElement();
    }
    if (pNext != nullptr && pNext->getType() == 'a') {
        pYArea = static_cast<cArea*>(pNext);
        if (pYArea->getSubareas().size() != 1) return false;
        pNext = pNext->getNextQelElement();
    }
    if (pNext == nullptr || pNext->getType() != 'p') return false;
    pPoint = static_cast<cPoint*>(pNext);
    // A point without position paints nothing.
    cVectorPosition* pPosition = pPoint->getPosition();
    if (pPosition == nullptr || pPosition->getNumberOfElements() != 2) return false;
    if (pYArea == nullptr) return true;
    // The y area's variable stands in exactly one entry; the other one keeps
    // its value over the rows of a column.
    cQelVariable* pRow = pYArea->getDefinedVariable();
    const bool bFirst = pPosition->isVariable(1) && pPosition->getVariable(1) == pRow;
    const bool bSecond = pPosition->isVariable(2) && pPosition->getVariable(2) == pRow;
    if (bFirst == bSecond) return false;
    uiRowEntry = bFirst ? 1 : 2;
    return true;
}

bool cSubtreeColumns::readColumn(long long lValue, structColumn& column) const {
    pXArea->getDefinedVariable()->setIntegerValue(lValue);
    for (cFunction* pFunction : vecFunctions) {
        pFunction->getDefinedVariable()->setValue(pFunction->getUnderFunction()->getValue());
    }
    const cVectorPosition* pPosition = pPoint->getPosition();
    column.lFrom = 0;
    column.lTo = 0;
    if (pYArea == nullptr) {
        column.dFirst = pPosition->getValue(1);
        column.dSecond = pPosition->getValue(2);
        return true;
    }
    const cVectorArea& subarea = pYArea->getSubareas().front();
    column.lFrom = subarea.getLowerBound();
    column.lTo = subarea.getUpperBound();
    if (!isExactRow(column.lFrom) || !isExactRow(column.lTo)) return false;
    // The walk leaves the variable at the last row.
    pYArea->getDefinedVariable()->setIntegerValue(column.lTo);
    const double dOther = pPosition->getValue(uiRowEntry == 1 ? 2 : 1);
    column.dFirst = uiRowEntry == 1 ? static_cast<double>(column.lFrom) : dOther;
    column.dSecond = uiRowEntry == 2 ? static_cast<double>(column.lFrom) : dOther;
    return true;
}

void cSubtreeColumns::reserveColumns(unsigned long long ulLimit) {
    // Each column holds a position at least, so the limit stops the read
    // after ulLimit + 1 of them.
    const unsigned long long ulMost = ulLimit < ~0ULL ? ulLimit + 1 : ulLimit;
    unsigned long long ulValues = 0;
    for (const cVectorArea& subarea : pXArea->getSubareas()) {
        if (ulValues >= ulMost) break;
        ulValues += std::min(countRows(subarea.getLowerBound(), subarea.getUpperBound()),
                             ulMost - ulValues);
    }
    // Beyond a million columns the vector grows as the read goes.
    vecColumns.reserve(static_cast<size_t>(std::min(ulValues, 1ULL << 20)));
}

cSubtreeColumns::eRead cSubtreeColumns::read(cQelElement& subtree, unsigned long long ulLimit) {
    vecColumns.clear();
    vecFunctions.clear();
    pXArea = nullptr;
    pYArea = nullptr;
    pPoint = nullptr;
    uiRowEntry = 0;
    ulPositions = 0;
    if (!takeApart(subtree)) return eRead::OTHER_SHAPE;
    reserveColumns(ulLimit);
    // Positions of different columns differ when an entry that stays over
    // the rows rises or falls strictly from column to column.
    cStrictOrder firstOrder;
    cStrictOrder secondOrder;
    for (const cVectorArea& subarea : pXArea->getSubareas()) {
        // As the area walks its values: the bounds read once, the test
        // before the step.
        const long long lLower = subarea.getLowerBound();
        const long long lUpper = subarea.getUpperBound();
        const long long lStep = (lLower >= lUpper) ? -1 : 1;
        for (long long lValue = lLower;; lValue += lStep) {
            structColumn column{};
            if (!readColumn(lValue, column)) return eRead::OTHER_SHAPE;
            if (uiRowEntry != 1) firstOrder.add(column.dFirst);
            if (uiRowEntry != 2) secondOrder.add(column.dSecond);
            const bool bApart = (uiRowEntry != 1 && firstOrder.isStrict()) ||
                                (uiRowEntry != 2 && secondOrder.isStrict());
            if (!bApart) return eRead::OTHER_SHAPE;
            vecColumns.push_back(column);
            ulPositions += countRows(column.lFrom, column.lTo);
            if (ulPositions > ulLimit) return eRead::TOO_MANY;
            if (lValue == lUpper) break;
        }
    }
    return eRead::READ;
}

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
