// Colours of a few whole entries as one number: each entry offset into a
// field of 21 bits, the first entry highest, so that the keys order the
// colours as they compare, entry by entry.
#ifndef QEL_CONVERTER_NWHOLECOLORKEYS_H
#define QEL_CONVERTER_NWHOLECOLORKEYS_H

#include <cmath>
#include <cstdint>

namespace nConvertToQel {
namespace nConvertReduced {

constexpr unsigned int uiWholeKeyFieldBits = 21;
// The offset of an entry in its field: entries lie strictly within it.
constexpr long long lWholeKeyOffset = 1LL << (uiWholeKeyFieldBits - 1);

// Appends the entry to the key as its last field; false, and the key
// unusable, when the entry is not whole or too large for a field.
inline bool appendWholeKeyField(double dEntry, std::uint64_t& ioKey) {
    if (!(std::fabs(dEntry) < static_cast<double>(lWholeKeyOffset)) ||
        dEntry != std::floor(dEntry)) {
        return false;
    }
    ioKey = (ioKey << uiWholeKeyFieldBits) |
            static_cast<std::uint64_t>(static_cast<long long>(dEntry) + lWholeKeyOffset);
    return true;
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
