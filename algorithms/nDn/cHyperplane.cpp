/*
 * Holds a flat subspace of any dimension, from a point to a whole plane, as a base point plus a
 * list of directions, and intersects, compares and prints such subspaces. An inequation yields
 * this form directly, while added directions or a new base clear flags that tell whether the
 * directions are known to be independent and whether the representation is in form one.
 * convertToFormOne restores both properties by solving linear equation systems, and equal depends
 * on it, since in that form the same subspace has the same numbers. evalueIntersection also brings
 * its computed result into that form. The base and the directions are kept at one common length by
 * padding with zeros.
 */
#include "algorithms/nDn/cHyperplane.h"

#include <algorithm>

#include "algorithms/nLinearEquation/cLinearEquation.h"
#include "algorithms/nLinearEquation/crateDiagonalForm.h"
#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nDn {

namespace {

template <class tNumber>
using tEquation = nLinearEquation::cLinearEquation<tNumber>;

// The comparison with 0 is exact, without tolerance, and an empty vector counts as zero.
template <class tNumber>
bool isZeroVector(const std::vector<tNumber>& vec) {
    return std::all_of(vec.begin(), vec.end(), [](const tNumber& v) { return v == 0; });
}

// Whether v is a linear combination of the kept directions.
template <class tNumber>
bool isDependent(const std::vector<tNumber>& v, const std::vector<std::vector<tNumber>>& vecKept,
                 size_t d) {
    const size_t k = vecKept.size();
    // The kept directions are independent, so d of them already span the whole space and no
    // further vector can be independent of them.
    if (k >= d) return true;
    std::vector<tEquation<tNumber>> vecEquations;
    vecEquations.reserve(d);
    for (size_t a = 0; a < d; ++a) {
        // One equation per coordinate, with the k coefficients of the combination as unknowns;
        // entries past the end of a shorter vector count as 0.
        tEquation<tNumber> equation(k, a < v.size() ? v[a] : 0);
        for (size_t j = 0; j < k; ++j)
            equation.vecFactors[j] = a < vecKept[j].size() ? vecKept[j][a] : 0;
        vecEquations.push_back(std::move(equation));
    }
    nLinearEquation::crateDiagonalForm(vecEquations);
    // The k independent directions take up k rows, so the rows after them have no factors left and
    // a constant there is a contradiction. With (1,0,0) and (0,1,0) kept, v = (1,2,3) leaves 3 in
    // the third row and is independent, while (1,2,0) leaves 0 and is dependent.
    for (size_t a = k; a < d; ++a) {
        if (vecEquations[a].constant != 0) return false;
    }
    return true;
}

// The index of the first factor not null; the number of factors for none.
template <class tNumber>
size_t firstFactorNotNull(const tEquation<tNumber>& equation) {
    for (size_t i = 0; i < equation.vecFactors.size(); ++i) {
        if (!isEqualNull(equation.vecFactors[i])) return i;
    }
    return equation.vecFactors.size();
}

// target -= factor * vec, entry by entry; an entry that cancels becomes 0.
template <class tNumber>
void subtractMultiple(std::vector<tNumber>& target, tNumber factor,
                      const std::vector<tNumber>& vec) {
    for (size_t e = 0; e < target.size() && e < vec.size(); ++e) {
        const tNumber amount = factor * vec[e];
        // Without this, a rounding remnant would remain in the entry and isZeroVector, which
        // compares exactly, would take a cancelled direction for a real one.
        if (compareDouble(target[e], amount)) {
            target[e] = 0;
        } else {
            target[e] -= amount;
        }
    }
}

}  // namespace

// The return value is dropped here; whether a proper hyperplane came out can be told from
// iHyperplaneKind.
template <class tNumber>
cHyperplane<tNumber>::cHyperplane(const nLinearInequation::cInequation<tNumber>& inequation,
                                  unsigned int numberOfCoordinates) {
    createHyperplaneFromInequiation(inequation, numberOfCoordinates);
}

