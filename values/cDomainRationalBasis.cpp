/*
 * Represents numbers as mantissa * 2^exponent, with both parts limited to the unscaled ranges of
 * two owned integer domains. Rounding and storing go through one decomposition, which turns a
 * double into a pair that fits those ranges; restoring reads the pair in the same order and
 * recombines it. The decomposition settles values at the bounds first, then tries the exact pair,
 * and finally searches along shifted pairs. The helpers keep the shifts from overflowing, and
 * clamping into the sub-domains closes the search.
 */
#include "values/cDomainRationalBasis.h"

#include <climits>
#include <cmath>

#include "values/cReadBits.h"
#include "values/qelDatatyps.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// |v| as unsigned, exact also for the most negative value.
unsigned long long magnitude(long long lValue) {
    // The negation is done in unsigned arithmetic, where wrapping is defined: LLONG_MIN gives
    // 2^63, while negating it as long long would overflow.
    return lValue < 0 ? 0ULL - static_cast<unsigned long long>(lValue)
                      : static_cast<unsigned long long>(lValue);
}

// a - b, saturating at the bounds of long long.
long long saturatedDifference(long long a, long long b) {
    // The test is rearranged so that it cannot overflow itself: LLONG_MIN plus a positive b stays
    // in range, as does LLONG_MAX plus a negative b below.
    if (b > 0 && a < LLONG_MIN + b) return LLONG_MIN;
    if (b < 0 && a > LLONG_MAX + b) return LLONG_MAX;
    return a - b;
}

// The unscaled ranges of the two sub-domains.
struct cRanges {
    long long mMin, mMax, eMin, eMax;
};

// Collects candidate pairs, each rounded into the sub-domains, and keeps the
// nearest; a tie keeps the earlier one.
class cBestPair {
public:
    // The starting pair is taken as it is, without rounding, and its error is the one to beat. The
    // two domains are held by reference and must outlive this object.
    cBestPair(double dValue, const cDomainIntegerBasis& mantissa,
              const cDomainIntegerBasis& exponent, long long lMantissa, long long lExponent)
        : dValue(dValue),
          mantissa(mantissa),
          exponent(exponent),
          lMantissa(lMantissa),
          lExponent(lExponent),
          dError(errorOf(lMantissa, lExponent)) {}

    void consider(long long lM, long long lE) {
        // The error is measured on the rounded pair, so a candidate competes with the value it
        // would have in the domain and not with the one it was meant to have.
        const long long lRoundedM = mantissa.roundUnscaled(lM);
        const long long lRoundedE = exponent.roundUnscaled(lE);
        const double dNewError = errorOf(lRoundedM, lRoundedE);
        if (dNewError < dError) {
            lMantissa = lRoundedM;
            lExponent = lRoundedE;
            dError = dNewError;
        }
    }
    long long getMantissa() const { return lMantissa; }
    long long getExponent() const { return lExponent; }

private:
    double errorOf(long long lM, long long lE) const {
        return std::fabs(dValue - scaleByPowerOfTwo(lM, lE));
    }

    double dValue;
    const cDomainIntegerBasis& mantissa;
    const cDomainIntegerBasis& exponent;
    long long lMantissa;
    long long lExponent;
    // Declared last because its initialiser calls errorOf, which reads dValue.
    double dError;
};

// Coarser pairs: halve the mantissa (toward zero) and raise the exponent.
// Halving reaches 0 within 64 steps.
void considerCoarser(long long m, long long e, const cRanges& ranges, cBestPair& best) {
    // With mantissas from 0 and eMax 5, the pair (12, 0) leads to (6, 1), (3, 2) and (1, 3). The
    // first two still mean 12, the last means 8, because halving 3 drops a bit.
    for (long long lHalf = m / 2; lHalf != 0 && e < ranges.eMax; lHalf = m / 2) {
        const bool bBeyond = (m < 0)
                                 ? magnitude(lHalf) > magnitude(ranges.mMax)
                                 : (ranges.mMin < 0 || magnitude(lHalf) > magnitude(ranges.mMin));
        if (!bBeyond) return;
        m = lHalf;
        ++e;
        best.consider(m, e);
    }
}

