/*
 * Builds and cuts a polytope by keeping its faces of every dimensionality linked to the faces they
 * contain and are contained in. The constructor starts from the sides of a box and intersects
 * faces level by level down to the vertices. A cut adds one facet, derives its lower faces in the
 * same way through addIntersectionsFor and linkIntersection, then removes vertices that lie
 * outside and, from the bottom up, faces left empty. The level lists own the faces and
 * liInequations owns the records; the sets inside the faces only refer to them. A facet and its
 * inequation record point to each other, so both links have to be kept in step.
 */
#include "algorithms/nDn/cHyperplaneBodyFull.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "algorithms/nDn/sideOfInequation.h"

namespace qel {
namespace algorithms {
namespace nDn {

namespace {

// The faces of the set whose hyperplane equals the given one.
template <class tData, class tNumber>
std::vector<tData*> equalFaces(const typename tData::tSet& setFaces,
                               const cHyperplane<tNumber>& hyperplane) {
    std::vector<tData*> vecResult;
    for (tData* pFace : setFaces) {
        if (pFace->hyperplane.equal(hyperplane)) vecResult.push_back(pFace);
    }
    return vecResult;
}

// Two form-one descriptions that differ by no more than the rounding that
// intersections of intersections gather (relative 1e-9).
template <class tNumber>
bool isNearlyEqual(const cHyperplane<tNumber>& a, const cHyperplane<tNumber>& b) {
    if (a.iHyperplaneKind != b.iHyperplaneKind) return false;
    if (a.getNumberOfDirections() != b.getNumberOfDirections()) return false;
    if (a.vecBase.size() != b.vecBase.size()) return false;
    // Entries can be compared one by one only in form one, where a point set has one description;
    // otherwise equal() has to decide.
    if (!a.bFormOne || !b.bFormOne) return a.equal(b);
    const auto near = [](const std::vector<tNumber>& x, const std::vector<tNumber>& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i) {
            // The scale is at least 1, so the tolerance is absolute for small entries and relative
            // for large ones: 0 and 5e-10 match, and near 2000 a difference of up to 2e-6 is
            // accepted.
            const tNumber scale = std::max<tNumber>(1, std::max(std::fabs(x[i]), std::fabs(y[i])));
            if (std::fabs(x[i] - y[i]) > 1e-9 * scale) return false;
        }
        return true;
    };
    if (!near(a.vecBase, b.vecBase)) return false;
    for (size_t j = 0; j < a.vecDirections.size(); ++j) {
        if (!near(a.vecDirections[j], b.vecDirections[j])) return false;
    }
    return true;
}

}  // namespace

// In three coordinates the 6 sides form 15 pairs; the 3 parallel pairs have no intersection, which
// leaves 12 edges, and buildLevelsBelow then finds the 8 vertices.
template <class tNumber>
cHyperplaneBodyFull<tNumber>::cHyperplaneBodyFull(unsigned int dimensions, tNumber maxValue)
    : vecHyperplaneLists(dimensions) {
    this->uiDimensions = dimensions;
    const unsigned int n = dimensions;
    // Leaves a body without faces: it has no vertices, so addInequiation refuses whatever could
    // cut it.
    if (n == 0 || maxValue == 0) return;
    std::list<tData*>& liFacets = vecHyperplaneLists[n - 1];
    for (unsigned int j = 0; j < n; ++j) {
        for (const tNumber sign : {tNumber(1), tNumber(-1)}) {
            // Both signs use the constant -maxValue: with maxValue 5 they give -5 <= x_j and -5 <=
            // -x_j, that is x_j <= 5.
            tInequationData* pData =
                new tInequationData(nHyperplaneBody::coordinateInequation(n, j, sign, -maxValue));
            liInequations.push_back(pData);
            tData* pFacet = new tData(*pData, n);
            pData->pHyperplane = pFacet;
            liFacets.push_back(pFacet);
        }
    }
    // With one coordinate the two facets are already the vertices, in list 0.
    if (n < 2) return;
    std::list<tData*> liWorking;
    for (auto itA = liFacets.begin(); itA != liFacets.end(); ++itA) {
        for (auto itB = std::next(itA); itB != liFacets.end(); ++itB) {
            cHyperplane<tNumber>* pIntersection =
                (*itA)->hyperplane.evalueIntersection((*itB)->hyperplane);
            if (!pIntersection) continue;
            // No search for an equal face is needed here, unlike in linkIntersection: each pair of
            // non-parallel sides fixes two coordinates of its own, so no two pairs give the same
            // face.
            tData* pFace = new tData(*pIntersection);
            delete pIntersection;
            (*itA)->addContainedHyperplane(pFace);
            (*itB)->addContainedHyperplane(pFace);
            vecHyperplaneLists[n - 2].push_back(pFace);
            liWorking.push_back(pFace);
        }
    }
    buildLevelsBelow(liWorking, n - 2);
}

// Makes a deep copy. The maps lead from each old face and record to its copy, so that the links
// can be redrawn among the copies and none points back into the other body.
template <class tNumber>
cHyperplaneBodyFull<tNumber>::cHyperplaneBodyFull(const cHyperplaneBodyFull& other)
    : cHyperplaneBody<tNumber>(other), vecHyperplaneLists(other.vecHyperplaneLists.size()) {
    std::map<const tData*, tData*> mapFaces;
    std::map<const tInequationData*, tInequationData*> mapInequations;
    for (const tInequationData* pData : other.liInequations) {
        tInequationData* pCopy = new tInequationData(pData->inequation);
        liInequations.push_back(pCopy);
        mapInequations[pData] = pCopy;
    }
    for (size_t d = 0; d < other.vecHyperplaneLists.size(); ++d) {
        for (const tData* pFace : other.vecHyperplaneLists[d]) {
            tData* pCopy = new tData(pFace->hyperplane);
            vecHyperplaneLists[d].push_back(pCopy);
            mapFaces[pFace] = pCopy;
        }
    }
    // Links are drawn in a second pass, when every face and record already has its copy.
    for (size_t d = 0; d < other.vecHyperplaneLists.size(); ++d) {
        for (const tData* pFace : other.vecHyperplaneLists[d]) {
            tData* pCopy = mapFaces[pFace];
            for (const tData* pContained : pFace->setContained) {
                const auto it = mapFaces.find(pContained);
                if (it != mapFaces.end()) pCopy->addContainedHyperplane(it->second);
            }
            if (pFace->pInequation) {
                const auto it = mapInequations.find(pFace->pInequation);
                if (it != mapInequations.end()) {
                    pCopy->pInequation = it->second;
                    it->second->pHyperplane = pCopy;
                }
            }
        }
    }
}

// A face may sit in the sets of several others but is in just one level list, so deleting through
// the lists frees it once.
template <class tNumber>
cHyperplaneBodyFull<tNumber>::~cHyperplaneBodyFull() {
    for (std::list<tData*>& liFaces : vecHyperplaneLists) {
        for (tData* pFace : liFaces) delete pFace;
        liFaces.clear();
    }
    for (tInequationData* pData : liInequations) delete pData;
}

// Keeps one face object per point set. At a corner of a cube, edges a, b and c meet in pairs: a
// with b makes the vertex, a with c finds it in a and links it into c, and b with c finds it in b.
// A duplicate would split the links, and a later cut would judge the two halves separately.
template <class tNumber>
void cHyperplaneBodyFull<tNumber>::linkIntersection(tData* pA, tData* pB,
                                                    cHyperplane<tNumber>* pIntersection,
                                                    unsigned int d, std::list<tData*>& liNew) {
    // Takes ownership at once, so that each of the returns below frees the intersection.
    std::unique_ptr<cHyperplane<tNumber>> intersection(pIntersection);
    const std::vector<tData*> vecInA = equalFaces<tData>(pA->setContained, *intersection);
    if (!vecInA.empty()) {
        for (tData* pFace : vecInA) pB->addContainedHyperplane(pFace);
        return;
    }
    const std::vector<tData*> vecInB = equalFaces<tData>(pB->setContained, *intersection);
    if (!vecInB.empty()) {
        for (tData* pFace : vecInB) pA->addContainedHyperplane(pFace);
        return;
    }
    // Where more faces than usual meet, the same face is also reached from
    // faces that contain neither a nor b: it is made only once.
    for (tData* pFace : vecHyperplaneLists[d]) {
        // Uses the tolerance because this face was reached by another chain of intersections,
        // whose rounding may differ in the last digits.
        if (!isNearlyEqual(pFace->hyperplane, *intersection)) continue;
        pA->addContainedHyperplane(pFace);
        pB->addContainedHyperplane(pFace);
        return;
    }
    tData* pFace = new tData(*intersection);
    pA->addContainedHyperplane(pFace);
    pB->addContainedHyperplane(pFace);
    vecHyperplaneLists[d].push_back(pFace);
    // Only faces made here enter liNew; a face that was found again has had its lower levels
    // handled already or is in the list from an earlier pair.
    liNew.push_back(pFace);
}

template <class tNumber>
void cHyperplaneBodyFull<tNumber>::buildLevelsBelow(std::list<tData*> liWorking, unsigned int d) {
    // Counting down in a signed loop: nothing is built below the vertices.
    for (long level = static_cast<long>(d); level >= 1; --level) {
        // The new faces of one level are the input of the next, so the work follows the new faces
        // and not the whole lattice.
        liWorking = addIntersectionsFor(liWorking, static_cast<unsigned int>(level));
    }
}

// Pairs each given face with the faces that share a container with it, old ones included. The
// pairs are collected in a set first, because two new siblings meet from both sides and may share
// several containers.
template <class tNumber>
std::list<typename cHyperplaneBodyFull<tNumber>::tData*>
cHyperplaneBodyFull<tNumber>::addIntersectionsFor(std::list<tData*>& liHyperplanes,
                                                  unsigned int d) {
    std::list<tData*> liNew;
    // Vertices have nothing below them, and list d - 1 must exist for the new faces.
    if (d == 0 || d > vecHyperplaneLists.size()) return liNew;
    const cCreationOrder<tData> order;
    const auto pairOrder = [&order](const std::pair<tData*, tData*>& x,
                                    const std::pair<tData*, tData*>& y) {
        if (order(x.first, y.first)) return true;
        if (order(y.first, x.first)) return false;
        return order(x.second, y.second);
    };
    std::set<std::pair<tData*, tData*>, decltype(pairOrder)> setPairs(pairOrder);
    for (tData* pH : liHyperplanes) {
        for (tData* pContaining : pH->setContaining) {
            for (tData* pSibling : pContaining->setContained) {
                if (pSibling == pH) continue;
                // The earlier face goes first, so (a, b) and (b, a) become the same entry.
                setPairs.insert(order(pH, pSibling) ? std::make_pair(pH, pSibling)
                                                    : std::make_pair(pSibling, pH));
            }
        }
    }
    for (const std::pair<tData*, tData*>& pair : setPairs) {
        cHyperplane<tNumber>* pIntersection =
            pair.first->hyperplane.evalueIntersection(pair.second->hyperplane);
        if (!pIntersection) continue;
        // Only an intersection exactly one dimension lower is a face of the next level: for d = 2
        // it must have one direction. Coinciding faces, which would give 2, are dropped here.
        if (pIntersection->getNumberOfDirections() + 1 != d) {
            delete pIntersection;
            continue;
        }
        linkIntersection(pair.first, pair.second, pIntersection, d - 1, liNew);
    }
    return liNew;
}

// The removal invalidates list iterators at this face, so a caller walking the same list must step
// on before the call.
template <class tNumber>
void cHyperplaneBodyFull<tNumber>::destroyFace(tData* pFace, unsigned int d) {
    vecHyperplaneLists[d].remove(pFace);
    // A vertex that is a facet (one coordinate) leaves its inequation in
    // force: the body still satisfies it.
    if (pFace->pInequation && d > 0) {
        // Once the record is gone, isPart no longer tests this inequation.
        tInequationData* pData = pFace->pInequation;
        liInequations.remove(pData);
        delete pData;
    }
    delete pFace;
}

// Cutting the square [-1, 1]^2 by 0 <= x makes the vertices (0, 1) and (0, -1), removes (-1, 1)
// and (-1, -1), and then drops the emptied facet of -1 <= x with its record. The result is false
// only when nothing is cut because the inequation is refused; an inequation that all vertices
// satisfy returns true and is not stored.
template <class tNumber>
bool cHyperplaneBodyFull<tNumber>::addInequiation(const tInequation& inequation) {
    const unsigned int n = this->uiDimensions;
    if (n == 0) return false;
    if (inequation.isTrue()) return true;
    if (inequation.isFalse()) return false;
    if (vecHyperplaneLists.empty() || vecHyperplaneLists[0].empty()) return false;
    // The vertices suffice for the decision: a linear function on a bounded convex body takes its
    // extremes at vertices.
    bool bSatisfied = false;
    bool bViolated = false;
    // Vertices within rounding of the boundary satisfy the inequation.
    for (const tData* pVertex : vecHyperplaneLists[0]) {
        if (sideOfInequation(inequation, pVertex->hyperplane.vecBase) >= 0) {
            bSatisfied = true;
        } else {
            bViolated = true;
        }
        if (bSatisfied && bViolated) break;
    }
    if (!bSatisfied) return false;
    if (!bViolated) return true;

    // The new facet.
    const std::list<tInequationData*> liBefore = liInequations;
    tInequationData* pNewData = new tInequationData(inequation);
    liInequations.push_back(pNewData);
    tData* pNewFacet = new tData(*pNewData, n);
    pNewData->pHyperplane = pNewFacet;
    std::list<tData*>& liFacets = vecHyperplaneLists[n - 1];
    // A copy from before the new facet is appended, so that the facet is not intersected with
    // itself.
    const std::list<tData*> liOldFacets = liFacets;
    liFacets.push_back(pNewFacet);

    std::list<tData*> liWorking;
    if (n >= 2) {
        for (tData* pFacet : liOldFacets) {
            cHyperplane<tNumber>* pIntersection =
                pNewFacet->hyperplane.evalueIntersection(pFacet->hyperplane);
            if (!pIntersection) continue;
            // Happens when the cut runs along an existing side, such as 1 <= x on the square [-1,
            // 1]^2; the two facets then stay side by side.
            if (pIntersection->getNumberOfDirections() == n - 1) {  // the same hyperplane
                delete pIntersection;
                continue;
            }
            linkIntersection(pFacet, pNewFacet, pIntersection, n - 2, liWorking);
        }
        for (long level = static_cast<long>(n) - 2; level >= 1; --level) {
            liWorking = addIntersectionsFor(liWorking, static_cast<unsigned int>(level));
        }
    }
    // New vertices outside the body as it was.
    for (auto it = liWorking.rbegin(); it != liWorking.rend(); ++it) {
        tData* pVertex = *it;
        const std::vector<tNumber> vecBase = pVertex->hyperplane.getBase();
        for (tInequationData* pData : liBefore) {
            if (sideOfInequation(pData->inequation, vecBase) >= 0) continue;
            // An inequation whose facet is gone has no face to hold the vertex.
            if (pData->pHyperplane && pData->pHyperplane->isPart(pVertex)) continue;
            destroyFace(pVertex, 0);
            // The vertex no longer exists, so it must not be tested against further inequations.
            break;
        }
    }
    // Old vertices cut off.
    std::list<tData*>& liVertices = vecHyperplaneLists[0];
    for (auto it = liVertices.begin(); it != liVertices.end();) {
        tData* pVertex = *it;
        // Steps on first, since destroyFace takes the current element out of this list.
        ++it;
        if (sideOfInequation(inequation, pVertex->hyperplane.vecBase) >= 0) continue;
        // Protects the vertices on the new facet, which rounding may put slightly on the wrong
        // side.
        if (pNewFacet->isPart(pVertex)) continue;
        destroyFace(pVertex, 0);
    }
    // Faces left without contained faces.
    for (unsigned int d = 1; d < n; ++d) {
        std::list<tData*>& liFaces = vecHyperplaneLists[d];
        for (auto it = liFaces.begin(); it != liFaces.end();) {
            tData* pFace = *it;
            ++it;
            if (pFace->setContained.empty()) destroyFace(pFace, d);
        }
    }
    return true;
}

template <class tNumber>
unsigned long cHyperplaneBodyFull<tNumber>::getNumberOfBorderPoints() const {
    return vecHyperplaneLists.empty() ? 0 : vecHyperplaneLists[0].size();
}

template <class tNumber>
std::vector<std::vector<tNumber>> cHyperplaneBodyFull<tNumber>::getBorderPoints() const {
    std::vector<std::vector<tNumber>> vecResult;
    if (vecHyperplaneLists.empty()) return vecResult;
    vecResult.reserve(vecHyperplaneLists[0].size());
    for (const tData* pVertex : vecHyperplaneLists[0]) {
        vecResult.push_back(pVertex->hyperplane.getBase());
    }
    return vecResult;
}

// Tests the inequations and not the faces, so a record that has no facet still counts.
template <class tNumber>
bool cHyperplaneBodyFull<tNumber>::isPart(const std::vector<tNumber>& vecPoint) const {
    return std::all_of(
        liInequations.begin(), liInequations.end(),
        [&vecPoint](const tInequationData* pData) { return pData->inequation.evalue(vecPoint); });
}

template <class tNumber>
void cHyperplaneBodyFull<tNumber>::print(std::ostream& stream) const {
    stream << std::endl << "Inequiations:" << std::endl;
    for (const tInequationData* pData : liInequations) pData->inequation.print(stream);
    stream << std::endl << "Hyperplanes:" << std::endl;
    for (size_t d = 0; d < vecHyperplaneLists.size(); ++d) {
        stream << std::endl
               << "Hyperplanes of dimensionality " << static_cast<unsigned long>(d) << " :"
               << std::endl;
        for (const tData* pFace : vecHyperplaneLists[d]) {
            pFace->hyperplane.print(stream);
            stream << std::endl;
        }
    }
}

// The copy constructor duplicates faces and records, so cutting the clone leaves this body alone.
template <class tNumber>
cHyperplaneBodyFull<tNumber>* cHyperplaneBodyFull<tNumber>::clone() const {
    return new cHyperplaneBodyFull(*this);
}

template class cHyperplaneBodyFull<double>;

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
