// The positions an element paints inside a domain: stored, sorted and
// stopped as the limited position list does it, so that both give the same
// positions in the same order.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "converter/cDomainPaintedPositions.h"
#include "elements/cEvaluePositionListLimit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainVector.h"

namespace {

using nConvertToQel::cDomainPaintedPositions;
using qel::cVectorPosition;

cVectorPosition position(double dX, double dY) {
    cVectorPosition result(2);
    result.setValue(1, dX);
    result.setValue(2, dY);
    return result;
}

// Both lists' positions are turned into text by this one function, so they compare alike and a
// mismatch prints readable coordinates.
std::string text(double dX, double dY) {
    return std::to_string(dX) + "/" + std::to_string(dY);
}

TEST(cDomainPaintedPositionsTest, GivesThePositionsAndAnswersOfTheLimitedList) {
    // Out of order, repeated, outside the domain (x up to 9) and between
    // whole numbers, so that sorting, dropping repeats and filtering show.
    std::vector<cVectorPosition> vecPoints;
    // Gives 47 points, 40 whole ones and 7 with y = 0.5. The whole ones repeat every 12 steps: i =
    // 12 gives 0/0 again, as i = 0 did. At i = 5 and i = 10 x is 11 and 10, past the domain's 9.
    for (int i = 0; i < 40; ++i) {
        vecPoints.push_back(position((i * 7) % 12, (i * 5) % 3));
        if (i % 6 == 0) vecPoints.push_back(position(i % 4, 0.5));
    }
    struct cCase {
        unsigned long long ulSortInterval;
        bool bDomain;
        unsigned long long ulMaxCalls;
    };
    // The call limits 30 and 45 lie below the 47 points offered, and 1 tries a stop at the very
    // start. The same intervals 0 and 3 run with and without the domain, to tell filtering from
    // sorting.
    const std::vector<cCase> vecCases{{0, false, 0}, {0, true, 0},  {1, true, 0},  {3, true, 0},
                                      {3, false, 0}, {4, true, 30}, {7, true, 45}, {0, true, 1}};
    qel::cDomainNaturalNumber digit(9);
    const qel::cDomainVector domain(std::vector<qel::cDomainSingle*>{&digit, &digit});
    const std::list<qel::cVectorProperty> liNone;
    for (const cCase& testCase : vecCases) {
        SCOPED_TRACE("interval " + std::to_string(testCase.ulSortInterval) + ", domain " +
                     std::to_string(testCase.bDomain) + ", calls " +
                     std::to_string(testCase.ulMaxCalls));
        const qel::cDomainVector* pDomain = testCase.bDomain ? &domain : nullptr;
        qel::cEvaluePositionListLimit list(testCase.ulSortInterval, pDomain, false, 0,
                                           testCase.ulMaxCalls);
        cDomainPaintedPositions painted(testCase.ulSortInterval, pDomain, testCase.ulMaxCalls);
        for (std::size_t i = 0; i < vecPoints.size(); ++i) {
            // Both get the same point in step and must agree on each answer, not just on the final
            // positions. Once the reference list answers false, neither is called again.
            const bool bList = list.evaluePosition(vecPoints[i], liNone);
            EXPECT_EQ(painted.evaluePosition(vecPoints[i], liNone), bList) << "call " << i;
            if (!bList) break;
        }
        std::vector<std::string> vecExpected;
        for (const auto& point : list.positionData) {
            ASSERT_EQ(point.first.getNumberOfElements(), 2u);
            vecExpected.push_back(text(point.first.getValue(1), point.first.getValue(2)));
        }
        std::vector<std::string> vecGot;
        for (const auto& point : painted.getPositions()) {
            ASSERT_EQ(point.uiEntries, 2u);
            vecGot.push_back(text(point.dX, point.dY));
        }
        // Compares whole sequences, so a different order, a repeat left in or a missing position
        // each fails.
        EXPECT_EQ(vecGot, vecExpected);
    }
}

}  // namespace