// Describes the border of the inequation, where factors * x equals the constant. For factors (3,4)
// and constant 25 the direction is (1,-0.75) and the base is (3,4). Returns false when no factor
// among the coordinates differs from 0.
template <class tNumber>
bool cHyperplane<tNumber>::createHyperplaneFromInequiation(
    const nLinearInequation::cInequation<tNumber>& inequation, unsigned int numberOfCoordinates) {
    const size_t n = numberOfCoordinates;
    vecBase.assign(n, 0);
    vecDirections.clear();
    iHyperplaneKind = PROPER;
    bDirectionsIndependent = true;
    bFormOne = true;
    const std::vector<tNumber>& vecFactors = inequation.vecFactors;
    const size_t s = std::min(n, vecFactors.size());
    size_t p = s;
    // The last factor that is not 0 is chosen on purpose: each direction then starts with its own
    // 1 in a column where the others have 0. The list is thus already reduced, which is what
    // allows bFormOne to be set without a conversion. The index runs one ahead so that the
    // unsigned counter can stop at 0.
    for (size_t i = s; i > 0; --i) {
        if (vecFactors[i - 1] != 0) {
            p = i - 1;
            break;
        }
    }
    if (p == s) {
        // Factors beyond the coordinates are ignored here too: the constant
        // alone decides.
        const bool bTrue = isEqualNull(inequation.constant) || inequation.constant <= 0;
        // With all factors 0 the inequation reads 0 >= constant: a constant of -2 holds everywhere
        // and gives ALL_SPACE, a constant of 2 holds nowhere and gives NO_HYPERPLANE.
        iHyperplaneKind = bTrue ? ALL_SPACE : NO_HYPERPLANE;
        vecBase.clear();
        return false;
    }
    vecDirections.reserve(n - 1);
    for (size_t i = 0; i < n; ++i) {
        if (i == p) continue;
        std::vector<tNumber> direction(n, 0);
        direction[i] = 1;
        // Moving by 1 along i changes the sum by factor i, and this entry at p takes the change
        // back, so the direction stays within the hyperplane. Coordinates without a factor need no
        // such correction.
        if (i < s) direction[p] = -vecFactors[i] / vecFactors[p];
        vecDirections.push_back(std::move(direction));
    }
    tNumber q = 0;
    for (size_t i = 0; i < s; ++i) q += vecFactors[i] * vecFactors[i];
    // The base is the multiple of the factor vector that fulfils the equation, hence the
    // hyperplane's point nearest the origin and orthogonal to all directions, as form one
    // requires.
    const tNumber scale = inequation.constant / q;
    for (size_t j = 0; j < s; ++j) vecBase[j] = vecFactors[j] * scale;
    return true;
}

// Appends the direction without testing it against the others, so both flags are cleared and the
// test is left to makeDirectionsIndependent. Returns false for an empty or zero vector, though
// NO_HYPERPLANE has turned into PROPER by then.
template <class tNumber>
bool cHyperplane<tNumber>::addDirection(const std::vector<tNumber>& vecDirection) {
    if (iHyperplaneKind == NO_HYPERPLANE) iHyperplaneKind = PROPER;
    if (vecDirection.empty() || isZeroVector(vecDirection)) return false;
    bDirectionsIndependent = false;
    bFormOne = false;
    // A longer direction raises the dimension of the whole object; base and older directions must
    // grow with it, because later loops index all of them up to the size of the base.
    if (vecDirection.size() > vecBase.size()) {
        vecBase.resize(vecDirection.size(), 0);
        for (std::vector<tNumber>& direction : vecDirections) direction.resize(vecBase.size(), 0);
    }
    vecDirections.push_back(vecDirection);
    vecDirections.back().resize(vecBase.size(), 0);
    return true;
}

template <class tNumber>
unsigned int cHyperplane<tNumber>::addDirections(
    std::vector<std::vector<tNumber>> vecNewDirections) {
    if (vecNewDirections.empty()) return 0;
    if (iHyperplaneKind == NO_HYPERPLANE) iHyperplaneKind = PROPER;
    vecNewDirections.erase(
        std::remove_if(vecNewDirections.begin(), vecNewDirections.end(),
                       [](const std::vector<tNumber>& v) { return v.empty() || isZeroVector(v); }),
        vecNewDirections.end());
    if (vecNewDirections.empty()) return 0;
    // The common length is settled before anything is appended, so that old and new directions are
    // each resized only to the final dimension.
    size_t longest = 0;
    for (const std::vector<tNumber>& v : vecNewDirections) longest = std::max(longest, v.size());
    if (longest > vecBase.size()) {
        vecBase.resize(longest, 0);
        for (std::vector<tNumber>& direction : vecDirections) direction.resize(longest, 0);
    }
    bDirectionsIndependent = false;
    bFormOne = false;
    for (std::vector<tNumber>& v : vecNewDirections) {
        v.resize(vecBase.size(), 0);
        vecDirections.push_back(std::move(v));
    }
    // Moving the entries out leaves the length of the outer vector unchanged, so this is still the
    // number of directions added, without the zero vectors removed above.
    return static_cast<unsigned int>(vecNewDirections.size());
}