// Whether twice the mantissa stays strictly below the bound in magnitude;
// then doubling cannot overflow.
bool doubleFits(long long m, const cRanges& ranges) {
    // A mantissa of 0 or more cannot grow towards a maximum that is not positive, and the
    // magnitude of such a maximum would be a misleading bound.
    if (m >= 0 && ranges.mMax <= 0) return false;
    const unsigned long long ulBound = magnitude(m < 0 ? ranges.mMin : ranges.mMax);
    const unsigned long long ulM = magnitude(m);
    // This is 2 * ulM < ulBound without forming the double; the first test keeps the subtraction
    // from wrapping. With bound 255, 127 passes since 127 < 128, and 128 fails since 128 > 127.
    return ulM < ulBound && ulM < ulBound - ulM;
}

// Finer pairs: double the mantissa and lower the exponent. 0 has no finer
// form; any other mantissa reaches the bound within 64 steps.
void considerFiner(long long m, long long e, const cRanges& ranges, cBestPair& best) {
    // Doubling the mantissa while lowering the exponent keeps the value, so a candidate differs
    // from the current pair in value through the rounding in consider alone.
    while (m != 0 && e > ranges.eMin && doubleFits(m, ranges)) {
        m *= 2;
        --e;
        best.consider(m, e);
    }
}

// Moves the mantissa into its range by powers of two, the exponent the other
// way. Doubling stops before it would overflow; the caller's clamping then
// takes over.
void bringIntoRange(long long& m, long long& e, const cRanges& ranges) {
    // A shift can help when the mantissa and the bound it misses have the same sign; otherwise no
    // power of two leads into the range and the pair is left as it is. With maximum 255, (1000, 0)
    // becomes (500, 1) and then (250, 2).
    if (m > ranges.mMax) {
        if (m < 0 && ranges.mMax < 0) {
            // Doubling a negative number moves it down, towards a negative maximum. The test
            // against LLONG_MIN / 2 comes before each doubling, so the product still fits.
            for (; m > ranges.mMax && m >= LLONG_MIN / 2 && e > LLONG_MIN; --e) m *= 2;
        } else if (m > 0 && ranges.mMax > 0) {
            for (; m > ranges.mMax && e < LLONG_MAX; ++e) m >>= 1;
        }
    } else if (m < ranges.mMin) {
        if (m < 0 && ranges.mMin < 0) {
            // Division truncates toward zero, as the shift above does for positive numbers: -3 / 2
            // is -1, whereas an arithmetic shift would give -2.
            for (; m < ranges.mMin && e < LLONG_MAX; ++e) m /= 2;
        } else if (m > 0 && ranges.mMin > 0) {
            for (; m < ranges.mMin && m <= LLONG_MAX / 2 && e > LLONG_MIN; --e) m *= 2;
        }
    }
}

}  // namespace

cDomainRationalBasis::cDomainRationalBasis(const cDomainIntegerBasis& mantissa,
                                           const cDomainIntegerBasis& exponent)
    : pMantissa(static_cast<cDomainIntegerBasis*>(mantissa.clone())),
      pExponent(static_cast<cDomainIntegerBasis*>(exponent.clone())) {}

// Clones both sub-domains, since each object deletes its own; a missing one stays missing.
cDomainRationalBasis::cDomainRationalBasis(const cDomainRationalBasis& domain)
    : cDomainSingle(domain),
      pMantissa(domain.pMantissa ? static_cast<cDomainIntegerBasis*>(domain.pMantissa->clone())
                                 : nullptr),
      pExponent(domain.pExponent ? static_cast<cDomainIntegerBasis*>(domain.pExponent->clone())
                                 : nullptr) {}

