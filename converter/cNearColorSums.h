// Per colour of a list, the sum of the values of the colours within a
// distance limit of it. Colours of up to three whole entries of a modest
// range are summed plane by plane (first entry) over tables of the other
// two, turned so that the near colours of a plane fill a square; other
// colours through the near-colour index.
#ifndef QEL_CONVERTER_CNEARCOLORSUMS_H
#define QEL_CONVERTER_CNEARCOLORSUMS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "values/cVectorProperty.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cNearColorSums {
public:
    // One value per colour; the colours must outlive the object.
    cNearColorSums(const std::vector<const qel::cVectorProperty*>& vecColors,
                   const std::vector<unsigned long long>& vecValues);

    // Per colour, the sum of the values of the colours within the limit of
    // it (rounded distance, the colour itself included); 0 for the colours
    // not wanted.
    std::vector<unsigned long long> sumsNear(unsigned long long ulLimit,
                                             const std::vector<bool>& vecWanted) const;

    // Whether the colours are of whole entries, which the tables sum
    // unless a plane's box is too large; else the index sums them.
    bool hasWholeColors() const { return !vecWhole.empty(); }

private:
    // A colour as three whole numbers (missing entries 0): the plane and the
    // two coordinates of the turned table, u = second + third and
    // v = second - third, in which |d2| + |d3| = max(|du|, |dv|).
    struct cWhole {
        long long plane;
        long long u;
        long long v;
    };

    // The colours of one plane that hold values, as a range of the colours
    // ordered by plane, and the box of their turned coordinates.
    struct cPlane {
        long long plane;
        std::size_t uiFirst;
        std::size_t uiEnd;
        long long uLow;
        long long uHigh;
        long long vLow;
        long long vHigh;
    };

    std::vector<unsigned long long> sumsByIndex(unsigned long long ulLimit,
                                                const std::vector<bool>& vecWanted) const;
    std::vector<unsigned long long> sumsByPlanes(long long lLimit,
                                                 const std::vector<bool>& vecWanted,
                                                 const std::vector<std::size_t>& vecByPlane,
                                                 const std::vector<cPlane>& vecPlanes) const;
    // A plane's sums over the rows and columns of its box that hold
    // colours: per offset of the box (one on) the count of such rows, and
    // columns, up to it, and the sums up to each row and column (counted
    // from 1, a row and a column of 0 before) in rows of uiWidth.
    struct cTable {
        std::vector<std::uint32_t> vecRowCounts;
        std::vector<std::uint32_t> vecColumnCounts;
        std::vector<unsigned long long> vecCells;
        std::size_t uiWidth = 0;
    };
    void makeTable(const cPlane& plane, const std::vector<std::size_t>& vecByPlane,
                   cTable& outTable) const;
    // The colours that hold values ordered by plane, and their planes.
    std::vector<cPlane> planesOf(std::vector<std::size_t>& outByPlane) const;

    const std::vector<const qel::cVectorProperty*>& vecColors;
    const std::vector<unsigned long long>& vecValues;
    // The colours as whole numbers; empty when some colour is not one.
    std::vector<cWhole> vecWhole;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