// The dimension never shrinks here: a shorter base is padded to the old size, a longer one pads
// the directions. Independence is unaffected, but the new base need not be orthogonal to the
// directions, so only bFormOne is cleared.
template <class tNumber>
void cHyperplane<tNumber>::setBase(const std::vector<tNumber>& vecNewBase) {
    if (iHyperplaneKind == NO_HYPERPLANE) iHyperplaneKind = PROPER;
    const size_t oldSize = vecBase.size();
    vecBase = vecNewBase;
    if (vecBase.size() < oldSize) {
        vecBase.resize(oldSize, 0);
    } else {
        for (std::vector<tNumber>& direction : vecDirections) direction.resize(vecBase.size(), 0);
    }
    bFormOne = false;
}

// The flags are left alone, since appended zeros change neither the independence of the directions
// nor their orthogonality to the base. evalueIntersection uses it only to grow to the larger
// dimension.
template <class tNumber>
unsigned int cHyperplane<tNumber>::setNumberOfDimensions(unsigned int numberOfDimensions) {
    vecBase.resize(numberOfDimensions, 0);
    for (std::vector<tNumber>& direction : vecDirections) direction.resize(numberOfDimensions, 0);
    return static_cast<unsigned int>(vecBase.size());
}

// Goes through the directions in order and keeps each one that the kept ones cannot express, so
// the earlier of two dependent directions stays: of (1,0), (2,0), (0,1) the first and third
// remain.
template <class tNumber>
void cHyperplane<tNumber>::makeDirectionsIndependent() {
    if (bDirectionsIndependent || vecDirections.empty()) return;
    const size_t d = vecDirections.front().size();
    std::vector<std::vector<tNumber>> vecKept;
    for (std::vector<tNumber>& direction : vecDirections) {
        if (isZeroVector(direction)) continue;
        if (!vecKept.empty() && isDependent(direction, vecKept, d)) continue;
        vecKept.push_back(std::move(direction));
    }
    vecDirections = std::move(vecKept);
    bDirectionsIndependent = true;
}

// Replaces directions and base by a representation that depends on the subspace alone: reduced
// directions and the base point orthogonal to them. Base (5,1) with direction (2,0) becomes base
// (0,1) with direction (1,0).
template <class tNumber>
void cHyperplane<tNumber>::convertToFormOne() {
    if (bFormOne) return;
    // Has to come first: a dependent direction would become a zero row in the reduction, and the
    // system for the base would no longer have a single solution.
    makeDirectionsIndependent();
    const size_t b = vecDirections.size();
    const size_t c = vecBase.size();
    if (b == 0) {
        bFormOne = true;
        return;
    }
    // The directions serve as the rows of a system with constants 0; row operations change the
    // vectors but not the space they span.
    std::vector<tEquation<tNumber>> vecNormal;
    vecNormal.reserve(b);
    for (const std::vector<tNumber>& direction : vecDirections) {
        tEquation<tNumber> equation(c, 0);
        equation.vecFactors = direction;
        equation.vecFactors.resize(c, 0);
        vecNormal.push_back(std::move(equation));
    }
    nLinearEquation::crateDiagonalForm(vecNormal);
    for (size_t i = 0; i < b; ++i) vecDirections[i] = vecNormal[i].vecFactors;
    // The point y of the hyperplane orthogonal to every direction.
    std::vector<tEquation<tNumber>> vecSystem;
    // Unknowns are the c coordinates of y, then b multipliers. The first b rows demand direction *
    // y = 0, the next c rows demand y + sum of multiplier * direction = base, which makes b + c
    // equations for as many unknowns.
    vecSystem.reserve(b + c);
    for (size_t i = 0; i < b; ++i) {
        tEquation<tNumber> equation(c + b, 0);
        for (size_t m = 0; m < c; ++m) equation.vecFactors[m] = vecDirections[i][m];
        vecSystem.push_back(std::move(equation));
    }
    for (size_t m = 0; m < c; ++m) {
        tEquation<tNumber> equation(c + b, vecBase[m]);
        equation.vecFactors[m] = 1;
        for (size_t i = 0; i < b; ++i) equation.vecFactors[c + i] = vecDirections[i][m];
        vecSystem.push_back(std::move(equation));
    }
    nLinearEquation::crateDiagonalForm(vecSystem);
    // The solved rows follow the order of the unknowns, so the first c constants are y; the
    // multipliers behind them are not needed.
    for (size_t m = 0; m < c; ++m) vecBase[m] = vecSystem[m].constant;
    bFormOne = true;
}

