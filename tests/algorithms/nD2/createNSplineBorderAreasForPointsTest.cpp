#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "algorithms/nD1/cSpline.h"
#include "algorithms/nD1/mutexGlpkSolver.h"
#include "algorithms/nD2/cPointLines.h"
#include "algorithms/nD2/cPointRuns.h"
#include "algorithms/nD2/createNSplineBorderAreasForPoints.h"
#include "algorithms/nD2/nBorderElements.h"
#include "algorithms/nD2/nBorderRanges.h"
#include "elements/cEvaluePositionList.h"
#include "elements/cEvaluePositionListLimit.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "kinds/cArea.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"

using namespace qel;
using namespace qel::algorithms;

namespace {

template <class tX>
using tSet = std::set<nD1::cDataPoint<tX, tX>>;

// The caller's side of one call: a point at two free variables, as the
// converters make it.
struct cUnderObject {
    cQelVariable variableX{nullptr};
    cQelVariable variableY{nullptr};
    cPoint* pPoint = nullptr;
    // Set when a result holds the point.
    bool bTaken = false;

    cUnderObject() {
        cVectorPosition position(2);
        position.setVariable(1, &variableX);
        position.setVariable(2, &variableY);
        pPoint = new cPoint(&position, nullptr);
    }
    ~cUnderObject() {
        if (!bTaken) pPoint->deleteObject();
    }
};

template <class tX>
tSet<tX> rectangle(tX x0, tX y0, tX width, tX height) {
    tSet<tX> set;
    for (tX x = x0; x < x0 + width; ++x) {
        for (tX y = y0; y < y0 + height; ++y) set.emplace(x, y);
    }
    return set;
}

template <class tX>
tSet<tX> disc(tX cx, tX cy, double dRadius) {
    tSet<tX> set;
    const long lR = static_cast<long>(dRadius);
    for (long dx = -lR; dx <= lR; ++dx) {
        for (long dy = -lR; dy <= lR; ++dy) {
            if (dx * dx + dy * dy <= dRadius * dRadius) set.emplace(cx + dx, cy + dy);
        }
    }
    return set;
}

template <class tX>
tSet<tX> unite(tSet<tX> first, const tSet<tX>& second) {
    first.insert(second.begin(), second.end());
    return first;
}

template <class tX>
tSet<tX> minus(tSet<tX> first, const tSet<tX>& second) {
    for (const auto& point : second) first.erase(point);
    return first;
}

// The painted positions of the result as pixels, rounded as the image
// output rounds them; a negative position fails the test.
template <class tX>
tSet<tX> paintedPixels(const cQelElement& result) {
    cEvaluePositionList list;
    EXPECT_TRUE(result.evalueObjectSimple(list, 0));
    tSet<tX> set;
    for (const auto& data : list.positionData) {
        const double dX = std::round(data.first.getValue(1));
        const double dY = std::round(data.first.getValue(2));
        EXPECT_TRUE(dX >= 0 && dY >= 0 && dX < 1e9 && dY < 1e9) << dX << "," << dY;
        set.emplace(static_cast<tX>(dX), static_cast<tX>(dY));
    }
    return set;
}

template <class tX>
std::vector<std::pair<tX, tX>> pairs(const tSet<tX>& set) {
    std::vector<std::pair<tX, tX>> vec;
    for (const auto& point : set) vec.emplace_back(point.x, point.y);
    return vec;
}

// The sizes of the vertical and the horizontal candidate list of the first
// pass, printed for the record.
template <class tX>
std::pair<size_t, size_t> firstPassCandidates(const tSet<tX>& points) {
    const auto count = [](const tSet<tX>& set) {
        nD2::tCandidateList<tX> liCandidates;
        auto it = set.begin();
        while (it != set.end()) {
            nD2::tLine<tX> line(*it, *it);
            for (++it; it != set.end() && it->x == line.second.x && it->y == line.second.y + 1;
                 ++it) {
                line.second = *it;
            }
            nD2::integrateLineInAreas(liCandidates, line);
        }
        return liCandidates.size();
    };
    tSet<tX> transposed;
    for (const auto& point : points) transposed.emplace(point.y, point.x);
    return {count(points), count(transposed)};
}

template <class tX>
tSet<tX> transposedSet(const tSet<tX>& set) {
    tSet<tX> transposed;
    for (const auto& point : set) transposed.emplace(point.y, point.x);
    return transposed;
}

template <class tX>
nD2::tCandidateList<tX> candidatesOf(const tSet<tX>& set) {
    nD2::tCandidateList<tX> liCandidates;
    auto it = set.begin();
    while (it != set.end()) {
        nD2::tLine<tX> line(*it, *it);
        for (++it; it != set.end() && it->x == line.second.x && it->y == line.second.y + 1; ++it) {
            line.second = *it;
        }
        nD2::integrateLineInAreas(liCandidates, line);
    }
    return liCandidates;
}

// The builder's passes done the plain way, with point sets and candidates
// made from scratch in every pass and every candidate fitted anew: the
// painted pixels and positions of each accepted subtree in acceptance
// order, and the pixels left missing.
template <class tX>
struct cPlainBuild {
    std::vector<std::pair<unsigned long, tSet<tX>>> vecAccepted;
    tSet<tX> missing;

