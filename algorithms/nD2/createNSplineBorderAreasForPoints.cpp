#include "algorithms/nD2/createNSplineBorderAreasForPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <utility>
#include <vector>

#include "algorithms/nD1/cSpline.h"
#include "algorithms/nD2/nBorderElements.h"
#include "algorithms/nD2/nBorderRanges.h"
#include "elements/cEvaluePositionListLimit.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "kinds/cArea.h"
#include "values/cVectorPosition.h"

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

// The weight of the factors' sizes in the fits' objective: small enough to
// leave the fit to the errors.
constexpr double dParameterWeight = 1e-10;

// A candidate of one of the two lists, and whether its lines are columns.
template <class tX>
using tCandidateRef = std::pair<unsigned long, std::pair<const tCandidateArea<tX>*, bool>>;

// Orders candidates by their point count alone: the set keeps one per count.
struct structLowerFirstElement {
    template <class tPair>
    bool operator()(const tPair& first, const tPair& second) const {
        return first.first < second.first;
    }
};

template <class tX>
using tCandidateSet = std::set<tCandidateRef<tX>, structLowerFirstElement>;

template <class tX>
tPointSet<tX> transposed(const tPointSet<tX>& points) {
    tPointSet<tX> set;
    for (const tPoint<tX>& point : points) set.emplace(point.y, point.x);
    return set;
}

// The maximal lines of the set in set order, each given to the candidates.
template <class tX>
tCandidateList<tX> collectCandidates(const tPointSet<tX>& points) {
    tCandidateList<tX> liCandidates;
    auto it = points.begin();
    while (it != points.end()) {
        tLine<tX> line(*it, *it);
        for (++it; it != points.end() && it->x == line.second.x && it->y > line.second.y &&
                   it->y - line.second.y == 1;
             ++it) {
            line.second = *it;
        }
        integrateLineInAreas(liCandidates, line);
    }
    return liCandidates;
}

// The evaluated position as a pixel; false for a position that is no pixel
// of the coordinate type (negative, too large, not a number).
template <class tX>
bool toPixel(const cVectorPosition& position, tPoint<tX>* pPixel) {
    if (position.getNumberOfElements() < 2) return false;
    const double dX = std::round(position.getValue(1));
    const double dY = std::round(position.getValue(2));
    // 2^64 or 2^32: the first double past the coordinate type.
    const double dLimit = static_cast<double>(std::numeric_limits<tX>::max() / 2 + 1) * 2.0;
    if (!(dX >= 0.0 && dX < dLimit && dY >= 0.0 && dY < dLimit)) return false;
    pPixel->x = static_cast<tX>(dX);
    pPixel->y = static_cast<tX>(dY);
    return true;
}

template <class tX>
class cAreaBuilder {
public:
    cAreaBuilder(const tPointSet<tX>& points, const tPointSet<tX>& borderPoints,
                 unsigned int uiMaxSplineParameters, double dMaxValue, double dMaxError,
                 double dMaxErrorPerValue)
        : workingPoints(points),
          borderPoints(borderPoints),
          pointsTransposed(transposed(points)),
          borderTransposed(&borderPoints == &points ? pointsTransposed : transposed(borderPoints)),
          uiMaxSplineParameters(uiMaxSplineParameters),
          dMaxValue(dMaxValue),
          dMaxError(dMaxError),
          dMaxErrorPerValue(dMaxErrorPerValue) {}

    // One pass: true when a subtree was accepted. Otherwise the points at
    // the largest border steps of the smallest candidate go to pSmoothed.
    bool runPass(cQelElement*& pUnderObject, cQelVariable*& pVariableX, cQelVariable*& pVariableY,
                 tPointSet<tX>* pSmoothed);