cDomainRationalBasis::~cDomainRationalBasis() {
    delete pMantissa;
    delete pExponent;
}

bool cDomainRationalBasis::operator==(const cDomain& domain) const {
    if (!cDomain::operator==(domain)) return false;
    const auto* pOther = dynamic_cast<const cDomainRationalBasis*>(&domain);
    if (pOther == nullptr) return false;
    // Dereferences when both are present; otherwise the pointers themselves decide, so two missing
    // domains are equal and a single missing one differs.
    auto equalOrBothMissing = [](const cDomainIntegerBasis* a, const cDomainIntegerBasis* b) {
        return (a == nullptr || b == nullptr) ? a == b : *a == *b;
    };
    return equalOrBothMissing(pMantissa, pOther->pMantissa) &&
           equalOrBothMissing(pExponent, pOther->pExponent);
}

bool cDomainRationalBasis::isElement(double dValue) const {
    // NaN is not an element, because no result of rounding compares equal to it.
    return round(dValue) == dValue;
}

bool cDomainRationalBasis::isInBoundaries(double dValue) const {
    return getMinimum() <= dValue && dValue <= getMaximum();
}

double cDomainRationalBasis::round(double dValue) const {
    long long lMantissa = 0;
    long long lExponent = 0;
    decomposeDoubleQel(dValue, lMantissa, lExponent);
    return scaleByPowerOfTwo(lMantissa, lExponent);
}

double cDomainRationalBasis::getMaximum() const {
    if (pMantissa == nullptr || pExponent == nullptr) return 0;
    // A negative mantissa is largest when it lies closest to zero, hence the smallest exponent.
    // For mantissas -4 to -1 and exponents 0 to 3 the maximum is -1 * 2^0 = -1.
    const long long lMantissa = pMantissa->getMaximumUnscaled();
    return scaleByPowerOfTwo(lMantissa, lMantissa < 0 ? pExponent->getMinimumUnscaled()
                                                      : pExponent->getMaximumUnscaled());
}

double cDomainRationalBasis::getMinimum() const {
    if (pMantissa == nullptr || pExponent == nullptr) return 0;
    // The mirror case: with mantissas -4 to -1 and exponents 0 to 3 the minimum is -4 * 2^3 = -32.
    const long long lMantissa = pMantissa->getMinimumUnscaled();
    return scaleByPowerOfTwo(lMantissa, lMantissa < 0 ? pExponent->getMaximumUnscaled()
                                                      : pExponent->getMinimumUnscaled());
}

double cDomainRationalBasis::getNull() const {
    // This need not be 0: with mantissas 1 to 255 and exponents 0 to 7 it is 1 * 2^0 = 1.
    return round(0);
}

unsigned int cDomainRationalBasis::getCompressedSizeForValue() const {
    if (pMantissa == nullptr || pExponent == nullptr) return 0;
    return pMantissa->getCompressedSizeForValue() + pExponent->getCompressedSizeForValue();
}

bool cDomainRationalBasis::storeValue(double dValue, std::ostream& stream, char& cRestBits,
                                      unsigned char& uiRestBitPosition) const {
    if (pMantissa == nullptr || pExponent == nullptr) return false;
    long long lMantissa = 0;
    long long lExponent = 0;
    decomposeDoubleQel(dValue, lMantissa, lExponent);
    // The mantissa goes first, which is the order restoreValue relies on. If the exponent then
    // fails, the mantissa has already been written.
    return pMantissa->storeUnscaledValue(lMantissa, stream, cRestBits, uiRestBitPosition) &&
           pExponent->storeUnscaledValue(lExponent, stream, cRestBits, uiRestBitPosition);
}

