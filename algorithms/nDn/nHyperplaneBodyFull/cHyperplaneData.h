// A face of a full hyperplane body: its geometry and its links to the faces
// one dimension higher that contain it and one lower that it contains.
#ifndef QEL_ALGORITHMS_NDN_NHYPERPLANEBODYFULL_CHYPERPLANEDATA_H
#define QEL_ALGORITHMS_NDN_NHYPERPLANEBODYFULL_CHYPERPLANEDATA_H

#include <set>

#include "algorithms/nDn/cCreationOrder.h"
#include "algorithms/nDn/cHyperplane.h"
#include "algorithms/nDn/nHyperplaneBodyFull/cInequationData.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodyFull {

template <class tNumber>
class cHyperplaneData {
public:
    using tSet = std::set<cHyperplaneData*, cCreationOrder<cHyperplaneData>>;

    const unsigned long ulCreation = nextCreationNumber();
    // For a facet: its vertices as last computed by isPart.
    tSet setCachedPoints;
    // For a vertex: the facets whose cache holds it.
    tSet setCachedIn;
    // setContained, or that of a face below, changed since the cache was
    // computed.
    bool bContainedChanged = true;
    cHyperplane<tNumber> hyperplane;
    tSet setContaining;
    tSet setContained;
    // For a facet: the inequation it bounds; null for lower faces.
    cInequationData<tNumber>* pInequation = nullptr;

    cHyperplaneData() = default;
    // The facet of the inequation in n coordinates; the caller links the
    // inequation record back.
    cHyperplaneData(cInequationData<tNumber>& data, unsigned int n);
    explicit cHyperplaneData(const cHyperplane<tNumber>& inHyperplane) : hyperplane(inHyperplane) {}
    cHyperplaneData(const cHyperplaneData&) = delete;
    cHyperplaneData& operator=(const cHyperplaneData&) = delete;
    // Detaches the record from every partner.
    ~cHyperplaneData();

    // x becomes a face contained in this one; whether it was newly linked.
    bool addContainedHyperplane(cHyperplaneData* pContained);
    // Whether other is a face of this face; caches a facet's vertices.
    bool isPart(const cHyperplaneData* pOther);

private:
    // Sets bContainedChanged here and on every face above, whose vertex
    // caches may now miss a vertex.
    void markContainedChanged();
};

}  // namespace nHyperplaneBodyFull
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
