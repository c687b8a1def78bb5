// The positions an area subtree paints, gathered as the builder's test
// counts them: as a position list with a sort interval, no position domain
// and a limit of calls would hold them, but as two numbers each instead of
// a vector with a property list, since test subtrees paint plain points
// at two entries.
#ifndef QEL_ALGORITHMS_ND2_CPAINTEDPOSITIONS_H
#define QEL_ALGORITHMS_ND2_CPAINTEDPOSITIONS_H

#include <cstdint>
#include <list>
#include <vector>

#include "elements/iEvaluePosition.h"

namespace qel {
namespace algorithms {
namespace nD2 {

class cPaintedPositions : public iEvaluePosition {
public:
    // A position: its number of entries and the values of the first two.
    struct structPosition {
        double dX;
        double dY;
        std::uint32_t uiEntries;
    };

    // Every more than ulSortInterval positions since the last sorting they
    // are sorted and equal ones merged; 0 means never. The evaluation stops
    // after more than ulMaxCalls calls (0: no limit).
    cPaintedPositions(unsigned long long ulSortInterval, unsigned long long ulMaxCalls);

    bool evaluePosition(const cVectorPosition& vPosition,
                        const std::list<cVectorProperty>& vProperties) override;
    const std::vector<structPosition>& getPositions() const { return vecPositions; }

private:
    void sortAndMerge();

    unsigned long long ulSortInterval;
    unsigned long long ulPointsSinceSort = 0;
    unsigned long long ulMaxCalls;
    unsigned long long ulCalls = 0;
    std::vector<structPosition> vecPositions;
};

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