double cDomainRationalBasis::restoreValue(cReadBits& iBitStream, int& outStatus) const {
    if (pMantissa == nullptr || pExponent == nullptr) return 0;
    // A separate status, so that a negative one already in outStatus is not mistaken for a failure
    // of this read.
    int iStatus = 0;
    // A corrupt field may lie beyond the bounds of a sub-domain: clamp it.
    const long long lMantissa =
        pMantissa->roundUnscaled(pMantissa->restoreIntegerValue(iBitStream, iStatus));
    // After a failed mantissa the exponent is not read.
    if (iStatus < 0) {
        mergeStatus(outStatus, iStatus);
        return 0;
    }
    const long long lExponent =
        pExponent->roundUnscaled(pExponent->restoreIntegerValue(iBitStream, iStatus));
    mergeStatus(outStatus, iStatus);
    if (iStatus < 0) return 0;
    return scaleByPowerOfTwo(lMantissa, lExponent);
}

void cDomainRationalBasis::decomposeDoubleQel(double dValue, long long& lMantissa,
                                              long long& lExponent) const {
    if (pMantissa == nullptr || pExponent == nullptr) {
        lMantissa = 0;
        lExponent = 1;
        return;
    }
    const cDomainIntegerBasis& mantissa = *pMantissa;
    const cDomainIntegerBasis& exponent = *pExponent;
    const cRanges ranges{mantissa.getMinimumUnscaled(), mantissa.getMaximumUnscaled(),
                         exponent.getMinimumUnscaled(), exponent.getMaximumUnscaled()};
    // NaN fails every comparison and would slip past both bounds below, so it is treated as 0.
    if (std::isnan(dValue)) dValue = 0;

    // Takes everything at or below the minimum, minus infinity included. The exponent is chosen as
    // in getMinimum, so the pair stands for that very bound.
    if (dValue <= getMinimum()) {
        lMantissa = ranges.mMin;
        lExponent = (ranges.mMin < 0) ? ranges.eMax : ranges.eMin;
        return;
    }
    if (dValue >= getMaximum()) {
        lMantissa = ranges.mMax;
        lExponent = (ranges.mMax < 0) ? ranges.eMin : ranges.eMax;
        return;
    }

    // The exact decomposition, its exponent clamped into the exponent range.
    long long m = 0;
    long long e = 0;
    qel::decomposeDoubleQel(dValue, &m, &e, nullptr, nullptr);
    // A pair inside both ranges is the value itself: no other pair comes nearer.
    if (ranges.mMin <= m && m <= ranges.mMax && ranges.eMin <= e && e <= ranges.eMax) {
        lMantissa = m;
        lExponent = e;
        return;
    }
    // Moves the excess of the exponent into the mantissa. If the exact pair is (3, 4) and the
    // exponent ends at 2, the difference 2 turns the mantissa into 12, and (12, 2) is still 48.
    // The difference saturates, as does the conversion back to an integer.
    if (e < ranges.eMin || e > ranges.eMax) {
        const long long lClamped = exponent.roundUnscaled(e);
        m = mantissa.roundUnscaled(
            toLongLongSaturated(scaleByPowerOfTwo(m, saturatedDifference(e, lClamped))));
        e = lClamped;
    }
    // If just the mantissa is out of range, the exact pair starts with error 0 and no candidate
    // can beat it; bringIntoRange then does the work. The search matters after the exponent has
    // been clamped.
    cBestPair best(dValue, mantissa, exponent, m, e);
    considerCoarser(m, e, ranges, best);
    considerFiner(m, e, ranges, best);

    m = best.getMantissa();
    e = best.getExponent();
    bringIntoRange(m, e, ranges);
    // bringIntoRange may stop early, or push the exponent past its range, so both parts are
    // clamped once more.
    lMantissa = mantissa.roundUnscaled(m);
    lExponent = exponent.roundUnscaled(e);
}

// The object keeps ownership, and the result can be null.
const cDomainIntegerBasis* cDomainRationalBasis::getMantissaDomain() const {
    return pMantissa;
}

const cDomainIntegerBasis* cDomainRationalBasis::getExponentDomain() const {
    return pExponent;
}

}  // namespace qel
