// Colour distances of the reduced conversion: the sum of the absolute
// differences of the entries, rounded half away from zero.
#ifndef QEL_CONVERTER_NREDUCEDCOLORS_H
#define QEL_CONVERTER_NREDUCEDCOLORS_H

namespace qel {
class cVectorProperty;
}

namespace nConvertToQel {
namespace nConvertReduced {

unsigned long long roundedDistance(const qel::cVectorProperty& first,
                                   const qel::cVectorProperty& second);
// A summed distance rounded so; not a number and beyond every limit give the
// largest.
unsigned long long roundedDistanceOf(double dDistance);

// Whether the rounded distance of the two colours is at most the limit.
bool isWithin(const qel::cVectorProperty& first, const qel::cVectorProperty& second,
              unsigned long long ulLimit);

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
