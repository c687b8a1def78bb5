#include "converter/nSortNumbers.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace nConvertToQel {

namespace {

// Digits of 11 bits: the counters of a pass stay in the first cache.
constexpr unsigned int uiDigitBits = 11;
constexpr std::size_t uiDigitValues = std::size_t{1} << uiDigitBits;
// Below this many numbers the comparisons are as quick.
constexpr std::size_t uiFewNumbers = 4096;

// Least significant digit first; a digit that all numbers share moves none
// and is passed over. The counts of every digit are made in one reading.
template <class tNumber>
void sortByDigits(std::vector<tNumber>& vecNumbers) {
    if (vecNumbers.size() < uiFewNumbers) {
        std::sort(vecNumbers.begin(), vecNumbers.end());
        return;
    }
    constexpr unsigned int uiBits = sizeof(tNumber) * 8;
    constexpr unsigned int uiDigits = (uiBits + uiDigitBits - 1) / uiDigitBits;
    std::vector<std::array<std::size_t, uiDigitValues>> vecCounts(uiDigits);
    for (auto& counts : vecCounts) counts.fill(0);
    for (const tNumber number : vecNumbers) {
        for (unsigned int d = 0; d < uiDigits; ++d) {
            ++vecCounts[d][(number >> (d * uiDigitBits)) & (uiDigitValues - 1)];
        }
    }
    std::vector<tNumber> vecOther(vecNumbers.size());
    for (unsigned int d = 0; d < uiDigits; ++d) {
        std::array<std::size_t, uiDigitValues>& counts = vecCounts[d];
        if (std::find(counts.begin(), counts.end(), vecNumbers.size()) != counts.end()) continue;
        std::size_t uiPlace = 0;
        for (std::size_t& uiCount : counts) {
            const std::size_t uiThis = uiCount;
            uiCount = uiPlace;
            uiPlace += uiThis;
        }
        const unsigned int uiShift = d * uiDigitBits;
        for (const tNumber number : vecNumbers) {
            vecOther[counts[(number >> uiShift) & (uiDigitValues - 1)]++] = number;
        }
        vecNumbers.swap(vecOther);
    }
}

}  // namespace

void sortNumbers(std::vector<std::uint32_t>& vecNumbers) {
    sortByDigits(vecNumbers);
}

void sortNumbers(std::vector<std::uint64_t>& vecNumbers) {
    sortByDigits(vecNumbers);
}

}  // namespace nConvertToQel
