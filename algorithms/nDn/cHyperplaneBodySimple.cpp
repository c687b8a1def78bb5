/*
 * Maintains a convex body in n coordinates as linked facets, edge lines and vertices, and cuts it
 * with one linear inequation at a time. It starts as a box; addInequiation then sorts the vertices
 * by side, makes new ones where edges cross the boundary, merges those that lie in the same
 * facets, joins them with new edges and last removes what was outside. With two or more
 * coordinates these steps share one cCut and must run in that order. The objects are linked by raw
 * pointers, so a cut takes them out of the body's containers before deleting them.
 */
#include "algorithms/nDn/cHyperplaneBodySimple.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "algorithms/nDn/sideOfInequation.h"

namespace qel {
namespace algorithms {
namespace nDn {

// Holds pointers only; the points belong to setBorderPoints. classify puts each vertex into
// exactly one of the first three sets, and addCrossings may later move one to setBoundary when a
// crossing falls on its position.
template <class tNumber>
struct cHyperplaneBodySimple<tNumber>::cCut {
    tPointSet setInside;
    tPointSet setOutside;
    tPointSet setBoundary;
    tPointSet setNew;
    // The candidates in creation order with their facet sets.
    std::vector<std::pair<tPoint*, tFacetSet>> vecCandidates;
};

namespace {

// The bound is exclusive: 47 coordinates make the largest box that is built.
constexpr unsigned int MAX_DIMENSIONS = 48;

// The facets of all lines through the vertex.
template <class tPoint, class tFacetSet>
tFacetSet facetsOf(const tPoint* pPoint) {
    tFacetSet setFacets;
    for (const auto* pLine : pPoint->setLines) {
        // Lines through one vertex share facets, and the set drops the repeats. A corner of a box
        // in 3 coordinates has 3 lines with 2 facets each, which gives 3 facets.
        setFacets.insert(pLine->setHyperplanes.begin(), pLine->setHyperplanes.end());
    }
    return setFacets;
}

}  // namespace

// A refused size or a zero maxValue leaves a body with its dimension but without facets and
// vertices. addInequiation then returns false, except that with n > 0 it still accepts an
// inequation for which isTrue holds.
template <class tNumber>
cHyperplaneBodySimple<tNumber>::cHyperplaneBodySimple(unsigned int dimensions, tNumber maxValue) {
    this->uiDimensions = dimensions;
    if (dimensions == 0 || maxValue == 0) return;
    // A box of that many coordinates has more vertices than memory holds;
    // the bound keeps the choice masks below within their bits.
    if (dimensions >= MAX_DIMENSIONS) return;
    buildBox(maxValue);
}

// The record joins liInequations at once, but the facet is not yet in setBorderHyperplanes. The
// caller has to insert it there or delete it, and must take back the record when the cut fails.
template <class tNumber>
typename cHyperplaneBodySimple<tNumber>::tFacet* cHyperplaneBodySimple<tNumber>::addFacet(
    const tInequation& inequation) {
    tInequationData* pData = new tInequationData(inequation);
    liInequations.push_back(pData);
    tFacet* pFacet = new tFacet(cHyperplane<tNumber>(inequation, this->uiDimensions));
    pFacet->pInequation = pData;
    pData->pHyperplane = pFacet;
    return pFacet;
}

// Corners are numbered by bit masks: bit k tells whether coordinate k is at maxValue or at
// -maxValue. For n = 3, choice 5 (binary 101) is the corner (maxValue, -maxValue, maxValue).
// Facets come first, then lines, then points, because each step links to what the one before has
// made.
template <class tNumber>
void cHyperplaneBodySimple<tNumber>::buildBox(tNumber maxValue) {
    const unsigned int n = this->uiDimensions;
    // Facet of coordinate j, the upper one when upper is true.
    std::vector<tFacet*> vecLower(n);
    std::vector<tFacet*> vecUpper(n);
    for (unsigned int j = 0; j < n; ++j) {
        vecLower[j] = addFacet(nHyperplaneBody::coordinateInequation(n, j, tNumber(1), -maxValue));
        vecUpper[j] = addFacet(nHyperplaneBody::coordinateInequation(n, j, tNumber(-1), -maxValue));
        setBorderHyperplanes.insert(vecLower[j]);
        setBorderHyperplanes.insert(vecUpper[j]);
    }
    const auto facetOf = [&](unsigned int j, bool bUpper) {
        return bUpper ? vecUpper[j] : vecLower[j];
    };
    // A choice of upper (bit set) or lower for every coordinate.
    const unsigned long numberOfChoices = 1ul << n;
    std::map<std::pair<unsigned int, unsigned long>, tLine*> mapEdges;
    std::vector<tLine*> vecFacetLines;
    // With one or two coordinates a facet is itself a point or a line, so each facet gets a single
    // line with the facet's own hyperplane.
    if (n <= 2) {
        for (unsigned int j = 0; j < n; ++j) {
            for (const bool bUpper : {false, true}) {
                tLine* pLine = new tLine(facetOf(j, bUpper)->hyperplane);
                setBorderLines.insert(pLine);
                facetOf(j, bUpper)->addContainedLine(pLine);
                vecFacetLines.push_back(pLine);  // index 2 j + upper
            }
        }
    } else {
        for (unsigned int direction = 0; direction < n; ++direction) {
            for (unsigned long choice = 0; choice < numberOfChoices; ++choice) {
                // An edge runs along its direction, so that bit says nothing about it and only
                // masks with the bit clear are used. This gives n * 2^(n-1) edges, 12 for n = 3.
                if (choice & (1ul << direction)) continue;
                tLine* pLine = new tLine();
                // The coordinate along the edge stays 0, so the base is the middle of the edge.
                std::vector<tNumber> vecBase(n, 0);
                for (unsigned int k = 0; k < n; ++k) {
                    if (k == direction) continue;
                    vecBase[k] = (choice & (1ul << k)) ? maxValue : -maxValue;
                }
                pLine->hyperplane.setBase(vecBase);
                std::vector<tNumber> vecDirection(n, 0);
                vecDirection[direction] = 1;
                pLine->hyperplane.addDirection(vecDirection);
                pLine->hyperplane.convertToFormOne();
                // An edge lies in one facet for each coordinate it keeps fixed, n - 1 in all.
                // addNewLines counts on this number.
                for (unsigned int k = 0; k < n; ++k) {
                    if (k != direction)
                        facetOf(k, (choice & (1ul << k)) != 0)->addContainedLine(pLine);
                }
                setBorderLines.insert(pLine);
                mapEdges[{direction, choice}] = pLine;
            }
        }
    }
    for (unsigned long choice = 0; choice < numberOfChoices; ++choice) {
        std::vector<tNumber> vecPosition(n);
        for (unsigned int k = 0; k < n; ++k) {
            vecPosition[k] = (choice & (1ul << k)) ? maxValue : -maxValue;
        }
        tPoint* pPoint = new tPoint(vecPosition);
        setBorderPoints.insert(pPoint);
        for (unsigned int k = 0; k < n; ++k) {
            const bool bUpper = (choice & (1ul << k)) != 0;
            if (n <= 2) {
                vecFacetLines[2 * k + (bUpper ? 1 : 0)]->addContainedPoint(pPoint);
            } else {
                // Clearing bit k gives the key of the edge along k, so both of its ends find the
                // same line. For n = 3, corners 5 and 7 both reach the edge {1, 5}.
                mapEdges[{k, choice & ~(1ul << k)}]->addContainedPoint(pPoint);
            }
        }
    }
}

// Copies from the inequations down to the points. The maps lead from each old object to its copy,
// so that the links are rebuilt among the copies and none leads back into the other body.
template <class tNumber>
cHyperplaneBodySimple<tNumber>::cHyperplaneBodySimple(const cHyperplaneBodySimple& other)
    : cHyperplaneBody<tNumber>(other) {
    std::map<const tInequationData*, tInequationData*> mapInequations;
    std::map<const tFacet*, tFacet*> mapFacets;
    std::map<const tLine*, tLine*> mapLines;
    for (const tInequationData* pData : other.liInequations) {
        tInequationData* pCopy = new tInequationData(pData->inequation);
        liInequations.push_back(pCopy);
        mapInequations[pData] = pCopy;
    }
    // A null pointer is not in the map and gives null, so a facet without a second inequation is
    // copied without one.
    const auto copyOf = [&mapInequations](const tInequationData* pData) -> tInequationData* {
        const auto it = mapInequations.find(pData);
        return it == mapInequations.end() ? nullptr : it->second;
    };
    for (const tFacet* pFacet : other.setBorderHyperplanes) {
        tFacet* pCopy = new tFacet(pFacet->hyperplane);
        pCopy->pInequation = copyOf(pFacet->pInequation);
        pCopy->pSecondInequation = copyOf(pFacet->pSecondInequation);
        // Both records of an equality facet must point back to the same copy.
        if (pCopy->pInequation) pCopy->pInequation->pHyperplane = pCopy;
        if (pCopy->pSecondInequation) pCopy->pSecondInequation->pHyperplane = pCopy;
        setBorderHyperplanes.insert(pCopy);
        mapFacets[pFacet] = pCopy;
    }
    for (const tLine* pLine : other.setBorderLines) {
        tLine* pCopy = new tLine(pLine->hyperplane);
        // addContainedLine fills both sides of the link, so it is enough to walk the facets of
        // each line.
        for (const tFacet* pFacet : pLine->setHyperplanes) {
            const auto it = mapFacets.find(pFacet);
            if (it != mapFacets.end()) it->second->addContainedLine(pCopy);
        }
        setBorderLines.insert(pCopy);
        mapLines[pLine] = pCopy;
    }
    for (const tPoint* pPoint : other.setBorderPoints) {
        tPoint* pCopy = new tPoint(pPoint->vecPosition);
        for (const tLine* pLine : pPoint->setLines) {
            const auto it = mapLines.find(pLine);
            if (it != mapLines.end()) it->second->addContainedPoint(pCopy);
        }
        setBorderPoints.insert(pCopy);
    }
}

// Facets go before the inequation records. Each facet clears its records' links to it, so the
// records deleted last no longer reach a dead facet.
template <class tNumber>
cHyperplaneBodySimple<tNumber>::~cHyperplaneBodySimple() {
    for (tPoint* pPoint : setBorderPoints) delete pPoint;
    for (tLine* pLine : setBorderLines) delete pLine;
    for (tFacet* pFacet : setBorderHyperplanes) delete pFacet;
    for (tInequationData* pData : liInequations) delete pData;
}

// The set is ordered by the positions its pointers lead to, so the search needs a temporary point.
// The cast is there because the key type is a pointer to non-const; the probe is compared but not
// stored.
template <class tNumber>
typename cHyperplaneBodySimple<tNumber>::tPoint* cHyperplaneBodySimple<tNumber>::findPoint(
    const std::vector<tNumber>& vecPosition) const {
    const tPoint probe(vecPosition);
    const auto it = setBorderPoints.find(const_cast<tPoint*>(&probe));
    return it == setBorderPoints.end() ? nullptr : *it;
}

template <class tNumber>
void cHyperplaneBodySimple<tNumber>::classify(const tInequation& inequation, cCut& cut) const {
    for (tPoint* pPoint : setBorderPoints) {
        // A vertex within rounding of the new boundary lies on it: crossing
        // its lines would make copies of it a rounding error apart.
        const int side = sideOfInequation(inequation, pPoint->vecPosition);
        if (side > 0) {
            cut.setInside.insert(pPoint);
        } else if (side < 0) {
            cut.setOutside.insert(pPoint);
        } else {
            cut.setBoundary.insert(pPoint);
        }
    }
}

// An edge crosses the new boundary when it has a vertex inside and another outside, so the lines
// of both groups are intersected. setCrossing is complete before the first crossing is computed;
// moving vertices between the sets below therefore does not change which edges are handled.
template <class tNumber>
void cHyperplaneBodySimple<tNumber>::addCrossings(tFacet* pNewFacet, cCut& cut) {
    tLineSet setInsideLines;
    for (tPoint* pPoint : cut.setInside) {
        setInsideLines.insert(pPoint->setLines.begin(), pPoint->setLines.end());
    }
    tLineSet setCrossing;
    for (tPoint* pPoint : cut.setOutside) {
        for (tLine* pLine : pPoint->setLines) {
            if (setInsideLines.count(pLine)) setCrossing.insert(pLine);
        }
    }
    for (tLine* pLine : setCrossing) {
        // The unique_ptr frees the intersection on every way out of the loop body. On null the
        // edge gets no new vertex.
        std::unique_ptr<cHyperplane<tNumber>> intersection(
            pNewFacet->hyperplane.evalueIntersection(pLine->hyperplane));
        if (!intersection) continue;
        const std::vector<tNumber> vecPosition = intersection->getBase();
        tPoint* pExisting = findPoint(vecPosition);
        // Several edges can cross the boundary at one position. The first one makes the vertex;
        // the later ones find it here and are only linked to it.
        if (pExisting) {
            pLine->addContainedPoint(pExisting);
            if (!cut.setNew.count(pExisting)) {
                // It lies on the new boundary, whatever its rounding said.
                cut.setBoundary.insert(pExisting);
                // If it stayed in setOutside, removeOutside would delete a vertex that the new
                // facet uses.
                cut.setOutside.erase(pExisting);
                cut.setInside.erase(pExisting);
            }
            continue;
        }
        tPoint* pPoint = new tPoint(vecPosition);
        pLine->addContainedPoint(pPoint);
        setBorderPoints.insert(pPoint);
        cut.setNew.insert(pPoint);
    }
}

// Candidates that lie in exactly the same facets are taken as one corner, and only one of them is
// kept. The new facet is in none of these sets, as it has no lines yet. setCandidates is a copy,
// so erasing from the sets of the cut does not disturb the loop.
template <class tNumber>
void cHyperplaneBodySimple<tNumber>::mergeCandidates(cCut& cut) {
    tPointSet setCandidates(cut.setNew);
    setCandidates.insert(cut.setBoundary.begin(), cut.setBoundary.end());
    for (tPoint* pPoint : setCandidates) {
        tFacetSet setFacets = facetsOf<tPoint, tFacetSet>(pPoint);
        auto itSame = std::find_if(
            cut.vecCandidates.begin(), cut.vecCandidates.end(),
            [&setFacets](const std::pair<tPoint*, tFacetSet>& c) { return c.second == setFacets; });
        if (itSame == cut.vecCandidates.end()) {
            cut.vecCandidates.emplace_back(pPoint, std::move(setFacets));
            continue;
        }
        tPoint* pKept = pPoint;
        tPoint* pRemoved = itSame->first;
        // A boundary vertex wins over a new one. Of two boundary vertices the later one stays, of
        // two new ones the earlier. The facet set stored in the entry fits either, because the two
        // sets are equal.
        if (!cut.setBoundary.count(pPoint)) std::swap(pKept, pRemoved);
        itSame->first = pKept;
        // The merged vertex keeps the lines of both.
        const tLineSet setLines = pRemoved->setLines;
        for (tLine* pLine : setLines) pLine->addContainedPoint(pKept);
        // The sets compare what the pointers lead to, so the point has to leave them while it
        // still exists.
        setBorderPoints.erase(pRemoved);
        cut.setBoundary.erase(pRemoved);
        cut.setNew.erase(pRemoved);
        delete pRemoved;
    }
}

// Finds the edges of the new facet by testing each pair of candidates. An edge needs n - 1 facets,
// and the new one is not in the stored sets, so n - 2 common ones must be found. For n = 3 one
// common facet is enough; for n = 2 none is needed, so the two ends of a cut through a square are
// joined.
template <class tNumber>
void cHyperplaneBodySimple<tNumber>::addNewLines(tFacet* pNewFacet, const cCut& cut) {
    const unsigned int n = this->uiDimensions;
    for (size_t i = 0; i < cut.vecCandidates.size(); ++i) {
        for (size_t k = i + 1; k < cut.vecCandidates.size(); ++k) {
            tPoint* p1 = cut.vecCandidates[i].first;
            tPoint* p2 = cut.vecCandidates[k].first;
            if (cut.setBoundary.count(p1) && cut.setBoundary.count(p2)) {
                tLine* pShared = nullptr;
                for (tLine* pLine : p1->setLines) {
                    if (p2->setLines.count(pLine)) {
                        pShared = pLine;
                        break;
                    }
                }
                if (pShared) {
                    // The shared edge lies in the new boundary with both vertices, so it is
                    // reused; a new line would double it.
                    pNewFacet->addContainedLine(pShared);
                    continue;
                }
                // Two boundary vertices without a shared line are joined
                // like any other pair, so that the new facet gets its edge.
            }
            std::vector<tFacet*> vecCommon;
            // Both sets must be sorted by the order passed here, which is the one tFacetSet uses.
            std::set_intersection(
                cut.vecCandidates[i].second.begin(), cut.vecCandidates[i].second.end(),
                cut.vecCandidates[k].second.begin(), cut.vecCandidates[k].second.end(),
                std::back_inserter(vecCommon), cCreationOrder<tFacet>());
            if (vecCommon.size() + 2 < n) continue;
            tLine* pLine = new tLine(*p1, *p2);
            setBorderLines.insert(pLine);
            pNewFacet->addContainedLine(pLine);
            // All common facets get the line, also when there are more than n - 2, so that later
            // cuts see complete facet sets.
            for (tFacet* pFacet : vecCommon) pFacet->addContainedLine(pLine);
        }
    }
}

// The inequations go with their facet, both of them for an equality, and isPart no longer tests
// them afterwards.
template <class tNumber>
void cHyperplaneBodySimple<tNumber>::destroyFacet(tFacet* pFacet) {
    setBorderHyperplanes.erase(pFacet);
    // The braced list copies both pointers before the first delete, which sets the facet's own
    // pointer to null.
    for (tInequationData* pData : {pFacet->pInequation, pFacet->pSecondInequation}) {
        if (!pData) continue;
        liInequations.remove(pData);
        delete pData;
    }
    delete pFacet;
}

// Works upwards: a line goes when its last vertex is gone, a facet when its last line is. This
// relies on a deleted point leaving the point sets of its lines. A crossed edge stays, because
// addCrossings has put a vertex on it.
template <class tNumber>
void cHyperplaneBodySimple<tNumber>::removeOutside(const cCut& cut) {
    tLineSet setLines;
    for (tPoint* pPoint : cut.setOutside) {
        // The lines are reached through the point, so they are noted before it is deleted.
        setLines.insert(pPoint->setLines.begin(), pPoint->setLines.end());
        setBorderPoints.erase(pPoint);
        delete pPoint;
    }
    tFacetSet setFacets;
    for (tLine* pLine : setLines) {
        if (!pLine->setPoints.empty()) continue;
        setFacets.insert(pLine->setHyperplanes.begin(), pLine->setHyperplanes.end());
        setBorderLines.erase(pLine);
        delete pLine;
    }
    for (tFacet* pFacet : setFacets) {
        if (pFacet->setLines.empty()) destroyFacet(pFacet);
    }
}

// False means that the cut was refused and the body is as before. True is also returned when
// nothing had to be cut.
template <class tNumber>
bool cHyperplaneBodySimple<tNumber>::addInequiation(const tInequation& inequation) {
    const unsigned int n = this->uiDimensions;
    if (n == 0) return false;
    if (inequation.isTrue()) return true;
    if (inequation.isFalse()) return false;
    cCut cut;
    classify(inequation, cut);
    if (cut.setInside.empty() && cut.setBoundary.empty()) return false;
    // No vertex violates the inequation, so it gets no facet and is not stored in liInequations.
    if (cut.setOutside.empty()) return true;

    tFacet* pNewFacet = addFacet(inequation);
    tInequationData* pNewData = pNewFacet->pInequation;
    // With one coordinate the boundary is a single point and there is no edge to cross. Cutting
    // [-10, 10] with x >= 3 adds a facet, a line and the vertex 3, then drops -10 with its line
    // and facet.
    if (n == 1) {
        setBorderHyperplanes.insert(pNewFacet);
        tLine* pLine = new tLine(pNewFacet->hyperplane);
        setBorderLines.insert(pLine);
        pNewFacet->addContainedLine(pLine);
        const std::vector<tNumber> vecPosition = pNewFacet->hyperplane.getBase();
        tPoint* pPoint = findPoint(vecPosition);
        if (!pPoint) {
            pPoint = new tPoint(vecPosition);
            setBorderPoints.insert(pPoint);
        }
        // A vertex found at the position of the boundary stays, even if it was sorted as outside.
        cut.setOutside.erase(pPoint);
        pLine->addContainedPoint(pPoint);
        removeOutside(cut);
        return true;
    }
    addCrossings(pNewFacet, cut);
    mergeCandidates(cut);
    // No edge gave a crossing and no vertex lies on the boundary. So far only liInequations has
    // changed, so removing the record there and deleting both objects restores the body.
    if (cut.setNew.empty() && cut.vecCandidates.empty()) {
        liInequations.remove(pNewData);
        delete pNewData;
        delete pNewFacet;
        return false;
    }
    // Only old vertices lie on the boundary, so the inequation may be the opposite of one in
    // force. With a facet for x <= 10 and the new x >= 10, that facet stays as x = 10 and the
    // vertices below 10 are removed.
    if (cut.setNew.empty()) {
        for (tFacet* pFacet : setBorderHyperplanes) {
            // A facet that is already an equality keeps its second one.
            if (!pFacet->pInequation || pFacet->pSecondInequation ||
                !inequation.antiInequiation(pFacet->pInequation->inequation)) {
                continue;
            }
            // The body collapses onto that facet: the new inequation makes it
            // an equality.
            delete pNewFacet;
            // The destructor of pNewFacet has cleared the record's link, so it is set anew, now to
            // the facet that stays.
            pFacet->pSecondInequation = pNewData;
            pNewData->pHyperplane = pFacet;
            removeOutside(cut);
            return true;
        }
    }
    // From here on the cut cannot be refused, so the facet joins the body.
    setBorderHyperplanes.insert(pNewFacet);
    addNewLines(pNewFacet, cut);
    removeOutside(cut);
    return true;
}

template <class tNumber>
unsigned long cHyperplaneBodySimple<tNumber>::getNumberOfBorderPoints() const {
    return setBorderPoints.size();
}

// The positions are copied, so the result outlives later cuts that delete points.
template <class tNumber>
std::vector<std::vector<tNumber>> cHyperplaneBodySimple<tNumber>::getBorderPoints() const {
    std::vector<std::vector<tNumber>> vecResult;
    if (setBorderHyperplanes.empty()) return vecResult;
    vecResult.reserve(setBorderPoints.size());
    for (const tPoint* pPoint : setBorderPoints) vecResult.push_back(pPoint->vecPosition);
    return vecResult;
}

// Tests the stored inequations and not the vertices; a body without any accepts every point.
template <class tNumber>
bool cHyperplaneBodySimple<tNumber>::isPart(const std::vector<tNumber>& vecPoint) const {
    return std::all_of(
        liInequations.begin(), liInequations.end(),
        [&vecPoint](const tInequationData* pData) { return pData->inequation.evalue(vecPoint); });
}

template <class tNumber>
void cHyperplaneBodySimple<tNumber>::print(std::ostream& stream) const {
    const unsigned int n = this->uiDimensions;
    stream << std::endl << "Inequiations:" << std::endl;
    for (const tInequationData* pData : liInequations) pData->inequation.print(stream);
    // n is unsigned, so n - 1 would wrap round for n = 0; that case prints 0.
    stream << std::endl
           << "Hyperplanes (dimensionality=" << static_cast<unsigned long>(n > 0 ? n - 1 : 0)
           << "):" << std::endl;
    for (const tFacet* pFacet : setBorderHyperplanes) {
        pFacet->hyperplane.print(stream);
        stream << std::endl;
    }
    stream << std::endl << "Border lines:" << std::endl;
    for (const tLine* pLine : setBorderLines) {
        pLine->hyperplane.print(stream);
        stream << std::endl;
    }
    stream << std::endl << "Points:" << std::endl;
    for (const tPoint* pPoint : setBorderPoints) {
        stream << "( ";
        for (const tNumber& coordinate : pPoint->vecPosition) stream << coordinate << ", ";
        stream << ")^T" << std::endl << std::endl;
    }
}

// The caller owns the new body, which shares no point, line, facet or record with this one.
template <class tNumber>
cHyperplaneBodySimple<tNumber>* cHyperplaneBodySimple<tNumber>::clone() const {
    return new cHyperplaneBodySimple(*this);
}

// The members are defined only in this .cpp, so another number type needs its own instantiation
// here.
template class cHyperplaneBodySimple<double>;

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
