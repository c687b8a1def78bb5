// One linear inequation: constant <= sum of vecFactors[i] * v_i.
#ifndef QEL_ALGORITHMS_NLINEARINEQUATION_CINEQUATION_H
#define QEL_ALGORITHMS_NLINEARINEQUATION_CINEQUATION_H

#include <ostream>
#include <vector>

namespace qel {
namespace algorithms {
namespace nLinearInequation {

template <class tNumber>
class cInequation {
public:
    tNumber constant = 0;
    std::vector<tNumber> vecFactors;
    // Where present, entry i names the unknown of factor i: i >= 0 is X
    // unknown i, a negative index the Y unknown ~index. Empty: factor i
    // belongs to unknown i.
    std::vector<long> vecIndexes;

    // Whether the values satisfy the inequation; the factors and values
    // that both vectors have count.
    bool evalue(const std::vector<double>& vecValues) const;
    // Every factor null and the constant null or below 0: true everywhere.
    bool isTrue() const;
    // Every factor null and the constant above 0 (and not null): false
    // everywhere.
    bool isFalse() const;
    // Whether this is the other multiplied by a number not above 0, so that
    // the two lie on the two sides of one hyperplane.
    bool antiInequiation(const cInequation& other) const;
    // "constant <= f*f_i + ...", or "constant <= 0" without factors.
    void print(std::ostream& stream) const;
};

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel

#endif