    const tPointSet<tX>& getWorkingPoints() const { return workingPoints; }
    bool hasPointsLeft() const { return !workingPoints.empty() || !pointsTransposed.empty(); }
    std::list<std::pair<unsigned long, cQelElement*>>& getResults() { return liResults; }

private:
    // The tested subtree of the candidate, or null when it is rejected; with
    // the number of positions it evaluates and the pixels among them.
    cQelElement* tryCandidate(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                              unsigned long* pPositions, std::vector<tPoint<tX>>& vecPixels);
    cQelElement* fitSubtree(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                            unsigned long* pLimit);
    // Whether the subtree paints almost only allowed pixels, and some not
    // yet covered; with the number of positions and the pixels it paints.
    bool testSubtree(const cQelElement& subtree, unsigned long ulLimit, unsigned long* pPositions,
                     std::vector<tPoint<tX>>& vecPixels) const;
    void accept(cQelElement* pSubtree, unsigned long ulPositions,
                const std::vector<tPoint<tX>>& vecPixels, cQelElement*& pUnderObject,
                cQelVariable*& pVariableX, cQelVariable*& pVariableY);

    tPointSet<tX> workingPoints;
    const tPointSet<tX>& borderPoints;
    tPointSet<tX> pointsTransposed;
    const tPointSet<tX> borderTransposed;
    const unsigned int uiMaxSplineParameters;
    const double dMaxValue;
    const double dMaxError;
    const double dMaxErrorPerValue;
    std::list<std::pair<unsigned long, cQelElement*>> liResults;
};

template <class tX>
bool cAreaBuilder<tX>::runPass(cQelElement*& pUnderObject, cQelVariable*& pVariableX,
                               cQelVariable*& pVariableY, tPointSet<tX>* pSmoothed) {
    const tCandidateList<tX> liVertical = collectCandidates(workingPoints);
    const tCandidateList<tX> liHorizontal = collectCandidates(pointsTransposed);
    tCandidateSet<tX> setCandidates;
    for (const auto& candidate : liVertical) {
        setCandidates.insert({candidate.first, {&candidate, true}});
    }
    for (const auto& candidate : liHorizontal) {
        setCandidates.insert({candidate.first, {&candidate, false}});
    }
    for (auto it = setCandidates.rbegin(); it != setCandidates.rend() && it->first != 0; ++it) {
        unsigned long ulPositions = 0;
        std::vector<tPoint<tX>> vecPixels;
        cQelElement* pSubtree =
            tryCandidate(*it->second.first, it->second.second, &ulPositions, vecPixels);
        if (pSubtree != nullptr) {
            accept(pSubtree, ulPositions, vecPixels, pUnderObject, pVariableX, pVariableY);
            return true;
        }
    }
    if (!setCandidates.empty()) {
        const auto& smallest = *setCandidates.begin();
        const tPointSet<tX> smoothed =
            smoothBorders(*smallest.second.first, smallest.second.second, borderPoints,
                          borderTransposed, workingPoints, pointsTransposed);
        if (pSmoothed != nullptr) pSmoothed->insert(smoothed.begin(), smoothed.end());
    }
    return false;
}

template <class tX>
cQelElement* cAreaBuilder<tX>::tryCandidate(const tCandidateArea<tX>& candidate,
                                            bool bVerticalLines, unsigned long* pPositions,
                                            std::vector<tPoint<tX>>& vecPixels) {
    unsigned long ulLimit = 0;
    cQelElement* pSubtree = fitSubtree(candidate, bVerticalLines, &ulLimit);
    if (pSubtree == nullptr) return nullptr;
    if (!testSubtree(*pSubtree, ulLimit, pPositions, vecPixels)) {
        pSubtree->deleteObject();
        return nullptr;
    }
    return pSubtree;
}