    // A dMaxValue of 0 is derived from the border, as the builder derives it.
    cPlainBuild(const tSet<tX>& points, const tSet<tX>& border, double dMaxValue = 0,
                double dInMaxError = 0)
        : dMaxError(dInMaxError) {
        tX largest = 0;
        for (const auto& point : border) largest = std::max({largest, point.x, point.y});
        if (dMaxValue == 0) dMaxValue = largest == 0 ? 1024.0 : 1024.0 * largest;
        tSet<tX> working = points;
        tSet<tX> workingTransposed = transposedSet(points);
        const tSet<tX> borderTransposed = transposedSet(border);
        while (!working.empty()) {
            const nD2::tCandidateList<tX> liVertical = candidatesOf(working);
            const nD2::tCandidateList<tX> liHorizontal = candidatesOf(workingTransposed);
            std::map<unsigned long, std::pair<const nD2::tCandidateArea<tX>*, bool>> mapFirst;
            for (const auto& candidate : liVertical)
                mapFirst.emplace(candidate.first, std::make_pair(&candidate, true));
            for (const auto& candidate : liHorizontal)
                mapFirst.emplace(candidate.first, std::make_pair(&candidate, false));
            bool bAccepted = false;
            for (auto it = mapFirst.rbegin(); it != mapFirst.rend() && !bAccepted; ++it) {
                bAccepted = tryCandidate(*it->second.first, it->second.second, border,
                                         borderTransposed, dMaxValue, working, workingTransposed);
            }
            if (bAccepted) continue;
            if (!mapFirst.empty()) {
                const auto& smallest = mapFirst.begin()->second;
                const tSet<tX> smoothed =
                    nD2::smoothBorders(*smallest.first, smallest.second, border, borderTransposed,
                                       working, workingTransposed);
                missing.insert(smoothed.begin(), smoothed.end());
            }
            break;
        }
        missing.insert(working.begin(), working.end());
    }

    bool tryCandidate(const nD2::tCandidateArea<tX>& candidate, bool bVertical,
                      const tSet<tX>& border, const tSet<tX>& borderTransposed, double dMaxValue,
                      tSet<tX>& working, tSet<tX>& workingTransposed) {
        std::vector<nD2::tBorderRange<tX>> vecLower;
        std::vector<nD2::tBorderRange<tX>> vecUpper;
        const bool bThin = nD2::findBorderRanges(candidate, bVertical, border, borderTransposed,
                                                 vecLower, vecUpper);
        const tX xStart = vecLower.front().x;
        unsigned long ulLimit = 8;
        for (size_t i = 0; i < vecLower.size(); ++i) {
            ulLimit +=
                static_cast<unsigned long>(std::llround(vecUpper[i].maxY - vecLower[i].minY));
            vecLower[i].x -= xStart;
            vecUpper[i].x -= xStart;
        }
        nD1::cSpline<tX, double> lower;
        const unsigned long ulLower =
            lower.evalueSpline(vecLower, 4, dMaxValue, dMaxError, 0, 1e-10, 0);
        if (ulLower == 0) return false;
        cQelElement* pSubtree = nullptr;
        if (bThin) {
            pSubtree = nD2::createLineQelObject(bVertical, 0, ulLower - 1, lower, xStart);
        } else {
            if (vecUpper.size() > ulLower) vecUpper.resize(ulLower);
            nD1::cSpline<tX, double> upper;
            const unsigned long ulUpper =
                upper.evalueSpline(vecUpper, 4, dMaxValue, dMaxError, 0, 1e-10, 0);
            if (ulUpper == 0) return false;
            const long long lLast = static_cast<long long>(std::min(ulLower, ulUpper)) - 1;
            pSubtree = lower == upper
                           ? nD2::createLineQelObject(bVertical, 0, lLast, lower, xStart)
                           : nD2::createAreaQelObject(bVertical, 0, lLast, lower, upper, xStart);
        }
        cEvaluePositionListLimit list(ulLimit + 1, nullptr, false, 0, 16 * ulLimit);
        const bool bEvaluated = pSubtree->evalueObjectSimple(list, 0);
        pSubtree->deleteObject();
        const unsigned long ulPositions = list.positionData.size();
        if (!bEvaluated || ulPositions < 1 || ulPositions > ulLimit) return false;
        tSet<tX> painted;
        unsigned long ulOutside = 0;
        unsigned long ulInPoints = 0;
        for (const auto& data : list.positionData) {
            const double dX = std::round(data.first.getValue(1));
            const double dY = std::round(data.first.getValue(2));
            if (!(dX >= 0 && dY >= 0 && dX < 1e9 && dY < 1e9)) {
                ++ulOutside;
                continue;
            }
            const nD1::cDataPoint<tX, tX> pixel(static_cast<tX>(dX), static_cast<tX>(dY));
            if (border.count(pixel) == 0) ++ulOutside;
            if (working.count(pixel) != 0) ++ulInPoints;
            painted.insert(pixel);
        }
        if (ulOutside > 2 + ulPositions / 16 || ulInPoints < ulPositions / 8 + 2) return false;
        for (const auto& pixel : painted) {
            working.erase(pixel);
            workingTransposed.erase(nD1::cDataPoint<tX, tX>(pixel.y, pixel.x));
        }
        vecAccepted.emplace_back(ulPositions, painted);
        return true;
    }

