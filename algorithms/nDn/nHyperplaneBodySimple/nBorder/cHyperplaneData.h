// A facet of a simple hyperplane body: its hyperplane, the edge lines in it,
// the inequation it bounds and an opposite second one that makes the facet an
// equality.
#ifndef QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CHYPERPLANEDATA_H
#define QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CHYPERPLANEDATA_H

#include <set>

#include "algorithms/nDn/cCreationOrder.h"
#include "algorithms/nDn/cHyperplane.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodySimple {
namespace nBorder {

template <class tNumber>
class cLine;
template <class tNumber>
class cInequationData;

template <class tNumber>
class cHyperplaneData {
public:
    const unsigned long ulCreation = nextCreationNumber();
    cHyperplane<tNumber> hyperplane;
    std::set<cLine<tNumber>*, cCreationOrder<cLine<tNumber>>> setLines;
    cInequationData<tNumber>* pInequation = nullptr;
    cInequationData<tNumber>* pSecondInequation = nullptr;

    // No hyperplane, no lines, no inequations.
    cHyperplaneData() = default;
    explicit cHyperplaneData(const cHyperplane<tNumber>& inHyperplane) : hyperplane(inHyperplane) {}
    cHyperplaneData(const cHyperplaneData&) = delete;
    cHyperplaneData& operator=(const cHyperplaneData&) = delete;
    // Leaves its lines and clears its inequations' links to it.
    ~cHyperplaneData();

    // Links the line both ways; whether the facet was newly entered in the
    // line's facets. Null gives false.
    bool addContainedLine(cLine<tNumber>* pLine);
};

}  // namespace nBorder
}  // namespace nHyperplaneBodySimple
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
