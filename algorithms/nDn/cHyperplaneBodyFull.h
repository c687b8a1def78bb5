// The hyperplane body that keeps the whole face lattice of its polytope:
// faces of every dimensionality, from the facets down to the vertices.
#ifndef QEL_ALGORITHMS_NDN_CHYPERPLANEBODYFULL_H
#define QEL_ALGORITHMS_NDN_CHYPERPLANEBODYFULL_H

#include <list>
#include <vector>

#include "algorithms/nDn/cHyperplaneBody.h"
#include "algorithms/nDn/nHyperplaneBodyFull/cHyperplaneData.h"
#include "algorithms/nDn/nHyperplaneBodyFull/cInequationData.h"

namespace qel {
namespace algorithms {
namespace nDn {

template <class tNumber>
class cHyperplaneBodyFull : public cHyperplaneBody<tNumber> {
public:
    using tData = nHyperplaneBodyFull::cHyperplaneData<tNumber>;
    using tInequationData = nHyperplaneBodyFull::cInequationData<tNumber>;
    using tInequation = nLinearInequation::cInequation<tNumber>;

    // Entry d lists the faces of dimensionality d in order of creation.
    std::vector<std::list<tData*>> vecHyperplaneLists;
    std::list<tInequationData*> liInequations;

    // The box [-maxValue, maxValue]^dimensions.
    cHyperplaneBodyFull(unsigned int dimensions, tNumber maxValue);
    cHyperplaneBodyFull(const cHyperplaneBodyFull& other);
    cHyperplaneBodyFull& operator=(const cHyperplaneBodyFull&) = delete;
    ~cHyperplaneBodyFull() override;

    bool addInequiation(const tInequation& inequation) override;
    unsigned long getNumberOfBorderPoints() const override;
    std::vector<std::vector<tNumber>> getBorderPoints() const override;
    bool isPart(const std::vector<tNumber>& vecPoint) const override;
    void print(std::ostream& stream) const override;
    cHyperplaneBodyFull* clone() const override;

    // The faces of dimensionality d - 1 where the given faces of
    // dimensionality d meet their siblings; returns the new ones.
    std::list<tData*> addIntersectionsFor(std::list<tData*>& liHyperplanes, unsigned int d);

private:
    // Links the faces whose hyperplane equals the intersection i into the
    // first when the second contains such faces, or the other way round;
    // else makes a new face of i in both, appended to list d and to the
    // result. The intersection is taken over.
    void linkIntersection(tData* pA, tData* pB, cHyperplane<tNumber>* pIntersection, unsigned int d,
                          std::list<tData*>& liNew);
    // Builds the levels below the given one down to the vertices.
    void buildLevelsBelow(std::list<tData*> liWorking, unsigned int d);
    // Removes the face from list d and destroys it; above the vertices its
    // inequation record goes with it.
    void destroyFace(tData* pFace, unsigned int d);
};

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
