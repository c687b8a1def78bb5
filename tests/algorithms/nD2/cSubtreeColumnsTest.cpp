#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "algorithms/nD2/cSubtreeColumns.h"
#include "algorithms/nD2/nBorderElements.h"
#include "elements/cEvaluePositionList.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "kinds/cArea.h"
#include "kinds/cFunction.h"
#include "kinds/cFunctionVariable.h"
#include "values/cVectorArea.h"
#include "values/cVectorPosition.h"

using namespace qel;
using namespace qel::algorithms;
using nD2::cSubtreeColumns;

namespace {

using tSpline = nD1::cSpline<unsigned int, double>;
using tPositions = std::vector<std::pair<double, double>>;

// A spline of the given polynomials (factors lowest power first) and borders.
tSpline spline(const std::vector<std::vector<double>>& vecFactors,
               const std::vector<double>& vecBorders = {}) {
    tSpline result;
    for (const auto& factors : vecFactors) {
        nD1::cPolynom<unsigned int, double> polynom;
        polynom.vecFactors = factors;
        result.vecPolynoms.push_back(polynom);
    }
    result.vecBorders = vecBorders;
    return result;
}

// The positions of the evaluation, in its order.
tPositions evaluated(const cQelElement& top) {
    cEvaluePositionList list;
    EXPECT_TRUE(top.evalueObjectSimple(list, 0));
    tPositions vecPositions;
    for (const auto& data : list.positionData) {
        vecPositions.emplace_back(data.first.getValue(1), data.first.getValue(2));
    }
    return vecPositions;
}

// The positions of the read columns, the rows walked in their direction.
tPositions expanded(const cSubtreeColumns& columns) {
    tPositions vecPositions;
    for (const cSubtreeColumns::structColumn& column : columns.getColumns()) {
        if (columns.getRowEntry() == 0) {
            vecPositions.emplace_back(column.dFirst, column.dSecond);
            continue;
        }
        const long long lStep = column.lFrom <= column.lTo ? 1 : -1;
        for (long long lRow = column.lFrom;; lRow += lStep) {
            const double dRow = static_cast<double>(lRow);
            vecPositions.emplace_back(columns.getRowEntry() == 1 ? dRow : column.dFirst,
                                      columns.getRowEntry() == 2 ? dRow : column.dSecond);
            if (lRow == column.lTo) break;
        }
    }
    return vecPositions;
}

// The values that the subtree's variables hold, in element order.
std::vector<double> variableValues(cQelElement* pTop) {
    std::vector<double> vecValues;
    for (cQelElement* p = pTop; p != nullptr; p = p->getNextQelElement()) {
        if (p->getType() == 'a')
            vecValues.push_back(static_cast<cArea*>(p)->getDefinedVariable()->getValue());
        if (p->getType() == 'f') {
            vecValues.push_back(static_cast<cFunction*>(p)->getDefinedVariable()->getValue());
        }
    }
    return vecValues;
}

// Reading gives the evaluation's positions in its order, stops past the
// limit, and leaves the variables as the evaluation does.
void expectReadAsEvaluated(cQelElement* pTop, const std::string& sCase) {
    const tPositions vecEvaluated = evaluated(*pTop);
    const std::vector<double> vecAfterEvaluation = variableValues(pTop);
    ASSERT_FALSE(vecEvaluated.empty()) << sCase;
    cSubtreeColumns columns;
    ASSERT_EQ(columns.read(*pTop, vecEvaluated.size()), cSubtreeColumns::eRead::READ) << sCase;
    EXPECT_EQ(columns.getNumberOfPositions(), vecEvaluated.size()) << sCase;
    EXPECT_EQ(expanded(columns), vecEvaluated) << sCase;
    EXPECT_EQ(variableValues(pTop), vecAfterEvaluation) << sCase;
    cSubtreeColumns limited;
    EXPECT_EQ(limited.read(*pTop, vecEvaluated.size() - 1), cSubtreeColumns::eRead::TOO_MANY)
        << sCase;
}

}  // namespace