    const double dMaxError;
};

template <class tX>
class createNSplineBorderAreasForPointsTest : public ::testing::Test {
protected:
    // Runs the builder and checks what every result must hold: the kept
    // subtrees paint every pixel not reported missing and no reported one;
    // the result keeps no reference to the caller's variables.
    cQelElement* build(const tSet<tX>& points, const tSet<tX>& border, tSet<tX>& missing,
                       double dMaxValue = 0, double dMaxError = 0, double dMaxErrorPerValue = 0,
                       unsigned int uiParameters = 4) {
        const auto candidates = firstPassCandidates(points);
        std::cout << "[ candidates ] " << points.size() << " points: " << candidates.first
                  << " vertical, " << candidates.second << " horizontal" << std::endl;
        cQelElement* pResult = nD2::createNSplineBorderAreasForPoints<tX>(
            points, border, under->pPoint, &under->variableX, &under->variableY, uiParameters,
            &missing, dMaxValue, dMaxError, dMaxErrorPerValue);
        if (pResult == nullptr) {
            EXPECT_EQ(under->pPoint->getSuperiorQelElement(), nullptr);
            EXPECT_EQ(minus(points, missing).size(), 0u);
            return nullptr;
        }
        under->bTaken = true;
        EXPECT_EQ(pResult->getSuperiorQelElement(), nullptr);
        EXPECT_EQ(under->pPoint->getMasterRoot(), pResult);
        const std::set<cQelVariable*> used = pResult->getUsedVariables(ED_THIS_AND_BELOW);
        EXPECT_EQ(used.count(&under->variableX), 0u);
        EXPECT_EQ(used.count(&under->variableY), 0u);

        std::cout << "[ result     ] " << countSubtrees(pResult) << " subtrees, " << missing.size()
                  << " missing" << std::endl;
        const tSet<tX> painted = paintedPixels<tX>(*pResult);
        tSet<tX> paintedOfPoints;
        for (const auto& point : painted) {
            if (points.count(point) != 0) paintedOfPoints.insert(point);
        }
        EXPECT_EQ(pairs(paintedOfPoints), pairs(minus(points, missing)));
        // Each subtree may reach over at most 2 + n / 16 pixels outside the
        // border points.
        const tSet<tX> outside = minus(painted, border);
        EXPECT_LE(outside.size(), 2 * countSubtrees(pResult) + painted.size() / 16);
        return pResult;
    }

    // The builder keeps the same subtrees, in the same order, and leaves the
    // same pixels missing as passes made from scratch.
    void expectSameAsPlain(const tSet<tX>& points, const tSet<tX>& border, double dMaxValue = 0,
                           double dMaxError = 0) {
        cPlainBuild<tX> plain(points, border, dMaxValue, dMaxError);
        // Largest first, of equal numbers the later accepted first.
        std::stable_sort(
            plain.vecAccepted.begin(), plain.vecAccepted.end(),
            [](const auto& first, const auto& second) { return first.first < second.first; });
        std::reverse(plain.vecAccepted.begin(), plain.vecAccepted.end());

        tSet<tX> missing;
        cQelElement* pResult = build(points, border, missing, dMaxValue, dMaxError);
        std::vector<cQelElement*> vecSubtrees;
        if (pResult != nullptr && pResult->getType() == 'l') {
            const std::list<cQelElement*> liSubtrees =
                static_cast<cList*>(pResult)->getUnderobjects(1, 0);
            vecSubtrees.assign(liSubtrees.begin(), liSubtrees.end());
        } else if (pResult != nullptr) {
            vecSubtrees.push_back(pResult);
        }
        ASSERT_EQ(vecSubtrees.size(), plain.vecAccepted.size());
        for (size_t i = 0; i < vecSubtrees.size(); ++i) {
            EXPECT_EQ(pairs(paintedPixels<tX>(*vecSubtrees[i])), pairs(plain.vecAccepted[i].second))
                << "subtree " << i;
        }
        EXPECT_EQ(pairs(missing), pairs(plain.missing));
        if (pResult != nullptr) {
            pResult->deleteObject();
            under = std::make_unique<cUnderObject>();
        }
    }

    static unsigned long countSubtrees(cQelElement* pResult) {
        return pResult->getType() == 'l' ? static_cast<cList*>(pResult)->getNumberOfUnderobjects()
                                         : 1;
    }

    std::unique_ptr<cUnderObject> under = std::make_unique<cUnderObject>();
};

using tCoordinates = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(createNSplineBorderAreasForPointsTest, tCoordinates);

}  // namespace

TYPED_TEST(createNSplineBorderAreasForPointsTest, BadArgumentsChangeNothing) {
    using tX = TypeParam;
    const tSet<tX> points = rectangle<tX>(0, 0, 10, 4);
    const tSet<tX> empty;
    cQelVariable* pX = &this->under->variableX;
    cQelVariable* pY = &this->under->variableY;
    cQelElement* pUnder = this->under->pPoint;
    struct cCase {
        const tSet<tX>* pPoints;
        const tSet<tX>* pBorder;
        cQelElement* pUnder;
        cQelVariable* pX;
        cQelVariable* pY;
        unsigned int uiParameters;
        double dMaxValue, dMaxError, dMaxErrorPerValue;
    };
    const std::vector<cCase> vecCases = {
        {&empty, &points, pUnder, pX, pY, 4, 0, 0, 0},
        {&points, &empty, pUnder, pX, pY, 4, 0, 0, 0},
        {&points, &points, nullptr, pX, pY, 4, 0, 0, 0},
        {&points, &points, pUnder, nullptr, pY, 4, 0, 0, 0},
        {&points, &points, pUnder, pX, nullptr, 4, 0, 0, 0},
        {&points, &points, pUnder, pX, pY, 0, 0, 0, 0},
        {&points, &points, pUnder, pX, pY, 4, -1, 0, 0},
        {&points, &points, pUnder, pX, pY, 4, 0, -1, 0},
        {&points, &points, pUnder, pX, pY, 4, 0, 0, -1},
        {&points, &points, pUnder, pX, pY, 4, 0, 0, std::nan("")},
    };
    for (size_t i = 0; i < vecCases.size(); ++i) {
        const cCase& c = vecCases[i];
        tSet<tX> missing{{7, 7}};
        EXPECT_EQ(nD2::createNSplineBorderAreasForPoints<tX>(
                      *c.pPoints, *c.pBorder, c.pUnder, c.pX, c.pY, c.uiParameters, &missing,
                      c.dMaxValue, c.dMaxError, c.dMaxErrorPerValue),
                  nullptr)
            << "case " << i;
        EXPECT_EQ(pairs(missing), (std::vector<std::pair<tX, tX>>{{7, 7}}));
        EXPECT_EQ(pUnder->getSuperiorQelElement(), nullptr);
        EXPECT_EQ(static_cast<cPoint*>(pUnder)->getPosition()->getVariable(1), pX);
    }
}

