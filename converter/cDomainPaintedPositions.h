// The positions an element paints inside a position domain, gathered as
// the limited position list would hold them (sorted at an interval of
// stored positions, the evaluation stopped past a number of calls), but
// as two numbers each instead of a list entry with a property list.
#ifndef QEL_CONVERTER_CDOMAINPAINTEDPOSITIONS_H
#define QEL_CONVERTER_CDOMAINPAINTEDPOSITIONS_H

#include <list>
#include <vector>

#include "algorithms/nD2/cPaintedPositions.h"
#include "elements/iEvaluePosition.h"

namespace qel {
class cDomainVectorBasis;
}

namespace nConvertToQel {

class cDomainPaintedPositions : public qel::iEvaluePosition {
public:
    using tPosition = qel::algorithms::nD2::cPaintedPositions::structPosition;

    // The domain (null: all positions) must outlive this object; 0 as the
    // interval or the maximum means never sort on the way, no maximum.
    cDomainPaintedPositions(unsigned long long ulSortInterval,
                            const qel::cDomainVectorBasis* pInPositionDomain,
                            unsigned long long ulInMaxCalls)
        : pPositionDomain(pInPositionDomain),
          ulMaxCalls(ulInMaxCalls),
          painted(ulSortInterval, 0) {}

    bool evaluePosition(const qel::cVectorPosition& vPosition,
                        const std::list<qel::cVectorProperty>& vProperties) override;

    // The positions in the order they stand after the last sort.
    const std::vector<tPosition>& getPositions() const { return painted.getPositions(); }

private:
    const qel::cDomainVectorBasis* const pPositionDomain;
    const unsigned long long ulMaxCalls;
    unsigned long long ulCalls = 0;
    qel::algorithms::nD2::cPaintedPositions painted;
};

}  // namespace nConvertToQel

#endif