// Area and line subtrees as the builder makes them: constant and sloped
// borders, several pieces, an upper border below the lower one (rows walked
// down), borders below row 0, an offset, both orientations.
TEST(cSubtreeColumnsTest, ReadsTheBuilderSubtreesAsTheyEvaluate) {
    const tSpline three = spline({{3.0}});
    const tSpline seven = spline({{7.0}});
    const tSpline sloped = spline({{1.0, 0.5}});
    const tSpline pieces = spline({{0.0, 0.5}, {4.0, -0.25}, {1.0, 0.0, 0.1}}, {4.0, 8.0});
    const tSpline falling = spline({{9.0, -1.5}});
    const tSpline negative = spline({{-2.4, 0.3}});
    struct cCase {
        const tSpline* pLower;
        const tSpline* pUpper;  // null: a line subtree on the lower spline
        unsigned int offset;
    };
    const std::vector<cCase> vecCases = {
        {&three, &seven, 0},    {&three, &seven, 5},     {&sloped, &pieces, 0},
        {&pieces, &seven, 3},   {&seven, &three, 0},     {&falling, &sloped, 2},
        {&negative, &three, 0}, {&sloped, nullptr, 0},   {&pieces, nullptr, 4},
        {&three, nullptr, 6},   {&negative, nullptr, 0},
    };
    for (const bool bVertical : {true, false}) {
        for (size_t i = 0; i < vecCases.size(); ++i) {
            const cCase& c = vecCases[i];
            cArea* pTop =
                c.pUpper == nullptr
                    ? nD2::createLineQelObject<unsigned int>(bVertical, 0, 11, *c.pLower, c.offset)
                    : nD2::createAreaQelObject<unsigned int>(bVertical, 0, 11, *c.pLower, *c.pUpper,
                                                             c.offset);
            expectReadAsEvaluated(
                pTop, "case " + std::to_string(i) + " vertical " + std::to_string(bVertical));
            cSubtreeColumns columns;
            ASSERT_EQ(columns.read(*pTop, 1000), cSubtreeColumns::eRead::READ);
            EXPECT_EQ(columns.getRowEntry(), c.pUpper == nullptr ? 0U : (bVertical ? 2U : 1U));
            pTop->deleteObject();
        }
    }
}

// Shapes whose positions only the evaluation tells: other elements in the
// chain, a y area of several subareas, a point of three entries or with
// the y variable in both entries, and columns that repeat positions.
TEST(cSubtreeColumnsTest, LeavesOtherShapesToTheEvaluation) {
    std::vector<cQelElement*> vecTops;
    {
        // A list between the areas.
        cArea* pX = new cArea(cVectorArea(0LL, 3LL));
        const cVectorPosition position(2);
        cPoint* pPoint = new cPoint(&position);
        cArea* pY = new cArea(cVectorArea(0LL, 2LL), pPoint);
        pPoint->getPosition()->setVariable(1, pX->getDefinedVariable());
        pPoint->getPosition()->setVariable(2, pY->getDefinedVariable());
        pX->insertObjectInElement(new cList(std::list<cQelElement*>{pY}), 'u', 0, true, false);
        vecTops.push_back(pX);
    }
    for (int iCase = 0; iCase < 4; ++iCase) {
        cArea* pX = new cArea(cVectorArea(0LL, 3LL));
        const cVectorPosition position(iCase == 1 ? 3 : 2);
        cPoint* pPoint = new cPoint(&position);
        cArea* pY = new cArea(cVectorArea(0LL, 2LL), pPoint);
        if (iCase == 0) pY->addSubarea(cVectorArea(5LL, 6LL), 2);
        // Case 3: the x area walks its values twice.
        if (iCase == 3) pX->addSubarea(cVectorArea(0LL, 3LL), 2);
        cVectorPosition* pPosition = pPoint->getPosition();
        pPosition->setVariable(1, iCase == 2 ? pY->getDefinedVariable() : pX->getDefinedVariable());
        pPosition->setVariable(2, pY->getDefinedVariable());
        pX->insertObjectInElement(pY, 'u', 0, true, false);
        vecTops.push_back(pX);
    }
    for (size_t i = 0; i < vecTops.size(); ++i) {
        cSubtreeColumns columns;
        EXPECT_EQ(columns.read(*vecTops[i], 1000), cSubtreeColumns::eRead::OTHER_SHAPE) << i;
        vecTops[i]->deleteObject();
    }
    // A single point or function is no subtree of the builder either.
    const cVectorPosition position(2);
    cPoint point(&position);
    cSubtreeColumns columns;
    EXPECT_EQ(columns.read(point, 1000), cSubtreeColumns::eRead::OTHER_SHAPE);
}

// Rows beyond 2^53 are no longer one double each.
TEST(cSubtreeColumnsTest, LeavesRowsPastExactDoublesToTheEvaluation) {
    const tSpline low = spline({{9007199254740990.0}});
    const tSpline high = spline({{9007199254740996.0}});
    cArea* pTop = nD2::createAreaQelObject<unsigned int>(true, 0, 1, low, high, 0);
    cSubtreeColumns columns;
    EXPECT_EQ(columns.read(*pTop, 1000), cSubtreeColumns::eRead::OTHER_SHAPE);
    pTop->deleteObject();
}
