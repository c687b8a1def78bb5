// The candidate areas of a point set's maximal lines, built as repeated
// integrateLineInAreas calls would build them, in the same order, in time
// and memory linear in the lines and candidates. A candidate that takes a
// line goes on with the lowest line of the next column touching it, so its
// lines are those of the candidate it branched from up to the column
// before its first own line, then that line and its chain of such next
// lines; a candidate is kept as that first line, the candidate it branched
// from and the points before, and its lines are made only when asked for.
#ifndef QEL_ALGORITHMS_ND2_CLINECANDIDATES_H
#define QEL_ALGORITHMS_ND2_CLINECANDIDATES_H

#include <cstddef>
#include <cstdint>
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

    // The candidates of the maximal lines of the set, as if from scratch.
    void collect(const tPointSet<tX>& points);
    // The same for the maximal lines of a set in set order, of which the
    // first uiSame are those of the last call: the candidates are made
    // again from the column of the first other line on.
    void collect(const std::vector<tLine<tX>>& vecNewLines, size_t uiSame);
    void clear();
    // As integrateLineInAreas on the list of candidates so far.
    void addLine(const tLine<tX>& line);

    size_t getNumberOfCandidates() const;
    // The point count and the candidate at the index of the candidate list.
    unsigned long getPoints(size_t uiIndex) const;
    // The point counts of all candidates in list order, appended.
    void appendPointCounts(std::vector<unsigned long>& vecOut) const;
    tCandidateArea<tX> getCandidate(size_t uiIndex) const;
    // The lines of the candidate at the index in order, in place of those
    // of vecOut (whose storage is reused).
    void getLines(size_t uiIndex, std::vector<tLine<tX>>& vecOut) const;
    // Two independent hashes of the candidate's lines: equal lines give
    // equal hashes, in this call and later ones.
    std::pair<std::uint64_t, std::uint64_t> getLinesHash(size_t uiIndex) const;
    // The same hashes of lines given in order.
    static std::pair<std::uint64_t, std::uint64_t> hashLines(
        const std::vector<tLine<tX>>& vecLines);
    tCandidateList<tX> getCandidates() const;
    // The candidates kept as the lines' possible branch sources: at most
    // uiMaxBranchesPerLine for each line, however many counts are equal.
    size_t getNumberOfBranchSources() const { return vecMembers.size(); }

private:
    static constexpr std::uint32_t uiNone = static_cast<std::uint32_t>(-1);

    // A candidate: the points of the candidate it branched from up to the
    // column before its first own line, that line, that candidate, and its
    // place in the list (front part or back part, and the slot there).
    struct structEntry {
        unsigned long ulBase;
        std::uint32_t uiFirstLine;
        std::uint32_t uiParent;
        std::uint32_t uiSlot;
        bool bFront;
        // While its column runs, the place of its latest branch.
        std::uint64_t ulPromotedStamp;
        std::uint64_t ulPromotedOrder;
    };
    // A candidate ending in a line with its point count there.
    struct structMember {
        std::uint32_t uiEntry;
        unsigned long ulPoints;
    };

    // The state before the first line of a column.
    struct structCheckpoint {
        size_t uiFirstLine;
        size_t uiEntries;
        size_t uiFront;
        size_t uiBack;
    };

    std::uint64_t orderOf(const structEntry& entry) const;
    std::uint64_t walkOrderOf(std::uint32_t uiEntry) const;
    std::uint32_t newEntry(unsigned long ulBase, std::uint32_t uiFirstLine, std::uint32_t uiParent,
                           bool bFront);
    // Of the members from uiFirst on (those ending in the line just added)
    // only the uiMaxBranchesPerLine that branching may choose are kept.
    void keepTopMembers(size_t uiFirst);
    void addMember(std::uint32_t uiEntry, unsigned long ulPoints);
    void startColumn(const tX& x);
    void branch(const tLine<tX>& line, std::uint32_t uiLine);
    // Back to the state before the column of the line.
    void rollBack(size_t uiLine);
    size_t entryAt(size_t uiIndex) const;
    // The point counts of all candidates, from the chains of next lines.
    void countPoints() const;
    // The lines of the entry in order, in place of those of vecOut.
    void linesOf(std::uint32_t uiEntry, std::vector<tLine<tX>>& vecOut) const;
    void addSlowly(const tLine<tX>& line);
    // Room for the lines and what each of them adds at least, so that
    // the vectors do not grow step by step.
    void reserveFor(const std::vector<tLine<tX>>& vecNewLines);

    std::vector<tLine<tX>> vecLines;
    // Per line the lowest line of the next column touching it, or uiNone.
    std::vector<std::uint32_t> vecNext;
    std::vector<structEntry> vecEntries;
    // The list is vecFront from the back, then vecBack (indices of entries).
    std::vector<std::uint32_t> vecFront;
    std::vector<std::uint32_t> vecBack;
    // Per line the candidates ending in it that may branch: they are
    // vecMembers from vecMemberStart of the line to that of the next line.
    std::vector<structMember> vecMembers;
    std::vector<size_t> vecMemberStart;
    std::vector<structCheckpoint> vecCheckpoints;
    // The first lines of the column before and of this column, and the
    // first line of the column before that may touch the next line.
    size_t uiColumnBefore = 0;
    size_t uiColumnStart = 0;
    size_t uiTouchFirst = 0;
    bool bHasColumnBefore = false;
    // Counts the columns of all calls, so that no stamp comes again.
    std::uint64_t ulColumnStamp = 0;
    // Working storage of addLine, kept to spare allocations.
    std::vector<structMember> vecSources;
    // Working storage of linesOf and getLinesHash.
    mutable std::vector<std::uint32_t> vecChain;
    mutable std::vector<tLine<tX>> vecHashedLines;
    // The points of the chain of next lines from each line on, and the
    // count of every entry, made when asked for after a change.
    mutable std::vector<unsigned long> vecChainPoints;
    mutable std::vector<unsigned long> vecCounts;
    mutable bool bCounted = true;
    // Once a line comes out of order the candidates go on as a plain list.
    bool bSlow = false;
    tCandidateList<tX> liSlow;
    std::vector<const tCandidateArea<tX>*> vecSlow;
};

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel

#endif
