// The merged nodes of the reduced conversion with the colours chosen for
// them: one entry of colour and node (or single pixel) per node, gathered
// in any order, then grouped by colour ascending, a colour's entries in the
// order they came. A photo has about as many colours as nodes, and most are
// single pixels, so an entry is three words instead of a tree entry and a
// list per colour, and a pixel needs no node.
#ifndef QEL_CONVERTER_CRESULTCOLORS_H
#define QEL_CONVERTER_CRESULTCOLORS_H

#include <cstddef>
#include <deque>
#include <vector>

#include "converter/cAreaNeighbourNode.h"
#include "values/cVectorProperty.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cResultColors {
public:
    using tNode = cAreaNeighbourNode<unsigned int>;
    using tPixel = tNode::tPoint;
    struct cEntry {
        const qel::cVectorProperty* pColor;
        // Null for a single pixel.
        tNode* pNode;
        tPixel pixel;

        std::size_t numberOfPoints() const { return pNode != nullptr ? pNode->points.size() : 1; }
    };
    using const_iterator = std::vector<cEntry>::const_iterator;

    // With the image's list (ascending, each colour once) the listed colours
    // are ordered by their place in it instead of by comparing them.
    explicit cResultColors(const std::vector<qel::cVectorProperty>* pInListed = nullptr)
        : pListed(pInListed) {}
    // The entries may point into the copies: moving keeps them in place,
    // copying would not.
    cResultColors(const cResultColors&) = delete;
    cResultColors& operator=(const cResultColors&) = delete;
    cResultColors(cResultColors&&) = default;
    cResultColors& operator=(cResultColors&&) = default;

    // Room for so many nodes more.
    void reserve(std::size_t uiNodes) { vecEntries.reserve(vecEntries.size() + uiNodes); }
    // Adds the node under a colour that outlives this object (a colour of
    // the image's list).
    void add(const qel::cVectorProperty& listedColor, tNode* pNode) {
        vecEntries.push_back(cEntry{&listedColor, pNode, tPixel()});
    }
    // Adds a single pixel, of a colour that outlives this object, without a node.
    void addPixel(const qel::cVectorProperty& listedColor, const tPixel& pixel) {
        vecEntries.push_back(cEntry{&listedColor, nullptr, pixel});
    }
    // Adds the node under a copy of the colour, kept as long as this object.
    void addCopy(const qel::cVectorProperty& color, tNode* pNode);
    // Groups the entries by colour, ascending, keeping the order of the
    // nodes of a colour; to be called after adding and before reading.
    void group();

    const_iterator begin() const { return vecEntries.begin(); }
    const_iterator end() const { return vecEntries.end(); }
    // The end of the colour whose first entry is itFirst.
    const_iterator colorEnd(const_iterator itFirst) const;
    std::size_t size() const { return vecEntries.size(); }
    bool empty() const { return vecEntries.empty(); }
    std::size_t numberOfColors() const;

    // Keeps the entries for which keep(entry) holds, in their order.
    template <class tKeep>
    void keepIf(tKeep keep) {
        std::size_t uiKept = 0;
        for (const cEntry& entry : vecEntries) {
            if (keep(entry)) vecEntries[uiKept++] = entry;
        }
        vecEntries.resize(uiKept);
    }
    // Puts replace(node) in the place of the node of every entry that has
    // one, in entry order.
    template <class tReplace>
    void replaceNodes(tReplace replace) {
        for (cEntry& entry : vecEntries) {
            if (entry.pNode != nullptr) entry.pNode = replace(entry.pNode);
        }
    }
    // Gives the entries and their memory back; copied colours stay.
    void clear() { std::vector<cEntry>().swap(vecEntries); }

    static bool sameColor(const qel::cVectorProperty& first, const qel::cVectorProperty& second) {
        return &first == &second || (!(first < second) && !(second < first));
    }

private:
    bool isListed(const qel::cVectorProperty* pColor) const {
        return pListed != nullptr && !pListed->empty() && pColor >= pListed->data() &&
               pColor < pListed->data() + pListed->size();
    }
    // The order of the colours, and whether two entries share theirs.
    bool lowerColor(const cEntry& first, const cEntry& second) const;
    bool sameEntryColor(const cEntry& first, const cEntry& second) const;

    const std::vector<qel::cVectorProperty>* pListed;
    std::vector<cEntry> vecEntries;
    std::deque<qel::cVectorProperty> deqCopies;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
