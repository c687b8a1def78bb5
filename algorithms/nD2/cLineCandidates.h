// The candidate areas of a point set's maximal lines, built as repeated
// integrateLineInAreas calls would build them, in the same order, but
// without copying line lists: every candidate ends in a node of a tree of
// lines, and equal line lists end in the same node. A line visits only the
// candidates whose last line lies in its column or the one before.
#ifndef QEL_ALGORITHMS_ND2_CLINECANDIDATES_H
#define QEL_ALGORITHMS_ND2_CLINECANDIDATES_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "algorithms/nD2/nBorderRanges.h"

namespace qel {
namespace algorithms {
namespace nD2 {

template <class tX>
class cLineCandidates {
public:
    cLineCandidates() = default;
    // The candidates of the maximal lines of the set in set order.
    explicit cLineCandidates(const tPointSet<tX>& points);

    // The candidates of the lines of the set, as if from scratch; those of
    // the columns before the first line that changed since the last call
    // are kept.
    void collect(const tPointSet<tX>& points);
    // The same for the maximal lines of a set in set order, of which the
    // first uiSame are those of the last call.
    void collect(const std::vector<tLine<tX>>& vecNewLines, size_t uiSame);
    void clear();
    // As integrateLineInAreas on the list of candidates so far.
    void addLine(const tLine<tX>& line);

    size_t getNumberOfCandidates() const { return vecFront.size() + vecBack.size(); }
    // The point count and the candidate at the index of the candidate list.
    unsigned long getPoints(size_t uiIndex) const;
    tCandidateArea<tX> getCandidate(size_t uiIndex) const;
    // Two independent hashes of the candidate's lines: equal lines give
    // equal hashes, in this call and later ones.
    std::pair<std::uint64_t, std::uint64_t> getLinesHash(size_t uiIndex) const;
    tCandidateList<tX> getCandidates() const;

private:
    static constexpr size_t uiNoNode = static_cast<size_t>(-1);
    static constexpr std::uint32_t uiNoLink = static_cast<std::uint32_t>(-1);

    // A line (its number in vecLines) after the lines of its parent; the
    // parent's children are chained through uiNextSibling in the order they
    // were made. The nodes are most of the memory the candidates take, so
    // they are kept small.
    struct structNode {
        std::uint32_t uiLine;
        std::uint32_t uiParent;
        std::uint32_t uiFirstChild;
        std::uint32_t uiNextSibling;
        // The number of the line that last made a candidate ending here.
        std::uint32_t uiMadeBy;

        size_t parent() const { return uiParent == uiNoLink ? uiNoNode : uiParent; }
    };
    const tLine<tX>& lineOf(const structNode& node) const { return vecLines[node.uiLine]; }
    // A candidate: its point count and the node of its last line.
    using tEntry = std::pair<unsigned long, size_t>;

    // The node of the parent's lines followed by the line.
    size_t node(size_t uiParent, const tLine<tX>& line);
    size_t entryAt(size_t uiIndex) const;
    // The number the next entry gets; entry numbers are kept in 32 bits.
    std::uint32_t nextEntryNumber() const;
    bool mayTake(const tEntry& entry, const tX& x) const;
    void activateAll();
    void mapRoots();
    // Back to the state before the lines of the checkpoint's column.
    void rollBack(size_t uiCheckpoint);

    // Sizes and state before the first line of a column.
    struct structCheckpoint {
        size_t uiLines;
        size_t uiNodes;
        size_t uiEntries;
        size_t uiFront;
        size_t uiBack;
        size_t uiUndo;
        size_t uiActive;
        tX lastX;
        tLine<tX> lastLine;
    };

    std::deque<structNode> vecNodes;
    // The nodes without parent by their line, once a line came out of order.
    std::map<tLine<tX>, size_t> mapRootNodes;
    bool bRootsMapped = false;
    std::uint32_t uiLines = 0;
    std::vector<tEntry> vecEntries;
    // The list is vecFront from the back, then vecBack (indices of entries).
    std::vector<std::uint32_t> vecFront;
    std::vector<std::uint32_t> vecBack;
    // Entries that may still take a line, in list order.
    std::vector<std::uint32_t> vecActive;
    bool bHasLines = false;
    tX lastX{};
    tLine<tX> lastLine;
    // The lines so far, the checkpoints with their active entries one after
    // the other, and per extension the entry it extended: its count and
    // node before are those less its last line.
    std::vector<tLine<tX>> vecLines;
    std::vector<structCheckpoint> vecCheckpoints;
    std::vector<std::uint32_t> vecActiveSaved;
    std::vector<std::uint32_t> vecUndo;
    // With lines in ascending order the walk of a line visits only the
    // candidates whose line in the column before touches it: per candidate
    // that line, its place in the walk and its entry.
    struct structScanned {
        tLine<tX> reach;
        std::uint32_t uiOrder;
        std::uint32_t uiEntry;
    };
    void walk(const tLine<tX>& line);
    void startColumn();
    void gatherWalk(const tLine<tX>& line);
    void finishColumn();
    void clearColumn();
    // The candidates of the column start by their line, the branches and the
    // candidates made in the column, and the branches that may still take
    // lines of the column.
    std::vector<structScanned> vecScan;
    size_t uiScanFirst = 0;
    std::vector<std::uint32_t> vecColumnBranches;
    std::vector<std::uint32_t> vecColumnNew;
    std::vector<structScanned> vecLiveBranches;
    // Working storage of addLine, kept to spare allocations.
    std::vector<tEntry> vecBranches;
    std::vector<std::uint32_t> vecNextActive;
    std::vector<std::uint32_t> vecWalk;
};

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