template <class tX>
cQelElement* cAreaBuilder<tX>::fitSubtree(const tCandidateArea<tX>& candidate, bool bVerticalLines,
                                          unsigned long* pLimit) {
    std::vector<tBorderRange<tX>> vecLower;
    std::vector<tBorderRange<tX>> vecUpper;
    const bool bOnePixelThick = findBorderRanges(candidate, bVerticalLines, borderPoints,
                                                 borderTransposed, vecLower, vecUpper);
    if (vecLower.empty()) return nullptr;
    const tX xStart = vecLower.front().x;
    *pLimit = 8;
    for (size_t i = 0; i < vecLower.size(); ++i) {
        // The rows from the lower range's first to the upper range's last.
        *pLimit += static_cast<unsigned long>(std::llround(vecUpper[i].maxY - vecLower[i].minY));
        vecLower[i].x -= xStart;
        vecUpper[i].x -= xStart;
    }

    nD1::cSpline<tX, double> lowerSpline;
    const unsigned long ulLowerCovered =
        lowerSpline.evalueSpline(vecLower, uiMaxSplineParameters, dMaxValue, dMaxError,
                                 dMaxErrorPerValue, dParameterWeight, 0);
    if (ulLowerCovered == 0) return nullptr;
    const long long lLowerLast = static_cast<long long>(ulLowerCovered) - 1;
    if (bOnePixelThick) {
        return createLineQelObject(bVerticalLines, 0, lLowerLast, lowerSpline, xStart);
    }
    if (vecUpper.size() > ulLowerCovered) vecUpper.resize(ulLowerCovered);
    nD1::cSpline<tX, double> upperSpline;
    const unsigned long ulUpperCovered =
        upperSpline.evalueSpline(vecUpper, uiMaxSplineParameters, dMaxValue, dMaxError,
                                 dMaxErrorPerValue, dParameterWeight, 0);
    if (ulUpperCovered == 0) return nullptr;
    const long long lLast = static_cast<long long>(std::min(ulLowerCovered, ulUpperCovered)) - 1;
    if (lowerSpline == upperSpline) {
        return createLineQelObject(bVerticalLines, 0, lLast, lowerSpline, xStart);
    }
    return createAreaQelObject(bVerticalLines, 0, lLast, lowerSpline, upperSpline, xStart);
}

template <class tX>
bool cAreaBuilder<tX>::testSubtree(const cQelElement& subtree, unsigned long ulLimit,
                                   unsigned long* pPositions,
                                   std::vector<tPoint<tX>>& vecPixels) const {
    cEvaluePositionListLimit positionList(ulLimit + 1, nullptr, false, 0, 16 * ulLimit);
    if (!subtree.evalueObjectSimple(positionList, 0)) return false;
    const unsigned long ulPositions = positionList.positionData.size();
    *pPositions = ulPositions;
    if (ulPositions < 1 || ulPositions > ulLimit) return false;
    unsigned long ulOutsideBorder = 0;
    unsigned long ulInPoints = 0;
    for (const auto& positionData : positionList.positionData) {
        tPoint<tX> pixel;
        if (!toPixel(positionData.first, &pixel)) {
            ++ulOutsideBorder;
            continue;
        }
        if (borderPoints.count(pixel) == 0) ++ulOutsideBorder;
        if (workingPoints.count(pixel) != 0) ++ulInPoints;
        vecPixels.push_back(pixel);
    }
    return ulOutsideBorder <= 2 + ulPositions / 16 && ulInPoints >= ulPositions / 8 + 2;
}

template <class tX>
void cAreaBuilder<tX>::accept(cQelElement* pSubtree, unsigned long ulPositions,
                              const std::vector<tPoint<tX>>& vecPixels, cQelElement*& pUnderObject,
                              cQelVariable*& pVariableX, cQelVariable*& pVariableY) {
    cPoint* pPoint = static_cast<cPoint*>(pSubtree->getNextQelElement('p'));
    cQelVariable* pFirst = pPoint->getPosition()->getVariable(1);
    cQelVariable* pSecond = pPoint->getPosition()->getVariable(2);
    // The first subtree takes the under-object, later ones a copy of it as
    // it stands in the first.
    cQelElement* pTaken = liResults.empty() ? pUnderObject : pUnderObject->copy(0);
    pTaken->replaceVariable(pVariableX, pFirst);
    pTaken->replaceVariable(pVariableY, pSecond);
    if (liResults.empty()) {
        pVariableX = pFirst;
        pVariableY = pSecond;
    }
    pSubtree->overwriteObjectWithObject(pTaken, 'u', pPoint->getNumberOfElement(false), true, true);
    liResults.emplace_back(ulPositions, pSubtree);
    for (const tPoint<tX>& pixel : vecPixels) {
        workingPoints.erase(pixel);
        pointsTransposed.erase(tPoint<tX>(pixel.y, pixel.x));
    }
}

