/*
 * Links the faces of a body into a graph from the facets down to the vertices, and tells whether
 * one face lies in another by walking down it. A facet keeps the vertices found by its last walk.
 * A new link or a deleted face below it marks that cache as stale, and a deleted face also leaves
 * the caches that hold it.
 */
#include "algorithms/nDn/nHyperplaneBodyFull/cHyperplaneData.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodyFull {

template <class tNumber>
cHyperplaneData<tNumber>::cHyperplaneData(cInequationData<tNumber>& data, unsigned int n)
    : hyperplane(data.inequation, n), pInequation(&data) {}

// Climbs setContaining level by level; each level is a set, so a face reached on several paths is
// handled once there. The climb has to go to the top, because the caches are kept by the facets.
template <class tNumber>
void cHyperplaneData<tNumber>::markContainedChanged() {
    tSet setLevel;
    setLevel.insert(this);
    while (!setLevel.empty()) {
        tSet setNext;
        for (cHyperplaneData* pMember : setLevel) {
            pMember->bContainedChanged = true;
            setNext.insert(pMember->setContaining.begin(), pMember->setContaining.end());
        }
        setLevel.swap(setNext);
    }
}

template <class tNumber>
cHyperplaneData<tNumber>::~cHyperplaneData() {
    for (cHyperplaneData* pPartner : setContaining) {
        pPartner->setContained.erase(this);
        pPartner->markContainedChanged();
    }
    for (cHyperplaneData* pPartner : setContained) pPartner->setContaining.erase(this);
    for (cHyperplaneData* pPartner : setCachedPoints) pPartner->setCachedIn.erase(this);
    for (cHyperplaneData* pPartner : setCachedIn) pPartner->setCachedPoints.erase(this);
    if (pInequation && pInequation->pHyperplane == this) pInequation->pHyperplane = nullptr;
}

template <class tNumber>
bool cHyperplaneData<tNumber>::addContainedHyperplane(cHyperplaneData* pContained) {
    if (!pContained) return false;
    setContained.insert(pContained);
    markContainedChanged();
    return pContained->setContaining.insert(this).second;
}

// Each step replaces the level by the faces one dimension lower. With b = 3 and k = 0 the walk
// starts at dimension 2 and takes two steps, to 1 and then 0. pOther must not be null.
template <class tNumber>
bool cHyperplaneData<tNumber>::isPart(const cHyperplaneData* pOther) {
    cHyperplaneData* pWanted = const_cast<cHyperplaneData*>(pOther);
    const unsigned int k = pOther->hyperplane.getNumberOfDirections();
    const bool bFacet = setContaining.empty();
    if (k == 0 && bFacet && !bContainedChanged) return setCachedPoints.count(pWanted) > 0;
    const unsigned int b = hyperplane.getNumberOfDirections();
    if (b < k) return false;
    if (b == k) return pOther == this;
    tSet setLevel = setContained;
    for (unsigned int step = 0; step + 1 + k < b; ++step) {
        tSet setNext;
        for (cHyperplaneData* pMember : setLevel) {
            setNext.insert(pMember->setContained.begin(), pMember->setContained.end());
        }
        setLevel.swap(setNext);
    }
    if (k == 0 && bFacet) {
        // The back links let a deleted vertex find the caches it is in, so they change together
        // with the cache.
        for (cHyperplaneData* pPoint : setCachedPoints) pPoint->setCachedIn.erase(this);
        setCachedPoints = setLevel;
        for (cHyperplaneData* pPoint : setCachedPoints) pPoint->setCachedIn.insert(this);
        bContainedChanged = false;
    }
    return setLevel.count(pWanted) > 0;
}

template class cHyperplaneData<double>;

}  // namespace nHyperplaneBodyFull
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