TYPED_TEST(createNSplineBorderAreasForPointsTest, RectangleBecomesOneArea) {
    using tX = TypeParam;
    const tSet<tX> points = rectangle<tX>(0, 0, 10, 4);
    tSet<tX> missing;
    cQelElement* pResult = this->build(points, points, missing);
    ASSERT_NE(pResult, nullptr);
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(pResult->getType(), 'a');
    cVectorArea* pXArea = static_cast<cArea*>(pResult)->getSubarea(1);
    EXPECT_EQ(pXArea->getLowerBound(), 0);
    EXPECT_EQ(pXArea->getUpperBound(), 9);
    // x area, border functions where the fit is not constant, y area, and
    // the under-object in place of the point.
    EXPECT_EQ(pResult->getNumberOfElements('a'), 2u);
    EXPECT_EQ(pResult->getNumberOfElements('u'), 3u + pResult->getNumberOfElements('f'));
    EXPECT_LE(pResult->getNumberOfElements('f'), 2u);
    EXPECT_EQ(pResult->getNextQelElement('p'), this->under->pPoint);
    EXPECT_EQ(paintedPixels<tX>(*pResult).size(), 40u);
    // The vertical candidate is tried first: the under-object's first entry
    // runs with the x area.
    EXPECT_EQ(this->under->pPoint->getPosition()->getVariable(1),
              static_cast<cArea*>(pResult)->getDefinedVariable());
    pResult->deleteObject();
}

// Every line is one pixel: one x area and one function element (with an
// offset function when the line does not start at column 0).
TYPED_TEST(createNSplineBorderAreasForPointsTest, ThinDiagonalBecomesALine) {
    using tX = TypeParam;
    for (const tX offset : {tX(0), tX(3)}) {
        SCOPED_TRACE(offset);
        tSet<tX> points;
        for (tX i = 0; i < 20; ++i) points.emplace(i + offset, i + 5);
        tSet<tX> missing;
        cQelElement* pResult = this->build(points, points, missing);
        ASSERT_NE(pResult, nullptr);
        EXPECT_TRUE(missing.empty());
        EXPECT_EQ(pResult->getNumberOfElements('a'), 1u);
        EXPECT_EQ(pResult->getNumberOfElements('f'), offset == 0 ? 1u : 2u);
        EXPECT_EQ(pResult->getNumberOfElements('u'), offset == 0 ? 3u : 4u);
        pResult->deleteObject();
        this->under = std::make_unique<cUnderObject>();
    }
}

TYPED_TEST(createNSplineBorderAreasForPointsTest, SinglePixelsAreReportedMissing) {
    using tX = TypeParam;
    // Too far for the factor bound, and a single pixel anyway.
    tSet<tX> missing{{1, 2}};
    EXPECT_EQ(this->build({{100, 100}}, {{100, 100}}, missing, 1.0), nullptr);
    EXPECT_EQ(pairs(missing), (std::vector<std::pair<tX, tX>>{{1, 2}, {100, 100}}));
    // Within the bound: still one pixel cannot pay for an area, alone or
    // with border points around it to reach over; that is known before any
    // fit, also with the reduced conversion's bounds, which leave the fits
    // to the solver.
    const tSet<tX> scattered{{0, 0}, {5, 5}, {9, 0}};
    const tSet<tX> block = unite(scattered, rectangle<tX>(4, 4, 3, 3));
    for (const tSet<tX>* pBorder : {&scattered, &block}) {
        const unsigned long long ulPrograms = nD1::getNumberOfSolvedLinearPrograms();
        tSet<tX> missingScattered;
        EXPECT_EQ(this->build(scattered, *pBorder, missingScattered), nullptr);
        EXPECT_EQ(this->build(scattered, *pBorder, missingScattered, 20.0, 1280.0), nullptr);
        EXPECT_EQ(pairs(missingScattered), pairs(scattered));
        EXPECT_EQ(nD1::getNumberOfSolvedLinearPrograms(), ulPrograms);
    }
}

// Pixels of one column ten rows apart, in a column of border points: an
// area from any lower border paints at least eight rows per pixel among the
// points, too many for the test, which is known once the lower border is
// fitted; the upper one is not.
TYPED_TEST(createNSplineBorderAreasForPointsTest, SparsePixelsAreRefusedBeforeTheUpperFit) {
    using tX = TypeParam;
    const tSet<tX> sparse{{5, 10}, {5, 20}, {5, 30}};
    const tSet<tX> column = rectangle<tX>(5, 0, 1, 41);
    const unsigned long long ulPrograms = nD1::getNumberOfSolvedLinearPrograms();
    tSet<tX> missing;
    EXPECT_EQ(this->build(sparse, column, missing, 20.0, 1280.0), nullptr);
    EXPECT_EQ(pairs(missing), pairs(sparse));
    // One candidate per point count: the single pixel, fitted once.
    EXPECT_LE(nD1::getNumberOfSolvedLinearPrograms() - ulPrograms, 1U);
}