// A result of 0 can mean a single point as well as ALL_SPACE or NO_HYPERPLANE, so the kind has to
// be checked separately. Dependent directions not yet removed are counted too.
template <class tNumber>
unsigned int cHyperplane<tNumber>::getNumberOfDirections() const {
    return iHyperplaneKind == PROPER ? static_cast<unsigned int>(vecDirections.size()) : 0;
}

template <class tNumber>
std::vector<tNumber> cHyperplane<tNumber>::getBase() const {
    return iHyperplaneKind == PROPER ? vecBase : std::vector<tNumber>();
}

template <class tNumber>
bool cHyperplane<tNumber>::equal(const cHyperplane& other) const {
    if (iHyperplaneKind != other.iHyperplaneKind) return false;
    if (iHyperplaneKind != PROPER) return true;
    if (vecBase.size() != other.vecBase.size()) return false;
    // Differing counts prove a difference only when both lists are independent; otherwise the
    // longer list may just hold redundant directions.
    if (bDirectionsIndependent && other.bDirectionsIndependent &&
        vecDirections.size() != other.vecDirections.size()) {
        return false;
    }
    // The conversion works on copies, as both operands are const; an operand already in form one
    // is compared in place.
    cHyperplane mineConverted;
    cHyperplane otherConverted;
    const cHyperplane* pMine = this;
    const cHyperplane* pOther = &other;
    if (!bFormOne) {
        mineConverted = *this;
        mineConverted.convertToFormOne();
        pMine = &mineConverted;
    }
    if (!other.bFormOne) {
        otherConverted = other;
        otherConverted.convertToFormOne();
        pOther = &otherConverted;
    }
    return compareVectorDouble(pMine->vecBase, pOther->vecBase) &&
           compareVectorVectorDouble(pMine->vecDirections, pOther->vecDirections);
}