// 1024 times the largest coordinate of a border point; 1024 when it is 0.
template <class tX>
double deriveMaxValue(const tPointSet<tX>& borderPoints) {
    tX largest = 0;
    for (const tPoint<tX>& point : borderPoints) largest = std::max({largest, point.x, point.y});
    return largest == 0 ? 1024.0 : 1024.0 * static_cast<double>(largest);
}

cQelElement* joinResults(std::list<std::pair<unsigned long, cQelElement*>>& liResults) {
    if (liResults.empty()) return nullptr;
    if (liResults.size() == 1) return liResults.front().second;
    // Stable: of equal numbers the later accepted subtree comes first.
    liResults.sort(lowerFirstNumber);
    std::list<cQelElement*> liElements;
    for (auto it = liResults.rbegin(); it != liResults.rend(); ++it) {
        liElements.push_back(it->second);
    }
    return new cList(liElements, nullptr);
}

}  // namespace

template <class tX>
cQelElement* createNSplineBorderAreasForPoints(
    const std::set<nD1::cDataPoint<tX, tX>>& points,
    const std::set<nD1::cDataPoint<tX, tX>>& borderPoints, cQelElement* pUnderObject,
    cQelVariable* pVariableX, cQelVariable* pVariableY, unsigned int uiMaxSplineParameters,
    std::set<nD1::cDataPoint<tX, tX>>* pOutMissingPoints, double dMaxValue, double dMaxError,
    double dMaxErrorPerValue) {
    if (!(dMaxErrorPerValue >= 0.0) || points.empty() || borderPoints.empty() ||
        pUnderObject == nullptr || pVariableX == nullptr || pVariableY == nullptr ||
        uiMaxSplineParameters == 0 || !(dMaxError >= 0.0) || !(dMaxValue >= 0.0)) {
        return nullptr;
    }
    if (dMaxValue == 0.0) dMaxValue = deriveMaxValue(borderPoints);

    cAreaBuilder<tX> builder(points, borderPoints, uiMaxSplineParameters, dMaxValue, dMaxError,
                             dMaxErrorPerValue);
    while (builder.hasPointsLeft() &&
           builder.runPass(pUnderObject, pVariableX, pVariableY, pOutMissingPoints)) {
    }
    if (pOutMissingPoints != nullptr) {
        pOutMissingPoints->insert(builder.getWorkingPoints().begin(),
                                  builder.getWorkingPoints().end());
    }
    return joinResults(builder.getResults());
}

template cQelElement* createNSplineBorderAreasForPoints<unsigned int>(
    const std::set<nD1::cDataPoint<unsigned int, unsigned int>>&,
    const std::set<nD1::cDataPoint<unsigned int, unsigned int>>&, cQelElement*, cQelVariable*,
    cQelVariable*, unsigned int, std::set<nD1::cDataPoint<unsigned int, unsigned int>>*, double,
    double, double);
template cQelElement* createNSplineBorderAreasForPoints<unsigned long>(
    const std::set<nD1::cDataPoint<unsigned long, unsigned long>>&,
    const std::set<nD1::cDataPoint<unsigned long, unsigned long>>&, cQelElement*, cQelVariable*,
    cQelVariable*, unsigned int, std::set<nD1::cDataPoint<unsigned long, unsigned long>>*, double,
    double, double);

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
