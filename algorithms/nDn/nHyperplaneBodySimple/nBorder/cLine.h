// An edge line of a simple hyperplane body: its geometry, the vertices on it
// and the facets that contain it.
#ifndef QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CLINE_H
#define QEL_ALGORITHMS_NDN_NHYPERPLANEBODYSIMPLE_NBORDER_CLINE_H

#include <set>

#include "algorithms/nDn/cCreationOrder.h"
#include "algorithms/nDn/cHyperplane.h"

namespace qel {
namespace algorithms {
namespace nDn {
namespace nHyperplaneBodySimple {
namespace nBorder {

template <class tNumber>
class cPoint;
template <class tNumber>
class cHyperplaneData;

template <class tNumber>
class cLine {
public:
    const unsigned long ulCreation = nextCreationNumber();
    cHyperplane<tNumber> hyperplane;
    std::set<cPoint<tNumber>*, cCreationOrder<cPoint<tNumber>>> setPoints;
    std::set<cHyperplaneData<tNumber>*, cCreationOrder<cHyperplaneData<tNumber>>> setHyperplanes;

    // No hyperplane, no points, no facets.
    cLine() = default;
    explicit cLine(const cHyperplane<tNumber>& inHyperplane) : hyperplane(inHyperplane) {}
    // The line from first through second, both linked with it.
    cLine(cPoint<tNumber>& first, cPoint<tNumber>& second);
    cLine(const cLine&) = delete;
    cLine& operator=(const cLine&) = delete;
    // Leaves its points and facets.
    ~cLine();

    // Links the point both ways; whether the line was newly entered in the
    // point's lines. Null gives false.
    bool addContainedPoint(cPoint<tNumber>* pPoint);
};

}  // namespace nBorder
}  // namespace nHyperplaneBodySimple
}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
