// Sorting of many unsigned numbers, as a photo's colours and areas give
// them, by their digits rather than by comparisons: linear in their count.
#ifndef QEL_CONVERTER_NSORTNUMBERS_H
#define QEL_CONVERTER_NSORTNUMBERS_H

#include <cstdint>
#include <vector>

namespace nConvertToQel {

// Sorts the numbers ascending, as std::sort does.
void sortNumbers(std::vector<std::uint32_t>& vecNumbers);
void sortNumbers(std::vector<std::uint64_t>& vecNumbers);

}  // namespace nConvertToQel

#endif