// A call's areas depend on its own arguments alone: fits that start from
// the bases of earlier fits use those of the same call only, so a call made
// after one on a near-identical border gives what it gives first, from the
// same starts.
TYPED_TEST(createNSplineBorderAreasForPointsTest, AreasDoNotDependOnEarlierCalls) {
    using tX = TypeParam;
    // A band, wider than the fits' shortest remembered programs, whose
    // sides wave and step.
    const auto wave = [](double dPhase) {
        tSet<tX> set;
        for (tX x = 10; x < 130; ++x) {
            const long lLow =
                40 + std::lround(8.0 * std::sin(static_cast<double>(x) / 9.0 + dPhase));
            const tX low = static_cast<tX>(lLow);
            for (tX y = low; y < low + 14 + x % 3; ++y) set.emplace(x, y);
        }
        return set;
    };
    const auto stored = [this](const tSet<tX>& points) {
        tSet<tX> missing;
        // The reduced conversion's bounds for a picture of side 160.
        cQelElement* pResult = this->build(points, points, missing, 320.0, 128.0 * 160, 4.0);
        std::ostringstream stream;
        if (pResult != nullptr) {
            EXPECT_TRUE(pResult->storeXml(stream));
            pResult->deleteObject();
            this->under = std::make_unique<cUnderObject>();
        }
        return stream.str();
    };
    // The same fits from the same starts take the same iterations.
    const tSet<tX> band = wave(0.0);
    unsigned long long ulIterations = nD1::getNumberOfSimplexIterations();
    const std::string first = stored(band);
    const unsigned long long ulFirstIterations = nD1::getNumberOfSimplexIterations() - ulIterations;
    ASSERT_FALSE(first.empty());
    for (const double dPhase : {0.05, 0.0, -0.1}) stored(wave(dPhase));
    ulIterations = nD1::getNumberOfSimplexIterations();
    EXPECT_EQ(stored(band), first);
    EXPECT_EQ(nD1::getNumberOfSimplexIterations() - ulIterations, ulFirstIterations);
}

// The candidates' storage that a call leaves to the next: after calls over
// few lines, whose storage is kept, and over many, whose storage is not,
// the areas of a shape are those of its first call.
TYPED_TEST(createNSplineBorderAreasForPointsTest, AreasDoNotDependOnTheStorageOfEarlierCalls) {
    using tX = TypeParam;
    const auto stored = [this](const tSet<tX>& points) {
        tSet<tX> missing;
        cQelElement* pResult = this->build(points, points, missing);
        std::ostringstream stream;
        if (pResult != nullptr) {
            EXPECT_TRUE(pResult->storeXml(stream));
            pResult->deleteObject();
            this->under = std::make_unique<cUnderObject>();
        }
        return stream.str() + " missing " + std::to_string(missing.size());
    };
    // Steps of rows over the columns; 1200 columns are more lines than
    // the storage kept.
    const auto steps = [](tX columns, tX shift) {
        tSet<tX> set;
        for (tX x = 0; x < columns; ++x) {
            const tX low = (x / 7 + shift) % 3;
            for (tX y = low; y < low + 3 + x % 2; ++y) set.emplace(x, y);
        }
        return set;
    };
    const tSet<tX> shape = steps(60, 0);
    const std::string first = stored(shape);
    for (const tX columns : {tX(40), tX(1200), tX(20)}) {
        SCOPED_TRACE(std::to_string(columns) + " columns before");
        stored(steps(columns, 1));
        EXPECT_EQ(stored(shape), first);
    }
}

TYPED_TEST(createNSplineBorderAreasForPointsTest, SeparateBlobsGiveAListLargestFirst) {
    using tX = TypeParam;
    const tSet<tX> small = rectangle<tX>(50, 50, 5, 3);
    const tSet<tX> large = rectangle<tX>(0, 0, 10, 4);
    const tSet<tX> points = unite(small, large);
    tSet<tX> missing;
    cQelElement* pResult = this->build(points, points, missing);
    ASSERT_NE(pResult, nullptr);
    EXPECT_TRUE(missing.empty());
    ASSERT_EQ(pResult->getType(), 'l');
    const std::list<cQelElement*> liSubtrees = static_cast<cList*>(pResult)->getUnderobjects(1, 0);
    ASSERT_EQ(liSubtrees.size(), 2u);
    EXPECT_EQ(pairs(paintedPixels<tX>(*liSubtrees.front())), pairs(large));
    EXPECT_EQ(pairs(paintedPixels<tX>(*liSubtrees.back())), pairs(small));
    // The first kept subtree holds the under-object, the other a copy.
    EXPECT_EQ(this->under->pPoint->getSuperiorQelElement()->getMasterRoot(), pResult);
    EXPECT_EQ(pResult->getNumberOfElements('p'), 2u);
    pResult->deleteObject();
}

// Two stripes joined at column 0: in columns every stripe is its own line,
// in rows all lines chain, so the horizontal candidate has more points. Its
// subtree runs over the rows and still paints in image orientation.
TYPED_TEST(createNSplineBorderAreasForPointsTest, RowsWinWhenTheyChainMorePoints) {
    using tX = TypeParam;
    const tSet<tX> points = unite(unite(rectangle<tX>(0, 0, 10, 2), rectangle<tX>(0, 4, 10, 2)),
                                  rectangle<tX>(0, 0, 1, 6));
    tSet<tX> missing;
    cQelElement* pResult = this->build(points, points, missing);
    ASSERT_NE(pResult, nullptr);
    EXPECT_TRUE(missing.empty());
    ASSERT_EQ(pResult->getType(), 'a');
    cVectorArea* pXArea = static_cast<cArea*>(pResult)->getSubarea(1);
    EXPECT_EQ(pXArea->getLowerBound(), 0);
    EXPECT_EQ(pXArea->getUpperBound(), 5);
    // The line coordinate is the image's second dimension.
    EXPECT_EQ(this->under->pPoint->getPosition()->getVariable(2),
              static_cast<cArea*>(pResult)->getDefinedVariable());
    pResult->deleteObject();
}

