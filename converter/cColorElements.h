// The elements of one size bucket of the reduced conversion with their
// colours, read colour by colour in colour order, each colour's elements in
// the order they came. A photo's single points have nearly a colour each: a
// tree entry and a list per colour would take them more than 100 bytes
// each, so the pairs lie in one sequence, sorted when first read after a
// change.
#ifndef QEL_CONVERTER_CCOLORELEMENTS_H
#define QEL_CONVERTER_CCOLORELEMENTS_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "values/cVectorProperty.h"

namespace qel {
class cQelElement;
}

namespace nConvertToQel {
namespace nConvertReduced {

class cColorElements {
public:
    using tElements = std::vector<qel::cQelElement*>;

    void add(const qel::cVectorProperty& color, qel::cQelElement* pElement);
    // The number of elements.
    std::size_t size() const { return deqEntries.size(); }
    bool empty() const { return deqEntries.empty(); }
    // Empties the bucket and gives its memory back.
    void clear();

    // Calls visit(colour, elements) for every colour in colour order.
    template <class tVisit>
    void forEachColor(tVisit visit) const {
        sort();
        tElements vecElements;
        for (std::size_t uiFirst = 0; uiFirst < deqEntries.size();) {
            const qel::cVectorProperty& color = deqEntries[uiFirst].color;
            vecElements.clear();
            std::size_t uiEnd = uiFirst;
            for (; uiEnd < deqEntries.size() && !(color < deqEntries[uiEnd].color); ++uiEnd) {
                vecElements.push_back(deqEntries[uiEnd].pElement);
            }
            visit(color, vecElements);
            uiFirst = uiEnd;
        }
    }

private:
    struct cEntry {
        qel::cVectorProperty color;
        qel::cQelElement* pElement;
        // The place among the additions, which keeps the order of a colour.
        std::uint32_t uiArrival;
    };

    // In colour order, then as added; in place, without a buffer of the
    // entries' size.
    void sort() const;

    // In blocks, so that growing copies nothing and holds no second room.
    mutable std::deque<cEntry> deqEntries;
    mutable bool bSorted = true;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
