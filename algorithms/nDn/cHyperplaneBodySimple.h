// The hyperplane body that keeps only its facets, its edge lines and its
// vertices; a cut that would leave no vertex is refused.
#ifndef QEL_ALGORITHMS_NDN_CHYPERPLANEBODYSIMPLE_H
#define QEL_ALGORITHMS_NDN_CHYPERPLANEBODYSIMPLE_H

#include <list>
#include <set>
#include <vector>

#include "algorithms/nDn/cCreationOrder.h"
#include "algorithms/nDn/cHyperplaneBody.h"
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cHyperplaneData.h"
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cInequationData.h"
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cLine.h"
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cPoint.h"
#include "algorithms/nDn/nHyperplaneBodySimple/nBorder/cPointPositionPointerCompare.h"

namespace qel {
namespace algorithms {
namespace nDn {

template <class tNumber>
class cHyperplaneBodySimple : public cHyperplaneBody<tNumber> {
public:
    using tFacet = nHyperplaneBodySimple::nBorder::cHyperplaneData<tNumber>;
    using tLine = nHyperplaneBodySimple::nBorder::cLine<tNumber>;
    using tPoint = nHyperplaneBodySimple::nBorder::cPoint<tNumber>;
    using tInequationData = nHyperplaneBodySimple::nBorder::cInequationData<tNumber>;
    using tInequation = nLinearInequation::cInequation<tNumber>;
    using tFacetSet = std::set<tFacet*, cCreationOrder<tFacet>>;
    using tLineSet = std::set<tLine*, cCreationOrder<tLine>>;
    using tPointSet = std::set<tPoint*, cCreationOrder<tPoint>>;

    tFacetSet setBorderHyperplanes;
    tLineSet setBorderLines;
    std::set<tPoint*, nHyperplaneBodySimple::nBorder::cPointPositionPointerCompare<tNumber>>
        setBorderPoints;
    std::list<tInequationData*> liInequations;

    // The box [-maxValue, maxValue]^dimensions.
    cHyperplaneBodySimple(unsigned int dimensions, tNumber maxValue);
    cHyperplaneBodySimple(const cHyperplaneBodySimple& other);
    cHyperplaneBodySimple& operator=(const cHyperplaneBodySimple&) = delete;
    ~cHyperplaneBodySimple() override;

    bool addInequiation(const tInequation& inequation) override;
    unsigned long getNumberOfBorderPoints() const override;
    std::vector<std::vector<tNumber>> getBorderPoints() const override;
    bool isPart(const std::vector<tNumber>& vecPoint) const override;
    void print(std::ostream& stream) const override;
    cHyperplaneBodySimple* clone() const override;

private:
    // The state of one cut.
    struct cCut;

    // A new inequation record and its facet, linked both ways.
    tFacet* addFacet(const tInequation& inequation);
    void buildBox(tNumber maxValue);
    // The vertex at exactly that position, or null.
    tPoint* findPoint(const std::vector<tNumber>& vecPosition) const;
    void classify(const tInequation& inequation, cCut& cut) const;
    void addCrossings(tFacet* pNewFacet, cCut& cut);
    void mergeCandidates(cCut& cut);
    void addNewLines(tFacet* pNewFacet, const cCut& cut);
    void removeOutside(const cCut& cut);
    void destroyFacet(tFacet* pFacet);
};

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