// Constant pieces bounded by 3: the lower border of the columns 5 to 9 at
// row 4 cannot be fitted, so the first area spans the columns 0 to 4 alone
// and the rest is missing.
TYPED_TEST(createNSplineBorderAreasForPointsTest, PartlyFittedCandidateKeepsTheFittedLines) {
    using tX = TypeParam;
    const tSet<tX> left = rectangle<tX>(0, 0, 5, 4);
    const tSet<tX> right = rectangle<tX>(5, 4, 5, 5);
    const tSet<tX> points = unite(left, right);
    tSet<tX> missing;
    cQelElement* pResult = this->build(points, points, missing, 3.0, 0.0, 0.0, 1);
    ASSERT_NE(pResult, nullptr);
    EXPECT_EQ(pairs(paintedPixels<tX>(*pResult)), pairs(left));
    EXPECT_EQ(pairs(missing), pairs(right));
    cVectorArea* pXArea = static_cast<cArea*>(pResult)->getSubarea(1);
    EXPECT_EQ(pXArea->getUpperBound(), 4);
    pResult->deleteObject();
}

// Border points beyond the points let the areas reach over them.
TYPED_TEST(createNSplineBorderAreasForPointsTest, AreasMayReachOverBorderPoints) {
    using tX = TypeParam;
    const tSet<tX> points = rectangle<tX>(2, 2, 10, 4);
    const tSet<tX> border = rectangle<tX>(0, 0, 14, 9);
    tSet<tX> missing;
    cQelElement* pResult = this->build(points, border, missing);
    ASSERT_NE(pResult, nullptr);
    EXPECT_TRUE(missing.empty());
    pResult->deleteObject();
}

