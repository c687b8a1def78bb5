// The merged nodes of the reduced conversion with the colours chosen for
// them: one entry of colour and node (or single pixel) per node, gathered
// in any order, then grouped by colour ascending, a colour's entries in the
// order they came. A photo has about as many colours as nodes, and most are
// single pixels, so an entry is three words instead of a tree entry and a
// list per colour, a pixel needs no node, and a colour of the image is its
// number there.
#ifndef QEL_CONVERTER_CRESULTCOLORS_H
#define QEL_CONVERTER_CRESULTCOLORS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "converter/cAreaNeighbourNode.h"
#include "values/cVectorProperty.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cReducedImage;

class cResultColors {
public:
    using tNode = cAreaNeighbourNode<unsigned int>;
    using tPixel = tNode::tPoint;
    struct cEntry {
        // A colour of the image's list by its number there, or past the
        // list's colours a copied colour.
        std::uint32_t uiColor;
        // Null for a single pixel.
        tNode* pNode;
        tPixel pixel;

        std::size_t numberOfPoints() const { return pNode != nullptr ? pNode->points.size() : 1; }
    };
    using const_iterator = std::vector<cEntry>::const_iterator;

    // The image (which must outlive this object) lists its colours
    // ascending, each once: they are added by their number and ordered by
    // it instead of by comparing them. Without an image only copies are added.
    explicit cResultColors(const cReducedImage* pInImage = nullptr);

    // Room for so many nodes more.
    void reserve(std::size_t uiNodes) { vecEntries.reserve(vecEntries.size() + uiNodes); }
    // Adds the node under the colour of the image's list with the number.
    void add(std::uint32_t uiListed, tNode* pNode) {
        vecEntries.push_back(cEntry{uiListed, pNode, tPixel()});
    }
    // Adds a single pixel, of the listed colour, without a node.
    void addPixel(std::uint32_t uiListed, const tPixel& pixel) {
        vecEntries.push_back(cEntry{uiListed, nullptr, pixel});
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
    // The colour of an entry's number.
    qel::cVectorProperty colorOf(std::uint32_t uiColor) const;
    qel::cVectorProperty colorOf(const cEntry& entry) const { return colorOf(entry.uiColor); }
    // Whether the numbers stand for the same colour.
    bool sameColor(std::uint32_t uiFirst, std::uint32_t uiSecond) const;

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
    // Gives the entries and their memory back; the colours stay.
    void clear() { std::vector<cEntry>().swap(vecEntries); }

    static bool sameColor(const qel::cVectorProperty& first, const qel::cVectorProperty& second) {
        return !(first < second) && !(second < first);
    }

private:
    bool isListed(std::uint32_t uiColor) const { return uiColor < uiListed; }
    // The order of the colours of two numbers.
    bool lowerColor(std::uint32_t uiFirst, std::uint32_t uiSecond) const;

    const cReducedImage* pImage;
    // The number of the image's colours; copies are numbered from here.
    std::uint32_t uiListed;
    std::vector<cEntry> vecEntries;
    std::vector<qel::cVectorProperty> vecCopies;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
