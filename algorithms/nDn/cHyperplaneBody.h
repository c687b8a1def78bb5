// A convex body in n coordinates: the box [-maxValue, maxValue]^n cut by
// inequations constant <= sum factor_i * x_i.
#ifndef QEL_ALGORITHMS_NDN_CHYPERPLANEBODY_H
#define QEL_ALGORITHMS_NDN_CHYPERPLANEBODY_H

#include <ostream>
#include <utility>
#include <vector>

#include "algorithms/nLinearInequation/cInequation.h"

namespace qel {
namespace algorithms {
namespace nDn {

namespace nHyperplaneBody {

// Orders candidate points by their norm.
template <class tNumber>
bool lowestFirstElement(const std::pair<tNumber, std::vector<tNumber>>& first,
                        const std::pair<tNumber, std::vector<tNumber>>& second) {
    return first.first < second.first;
}

// constant <= factor * x_j in n coordinates: the box sides and the pushes
// towards the origin.
template <class tNumber>
nLinearInequation::cInequation<tNumber> coordinateInequation(unsigned int n, unsigned int j,
                                                             tNumber factor, tNumber constant) {
    nLinearInequation::cInequation<tNumber> inequation;
    inequation.constant = constant;
    inequation.vecFactors.assign(n, 0);
    if (j < n) inequation.vecFactors[j] = factor;
    return inequation;
}

}  // namespace nHyperplaneBody

template <class tNumber>
class cHyperplaneBody {
public:
    unsigned int uiDimensions = 0;

    virtual ~cHyperplaneBody() = default;

    // Cuts the body; false when the inequation is refused (body unchanged).
    virtual bool addInequiation(const nLinearInequation::cInequation<tNumber>& inequation) = 0;
    virtual unsigned long getNumberOfBorderPoints() const = 0;
    virtual std::vector<std::vector<tNumber>> getBorderPoints() const = 0;
    // Whether the point satisfies every inequation in force.
    virtual bool isPart(const std::vector<tNumber>& vecPoint) const = 0;
    virtual void print(std::ostream& stream) const = 0;
    // A copy of the same class, owned by the caller.
    virtual cHyperplaneBody* clone() const = 0;

    // A point inside: the origin when it is inside, else the average of the
    // vertices nearest to the origin of a copy pushed towards it; with
    // maxMantissaBits above 0 its coordinates are rounded as far as the point
    // stays inside. Empty for a body without vertices.
    std::vector<tNumber> getPointInBody(unsigned int maxMantissaBits) const;

protected:
    cHyperplaneBody() = default;
    cHyperplaneBody(const cHyperplaneBody&) = default;
    cHyperplaneBody& operator=(const cHyperplaneBody&) = default;
};

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel

#endif