// Shapes with curved borders, holes, spikes and stray pixels: whatever the
// builder keeps, it paints what it claims.
TYPED_TEST(createNSplineBorderAreasForPointsTest, KeptAreasPaintExactlyTheCoveredPixels) {
    using tX = TypeParam;
    // A name, the pixels, and whether every pixel can be covered.
    std::vector<std::tuple<std::string, tSet<tX>, bool>> vecShapes;
    vecShapes.emplace_back("disc 6", disc<tX>(10, 10, 6.0), true);
    vecShapes.emplace_back("disc 16", disc<tX>(20, 20, 16.0), true);
    vecShapes.emplace_back("ring", minus(disc<tX>(12, 12, 9.0), disc<tX>(12, 12, 4.0)), true);
    vecShapes.emplace_back(
        "comb",
        [] {
            tSet<tX> comb = rectangle<tX>(0, 0, 21, 3);
            for (tX x = 0; x < 21; x += 2) comb = unite(comb, rectangle<tX>(x, 3, 1, 6 + x % 4));
            return comb;
        }(),
        true);
    std::mt19937 generator(7);
    tSet<tX> blob;
    for (int i = 0; i < 300; ++i) {
        blob.emplace(generator() % 24, generator() % 18);
    }
    vecShapes.emplace_back("random", blob, false);
    vecShapes.emplace_back("cross", unite(rectangle<tX>(10, 0, 3, 25), rectangle<tX>(0, 10, 25, 3)),
                           true);
    for (const auto& shape : vecShapes) {
        SCOPED_TRACE(std::get<0>(shape));
        const tSet<tX>& points = std::get<1>(shape);
        tSet<tX> missing;
        cQelElement* pResult = this->build(points, points, missing);
        if (std::get<2>(shape)) {
            EXPECT_TRUE(missing.empty());
        }
        if (pResult != nullptr) pResult->deleteObject();
        if (pResult != nullptr) this->under = std::make_unique<cUnderObject>();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Grounds with holes take many passes, in which large candidates are
// rejected again and again and the working points lose pixels in the
// middle: the builder keeps the same subtrees, in the same order, as
// passes made from scratch, with the points as their own border and with
// a wider border.
TYPED_TEST(createNSplineBorderAreasForPointsTest, SameAreasAsPassesFromScratch) {
    using tX = TypeParam;
    std::mt19937 generator(5);
    std::vector<std::tuple<std::string, tSet<tX>, tSet<tX>>> vecCases;
    for (int iRound = 0; iRound < 4; ++iRound) {
        const tSet<tX> ground = rectangle<tX>(0, 0, 48, 36);
        tSet<tX> holes;
        for (int i = 0; i < 5 + iRound * 2; ++i) {
            const tX x = static_cast<tX>(generator() % 44);
            const tX y = static_cast<tX>(generator() % 32);
            holes =
                unite(holes, generator() % 2 == 0
                                 ? disc<tX>(x + 4, y + 4, 2.0 + generator() % 4)
                                 : rectangle<tX>(x, y, 2 + generator() % 6, 2 + generator() % 5));
        }
        const tSet<tX> points = minus(ground, holes);
        vecCases.emplace_back("ground " + std::to_string(iRound), points, points);
        vecCases.emplace_back("ground in border " + std::to_string(iRound), points,
                              unite(points, rectangle<tX>(0, 0, 48, 36)));
    }
    tSet<tX> blob;
    for (int i = 0; i < 250; ++i) blob.emplace(generator() % 20, generator() % 16);
    vecCases.emplace_back("random", blob, blob);
    for (const auto& oneCase : vecCases) {
        SCOPED_TRACE(std::get<0>(oneCase));
        this->expectSameAsPlain(std::get<1>(oneCase), std::get<2>(oneCase));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// With an error budget as the converter gives (a fit may leave its border
// ranges by many rows), candidates whose lower border cuts under a dent or
// across a hole are refused: the builder, which refuses some of them before
// their upper border is fitted, keeps what full fits and tests keep.
TYPED_TEST(createNSplineBorderAreasForPointsTest, WithErrorBudgetSameAreasAsPassesFromScratch) {
    using tX = TypeParam;
    // Far from the axes: a fit that leaves its ranges may reach past the
    // shapes, and the painted positions are checked as pixels.
    const tX o = 40;
    std::vector<std::tuple<std::string, tSet<tX>, tSet<tX>>> vecCases;
    // Bars whose lower side has a dent of some width and depth, or a
    // spike of the same size toward the other side.
    for (const auto& dent : std::vector<std::pair<tX, tX>>{{6, 8}, {3, 5}, {12, 4}, {2, 9}}) {
        const tSet<tX> bar = rectangle<tX>(o, o + 10, 40, 12);
        const tSet<tX> dented = minus(bar, rectangle<tX>(o + 16, o + 10, dent.first, dent.second));
        const std::string name = std::to_string(dent.first) + "x" + std::to_string(dent.second);
        vecCases.emplace_back("dent " + name, dented, dented);
        vecCases.emplace_back("dent in border " + name, dented,
                              unite(dented, rectangle<tX>(o, o + 22, 40, 3)));
        const tSet<tX> spiked =
            unite(bar, rectangle<tX>(o + 16, o + 10 - dent.second, dent.first, dent.second));
        vecCases.emplace_back("spike " + name, spiked, spiked);
    }
    // Short lines on top of a tall border: their lower borders may reach
    // down over it, painting many pixels and few of the points.
    for (const tX width : std::vector<tX>{1, 3, 8}) {
        const tSet<tX> cap = rectangle<tX>(o + 1, o + 24, width, 1 + width % 2);
        vecCases.emplace_back("cap " + std::to_string(width), cap,
                              unite(cap, rectangle<tX>(o, o, width + 2, 24)));
    }
    std::mt19937 generator(11);
    for (int iRound = 0; iRound < 3; ++iRound) {
        tSet<tX> holes;
        for (int i = 0; i < 4 + iRound * 3; ++i) {
            const tX x = o + static_cast<tX>(generator() % 44);
            const tX y = o + static_cast<tX>(generator() % 32);
            holes = unite(holes, rectangle<tX>(x, y, 2 + generator() % 6, 2 + generator() % 5));
        }
        const tSet<tX> points = minus(rectangle<tX>(o, o, 48, 36), holes);
        vecCases.emplace_back("ground " + std::to_string(iRound), points, points);
    }
    vecCases.emplace_back("ring",
                          minus(disc<tX>(o + 14, o + 14, 11.0), disc<tX>(o + 14, o + 14, 5.0)),
                          minus(disc<tX>(o + 14, o + 14, 11.0), disc<tX>(o + 14, o + 14, 5.0)));
    for (const auto& oneCase : vecCases) {
        SCOPED_TRACE(std::get<0>(oneCase));
        const tSet<tX>& border = std::get<2>(oneCase);
        tX side = 0;
        for (const auto& point : border) side = std::max({side, point.x, point.y});
        // The converter's budgets: factors up to twice the side, errors up
        // to 128 times the side in all.
        this->expectSameAsPlain(std::get<1>(oneCase), border, 2.0 * side, 128.0 * side);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Subtrees are accepted or refused from the columns their borders give,
// without reading the subtree: lines and areas along either axis, borders
// constant or not, at the axes and far from them, must be told as the
// evaluation of the subtree tells them, with the same painted pixels, the
// same order of the kept subtrees and the same pixels missing.
TYPED_TEST(createNSplineBorderAreasForPointsTest, BorderColumnsTellSubtreesAsTheirEvaluation) {
    using tX = TypeParam;
    std::vector<std::tuple<std::string, tSet<tX>, tSet<tX>>> vecCases;
    for (const tX o : std::vector<tX>{0, 700}) {
        const std::string at = " at " + std::to_string(o);
        const auto add = [&](const std::string& name, const tSet<tX>& points,
                             const tSet<tX>& border) {
            vecCases.emplace_back(name + at, points, border);
        };
        tSet<tX> diagonal;
        tSet<tX> steep;
        tSet<tX> triangle;
        tSet<tX> band;
        for (tX i = 0; i < 24; ++i) {
            diagonal.emplace(o + i, o + i);
            steep.emplace(o + i / 3, o + i);
            for (tX y = 0; y <= i / 2; ++y) triangle.emplace(o + i, o + 3 + y);
            for (tX y = 0; y < 5; ++y) band.emplace(o + i, o + i / 2 + y);
        }
        // One pixel thick: line subtrees along columns and along rows.
        add("diagonal", diagonal, diagonal);
        add("steep line", steep, steep);
        add("thin line in a wide border", diagonal,
            unite(diagonal, unite(rectangle<tX>(o, o, 24, 3), rectangle<tX>(o, o + 21, 24, 3))));
        // Constant borders, one sloped border, two sloped ones, curved ones.
        add("rectangle", rectangle<tX>(o, o, 17, 6), rectangle<tX>(o, o, 17, 6));
        add("tall rectangle", rectangle<tX>(o, o, 4, 19), rectangle<tX>(o, o, 4, 19));
        add("triangle", triangle, triangle);
        add("band", band, band);
        add("disc", disc<tX>(o + 12, o + 12, 9.0), disc<tX>(o + 12, o + 12, 9.0));
        // Candidates refused for pixels outside the border and for too few
        // of the points.
        add("points in a band", minus(band, triangle), band);
        std::mt19937 generator(3 + static_cast<unsigned int>(o));
        tSet<tX> blob;
        for (int i = 0; i < 120; ++i) {
            blob.emplace(o + generator() % 16, o + generator() % 12);
        }
        add("random", blob, blob);
    }
    for (const auto& oneCase : vecCases) {
        SCOPED_TRACE(std::get<0>(oneCase));
        this->expectSameAsPlain(std::get<1>(oneCase), std::get<2>(oneCase));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// A border kept as columns and rows of changeable lines, as a caller keeps
// it across many calls, gives the same subtrees and missing pixels as the
// same border passed as a set, while pixels are added to it and taken from
// it between the calls.
TYPED_TEST(createNSplineBorderAreasForPointsTest, ChangingLinesBorderGivesTheSameAsTheSet) {
    using tX = TypeParam;
    using tP = nD1::cDataPoint<tX, tX>;
    nD2::cPointRuns<tX> borderColumns;
    nD2::cPointRuns<tX> borderRows;
    tSet<tX> border;
    const auto add = [&](const tSet<tX>& pixels) {
        for (const tP& pixel : pixels) {
            borderColumns.insert(pixel);
            borderRows.insert(tP(pixel.y, pixel.x));
            border.insert(pixel);
        }
    };
    const auto take = [&](const tSet<tX>& pixels) {
        for (const tP& pixel : pixels) {
            borderColumns.erase(pixel);
            borderRows.erase(tP(pixel.y, pixel.x));
            border.erase(pixel);
        }
    };
    std::mt19937 generator(9);
    const auto noise = [&](tX width, tX height, int iPixels) {
        tSet<tX> set;
        for (int i = 0; i < iPixels; ++i) {
            set.emplace(static_cast<tX>(generator() % width),
                        static_cast<tX>(generator() % height));
        }
        return set;
    };
    // A name, the pixels added to the border, those then taken from it, and
    // the points of the call (added to the border too).
    std::vector<std::tuple<std::string, tSet<tX>, tSet<tX>, tSet<tX>>> vecSteps;
    vecSteps.emplace_back("disc alone", tSet<tX>(), tSet<tX>(), disc<tX>(10, 10, 6.0));
    vecSteps.emplace_back("band with holes", rectangle<tX>(0, 0, 40, 9), noise(40, 9, 40),
                          minus(rectangle<tX>(2, 1, 30, 6), noise(32, 7, 20)));
    vecSteps.emplace_back("ring over a cut band", tSet<tX>(), rectangle<tX>(0, 3, 40, 2),
                          minus(disc<tX>(20, 16, 9.0), disc<tX>(20, 16, 4.0)));
    vecSteps.emplace_back("cross under noise", noise(40, 30, 300), noise(40, 30, 150),
                          unite(rectangle<tX>(24, 4, 3, 24), rectangle<tX>(14, 14, 24, 3)));
    vecSteps.emplace_back("random blob", rectangle<tX>(0, 20, 14, 10), noise(14, 30, 60),
                          noise(14, 12, 90));
    vecSteps.emplace_back("ground with holes", rectangle<tX>(0, 0, 40, 30),
                          unite(disc<tX>(30, 8, 3.0), rectangle<tX>(5, 18, 6, 4)),
                          minus(rectangle<tX>(22, 0, 18, 30), disc<tX>(30, 20, 3.0)));
    for (const auto& step : vecSteps) {
        SCOPED_TRACE(std::get<0>(step));
        add(std::get<1>(step));
        take(std::get<2>(step));
        const tSet<tX>& points = std::get<3>(step);
        add(points);
        const nD2::cPointLines<tX> pointLines(points);

        cUnderObject underSet;
        tSet<tX> missingSet;
        cQelElement* pSet = nD2::createNSplineBorderAreasForPoints<tX>(
            points, border, underSet.pPoint, &underSet.variableX, &underSet.variableY, 4,
            &missingSet, 0, 0, 0);
        cUnderObject underLines;
        tSet<tX> missingLines;
        cQelElement* pLines = nD2::createNSplineBorderAreasForPoints<tX>(
            pointLines, borderColumns, borderRows, underLines.pPoint, &underLines.variableX,
            &underLines.variableY, 4, &missingLines, 0, 0, 0);
        underSet.bTaken = pSet != nullptr;
        underLines.bTaken = pLines != nullptr;
        ASSERT_EQ(pSet != nullptr, pLines != nullptr);
        EXPECT_EQ(pairs(missingLines), pairs(missingSet));
        if (pSet == nullptr) continue;
        std::cout << "[ result     ] " << this->countSubtrees(pSet) << " subtrees, "
                  << missingSet.size() << " missing" << std::endl;
        EXPECT_TRUE(pLines->equal(*pSet));
        ASSERT_EQ(this->countSubtrees(pLines), this->countSubtrees(pSet));
        EXPECT_EQ(pairs(paintedPixels<tX>(*pLines)), pairs(paintedPixels<tX>(*pSet)));
        pSet->deleteObject();
        pLines->deleteObject();
    }
}