// The result is a new object that the caller must delete, or null when two proper hyperplanes have
// no common point.
template <class tNumber>
cHyperplane<tNumber>* cHyperplane<tNumber>::evalueIntersection(const cHyperplane& other) const {
    if (iHyperplaneKind == NO_HYPERPLANE) return nullptr;
    if (iHyperplaneKind == ALL_SPACE) return new cHyperplane(other);
    if (other.iHyperplaneKind == NO_HYPERPLANE) return nullptr;
    if (other.iHyperplaneKind == ALL_SPACE) return new cHyperplane(*this);
    if (getNumberOfDirections() == 0 && other.getNumberOfDirections() == 0) {
        if (vecBase == other.vecBase) return new cHyperplane(*this);
        return nullptr;
    }
    // The result is built in M, the operand with no more directions than L; on a tie M is this
    // object. L only supplies equations.
    const bool bOtherIsL = other.getNumberOfDirections() >= getNumberOfDirections();
    cHyperplane l(bOtherIsL ? other : *this);
    cHyperplane* pM = new cHyperplane(bOtherIsL ? *this : other);
    l.makeDirectionsIndependent();
    pM->makeDirectionsIndependent();
    const unsigned int t =
        static_cast<unsigned int>(std::max(l.vecBase.size(), pM->vecBase.size()));
    l.setNumberOfDimensions(t);
    pM->setNumberOfDimensions(t);
    const size_t a = l.vecDirections.size();
    const size_t b = pM->vecDirections.size();
    const size_t u = a + b;
    // L.base + sum s_j l_j = M.base + sum t_i m_i, unknowns s then t.
    std::vector<tEquation<tNumber>> vecEquations;
    vecEquations.reserve(t);
    for (size_t k = 0; k < t; ++k) {
        // Nearly equal coordinates give exactly 0, so that rounding in the bases does not make a
        // solvable system look contradictory.
        const tNumber difference =
            compareDouble(l.vecBase[k], pM->vecBase[k]) ? 0 : l.vecBase[k] - pM->vecBase[k];
        tEquation<tNumber> equation(u, difference);
        for (size_t j = 0; j < a; ++j) equation.vecFactors[j] = -l.vecDirections[j][k];
        for (size_t i = 0; i < b; ++i) equation.vecFactors[a + i] = pM->vecDirections[i][k];
        vecEquations.push_back(std::move(equation));
    }
    nLinearEquation::crateDiagonalForm(vecEquations);
    for (const tEquation<tNumber>& equation : vecEquations) {
        if (!equation.isSolvebel()) {  // parallel and apart
            delete pM;
            return nullptr;
        }
    }
    // A row whose pivot is an unknown t_p of M fixes t_p by the free
    // unknowns of M; every pivot is substituted into the base and into every
    // free direction, and exactly the pivot directions are dropped.
    std::vector<bool> vecIsPivot(b, false);
    std::vector<const tEquation<tNumber>*> vecPivotRows;
    std::vector<size_t> vecPivotOf;
    for (const tEquation<tNumber>& equation : vecEquations) {
        const size_t f = firstFactorNotNull(equation);
        // The unknowns of L occupy the first a columns, so a row starting there merely fixes an s
        // and says nothing about M. A row starting at a or later contains unknowns of M alone and
        // restricts them; f equal to u is a row without factors.
        if (f < a || f >= u) continue;
        vecIsPivot[f - a] = true;
        vecPivotRows.push_back(&equation);
        vecPivotOf.push_back(f - a);
    }
    // The pivot directions are needed unchanged for the free directions and again for the base, so
    // both loops read from this copy.
    const std::vector<std::vector<tNumber>> vecOld = pM->vecDirections;
    std::vector<std::vector<tNumber>> vecFree;
    for (size_t i = 0; i < b; ++i) {
        if (vecIsPivot[i]) continue;
        std::vector<tNumber> direction = vecOld[i];
        for (size_t r = 0; r < vecPivotRows.size(); ++r) {
            // The row reads t_p + factor * t_i = constant, so each step along free direction i
            // moves t_p by -factor. With L the plane z = 0 and M's directions (1,0,1) and (0,1,1),
            // the row is t_0 + t_1 = 0, and the free direction becomes (0,1,1) - (1,0,1) =
            // (-1,1,0).
            const tNumber factor = vecPivotRows[r]->vecFactors[a + i];
            if (factor != 0) subtractMultiple(direction, factor, vecOld[vecPivotOf[r]]);
        }
        vecFree.push_back(std::move(direction));
    }
    for (size_t r = 0; r < vecPivotRows.size(); ++r) {
        const std::vector<tNumber>& pivotDirection = vecOld[vecPivotOf[r]];
        for (size_t e = 0; e < t; ++e) {
            // The constant is the pivot's value when all free unknowns are 0. For M with base
            // (2,3) and direction (1,1) against the x axis, t = -3 moves the base to (-1,0).
            addToFirst(pM->vecBase[e], vecPivotRows[r]->constant * pivotDirection[e]);
        }
    }
    pM->vecDirections = std::move(vecFree);
    pM->bDirectionsIndependent = false;
    // Must be cleared before the call, as convertToFormOne returns at once while the flag is set.
    pM->bFormOne = false;
    pM->convertToFormOne();
    return pM;
}

// Writes one line per coordinate with x_j as the free parameters; base (3,4) with direction
// (1,-0.75) gives "y_1 = 4 + -0.75 * x_0" as its second line.
template <class tNumber>
void cHyperplane<tNumber>::print(std::ostream& stream) const {
    if (iHyperplaneKind == ALL_SPACE) {
        stream << "all space" << std::endl;
        return;
    }
    if (iHyperplaneKind == NO_HYPERPLANE) {
        stream << "no hyperplane" << std::endl;
        return;
    }
    if (vecBase.empty()) {
        stream << "0 dimensions" << std::endl;
        return;
    }
    for (size_t i = 0; i < vecBase.size(); ++i) {
        stream << "y_" << i << " = " << vecBase[i];
        for (size_t j = 0; j < vecDirections.size(); ++j) {
            stream << " + " << vecDirections[j][i] << " * x_" << j;
        }
        stream << std::endl;
    }
}

// Compares position by position, so the same directions in another order count as different; equal
// therefore passes only lists in form one.
template <class tNumber>
bool cHyperplane<tNumber>::compareVectorVectorDouble(
    const std::vector<std::vector<tNumber>>& a, const std::vector<std::vector<tNumber>>& b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!compareVectorDouble(a[i], b[i])) return false;
    }
    return true;
}

// The member bodies are defined in this source file, so code elsewhere can link only against the
// instantiation made here; another number type needs its own line.
template class cHyperplane<double>;

}  // namespace nDn
}  // namespace algorithms
}  // namespace qel
