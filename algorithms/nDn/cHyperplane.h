// An affine subspace of a space of n coordinates: the points vecBase + sum of
// x_j * vecDirections[j]; or all space, or no point at all.
#ifndef QEL_ALGORITHMS_NDN_CHYPERPLANE_H
#define QEL_ALGORITHMS_NDN_CHYPERPLANE_H

#include <ostream>
#include <vector>

#include "algorithms/nLinearInequation/cInequation.h"

namespace qel {
namespace algorithms {
namespace nDn {

template <class tNumber>
class cHyperplane {
public:
    enum { ALL_SPACE = 0, NO_HYPERPLANE = 1, PROPER = 2 };

    std::vector<tNumber> vecBase;
    std::vector<std::vector<tNumber>> vecDirections;
    int iHyperplaneKind = NO_HYPERPLANE;
    // The directions are known to be independent and non-zero.
    bool bDirectionsIndependent = false;
    // Known to be in form one: independent directions in diagonal form and
    // the base the point nearest to the origin.
    bool bFormOne = false;

    // No hyperplane at all.
    cHyperplane() = default;
    // The boundary of the inequation in numberOfCoordinates coordinates.
    cHyperplane(const nLinearInequation::cInequation<tNumber>& inequation,
                unsigned int numberOfCoordinates);
    cHyperplane(const cHyperplane&) = default;
    cHyperplane& operator=(const cHyperplane&) = default;

    // Replaces the hyperplane by the inequation's boundary, in form one;
    // false (all space or no hyperplane) when the factors are all 0.
    bool createHyperplaneFromInequiation(const nLinearInequation::cInequation<tNumber>& inequation,
                                         unsigned int numberOfCoordinates);
    // False for an empty or zero vector.
    bool addDirection(const std::vector<tNumber>& vecDirection);
    // The number of directions appended (empty and zero ones are not).
    unsigned int addDirections(std::vector<std::vector<tNumber>> vecNewDirections);
    void setBase(const std::vector<tNumber>& vecNewBase);
    // Resizes base and directions to that many coordinates.
    unsigned int setNumberOfDimensions(unsigned int numberOfDimensions);
    // Drops zero directions and those dependent on the ones before.
    void makeDirectionsIndependent();
    void convertToFormOne();

    // The number of directions of a proper hyperplane, else 0.
    unsigned int getNumberOfDirections() const;
    // The base of a proper hyperplane, else empty.
    std::vector<tNumber> getBase() const;
    // Whether both describe the same point set (compared in form one).
    bool equal(const cHyperplane& other) const;
    // The common points as a new hyperplane owned by the caller, in form one
    // for proper hyperplanes; null when there is none.
    cHyperplane* evalueIntersection(const cHyperplane& other) const;
    void print(std::ostream& stream) const;
    bool compareVectorVectorDouble(const std::vector<std::vector<tNumber>>& a,
                                   const std::vector<std::vector<tNumber>>& b) const;
};

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
