// The elements of one size bucket of the reduced conversion with their
// colours, read colour by colour in colour order, each colour's elements in
// the order they came. A photo's single points have nearly a colour each: a
// tree entry and a list per colour would take them more than 100 bytes
// each. So the elements lie in one sequence of 16 bytes an element, sorted
// when first read after a change, and a colour is kept once for the
// elements that come one after the other in it.
#ifndef QEL_CONVERTER_CCOLORELEMENTS_H
#define QEL_CONVERTER_CCOLORELEMENTS_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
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
        visitColors(visit, false);
    }
    // As forEachColor, taking every colour out before its call, so that the
    // bucket gives its memory back while the caller builds; empty after.
    template <class tVisit>
    void takeEachColor(tVisit visit) {
        visitColors(visit, true);
        clear();
    }

private:
    struct cEntry {
        // The place of the colour in vecColors.
        std::uint32_t uiColor;
        // The place among the additions, which keeps the order of a colour.
        std::uint32_t uiArrival;
        qel::cQelElement* pElement;
    };

    // In colour order, then as added, the entries of equal colours sharing
    // the colour place of their first; in place, without a buffer of the
    // entries' size.
    void sort() const;
    // The sort by counting the entries of each rank, when those of every
    // rank lie in the order they came; false, nothing moved, else.
    bool moveByRank(const std::vector<std::uint32_t>& vecRank) const;
    // The places in vecColors in colour order.
    std::vector<std::uint32_t> colorOrder() const;
    // Per place in vecColors the colour's rank in colour order, equal
    // colours alike.
    std::vector<std::uint32_t> colorRanks() const;
    // Per colour a key that orders the colours as they compare, with its
    // place, when the colours share their property type and number of
    // entries, up to three whole numbers of a modest size; false else.
    bool colorKeys(std::vector<std::pair<std::uint64_t, std::uint32_t>>& outKeys) const;
    template <class tVisit>
    void visitColors(tVisit visit, bool bTake) const {
        sort();
        tElements vecElements;
        for (std::size_t uiFirst = 0; uiFirst < deqEntries.size();) {
            const std::uint32_t uiColor = deqEntries[uiFirst].uiColor;
            const qel::cVectorProperty& color = vecColors[uiColor];
            vecElements.clear();
            std::size_t uiEnd = uiFirst;
            for (; uiEnd < deqEntries.size() && deqEntries[uiEnd].uiColor == uiColor; ++uiEnd) {
                vecElements.push_back(deqEntries[uiEnd].pElement);
            }
            if (bTake) {
                // The front blocks go as they empty.
                deqEntries.erase(deqEntries.begin(),
                                 deqEntries.begin() + static_cast<std::ptrdiff_t>(uiEnd));
                uiEnd = 0;
            }
            visit(color, vecElements);
            uiFirst = uiEnd;
        }
    }

    // In blocks, so that growing copies nothing and holds no second room.
    // While sorted, the entries of equal colours lie together and share
    // their colour place.
    mutable std::deque<cEntry> deqEntries;
    std::vector<qel::cVectorProperty> vecColors;
    mutable bool bSorted = true;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
