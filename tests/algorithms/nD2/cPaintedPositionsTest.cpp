#include <gtest/gtest.h>

#include <list>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "algorithms/nD2/cPaintedPositions.h"
#include "elements/cEvaluePositionListLimit.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"

using namespace qel;
using qel::algorithms::nD2::cPaintedPositions;

namespace {

// A position as plain numbers: entries, then the first two values.
using tFlat = std::tuple<unsigned int, double, double>;

struct structCase {
    std::string strName;
    unsigned long long ulSortInterval;
    unsigned long long ulMaxCalls;
    std::vector<std::vector<double>> vecPositions;
};

// Positions on a few rows and columns, many of them repeated, some between
// pixels and some of fewer entries.
std::vector<std::vector<double>> repeatedPositions(unsigned int uiSeed, size_t uiCount) {
    std::mt19937 random(uiSeed);
    std::uniform_int_distribution<int> value(-3, 5);
    std::vector<std::vector<double>> vecPositions;
    for (size_t i = 0; i < uiCount; ++i) {
        const int iKind = static_cast<int>(random() % 10);
        if (iKind == 0) {
            vecPositions.push_back({});
        } else if (iKind == 1) {
            vecPositions.push_back({static_cast<double>(value(random))});
        } else {
            const double dHalf = iKind == 2 ? 0.5 : 0.0;
            vecPositions.push_back(
                {static_cast<double>(value(random)), static_cast<double>(value(random)) + dHalf});
        }
    }
    return vecPositions;
}

cVectorPosition positionOf(const std::vector<double>& vecValues) {
    cVectorPosition position(static_cast<unsigned int>(vecValues.size()));
    for (unsigned int i = 0; i < vecValues.size(); ++i) position.setValue(i + 1, vecValues[i]);
    return position;
}

}  // namespace

// The positions kept, in their order, and the answer to every call are those
// of a position list with the same sort interval and call limit: equal
// positions merged at each sorting, the first evaluated kept, the
// evaluation stopped after the last allowed call.
TEST(cPaintedPositionsTest, SameAsLimitedPositionList) {
    const std::vector<structCase> vecCases = {
        {"no sorting", 0, 0, repeatedPositions(1, 60)},
        {"sorted every 4", 3, 0, repeatedPositions(2, 60)},
        {"sorted every 11", 10, 0, repeatedPositions(3, 200)},
        {"sorted once at the end", 58, 0, repeatedPositions(4, 60)},
        {"call limit", 5, 37, repeatedPositions(5, 60)},
        {"call limit without sorting", 0, 12, repeatedPositions(6, 30)},
        {"all equal", 2, 0, std::vector<std::vector<double>>(25, {7.0, -1.5})},
        {"nothing", 4, 4, {}},
    };
    const std::list<cVectorProperty> liNoProperties;
    for (const structCase& testCase : vecCases) {
        SCOPED_TRACE(testCase.strName);
        cEvaluePositionListLimit list(testCase.ulSortInterval, nullptr, false, 0,
                                      testCase.ulMaxCalls);
        cPaintedPositions painted(testCase.ulSortInterval, testCase.ulMaxCalls);
        for (size_t i = 0; i < testCase.vecPositions.size(); ++i) {
            const cVectorPosition position = positionOf(testCase.vecPositions[i]);
            ASSERT_EQ(painted.evaluePosition(position, liNoProperties),
                      list.evaluePosition(position, liNoProperties))
                << "call " << i;
        }
        std::vector<tFlat> vecExpected;
        for (const auto& data : list.positionData) {
            const unsigned int uiEntries = data.first.getNumberOfElements();
            vecExpected.emplace_back(uiEntries, uiEntries >= 1 ? data.first.getValue(1) : 0.0,
                                     uiEntries >= 2 ? data.first.getValue(2) : 0.0);
        }
        std::vector<tFlat> vecGot;
        for (const auto& position : painted.getPositions()) {
            vecGot.emplace_back(position.uiEntries, position.dX, position.dY);
        }
        EXPECT_EQ(vecGot, vecExpected);
    }
}
