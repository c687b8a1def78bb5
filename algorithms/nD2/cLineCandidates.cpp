#include "algorithms/nD2/cLineCandidates.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <new>

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

// Scrambles the bits of a 64-bit value (the finaliser of splitmix64).
std::uint64_t mixBits(std::uint64_t ulValue) {
    ulValue += 0x9e3779b97f4a7c15ULL;
    ulValue = (ulValue ^ (ulValue >> 30)) * 0xbf58476d1ce4e5b9ULL;
    ulValue = (ulValue ^ (ulValue >> 27)) * 0x94d049bb133111ebULL;
    return ulValue ^ (ulValue >> 31);
}

// Two independent hashes of the line appended to lines of the given hashes.
template <class tX>
std::pair<std::uint64_t, std::uint64_t> hashAfter(
    const std::pair<std::uint64_t, std::uint64_t>& parent, const tLine<tX>& line) {
    const std::uint64_t ulLine = mixBits(mixBits(mixBits(static_cast<std::uint64_t>(line.first.x)) ^
                                                 static_cast<std::uint64_t>(line.first.y)) ^
                                         static_cast<std::uint64_t>(line.second.y));
    return {mixBits(parent.first ^ ulLine),
            mixBits(parent.second + 0x632be59bd9b4e019ULL * (ulLine | 1ULL))};
}

// Whether the line may follow the last one without sorting: in a later
// column, or above it in the same column.
template <class tX>
bool comesAfter(const tLine<tX>& last, const tLine<tX>& line) {
    return line.first.x > last.first.x ||
           (line.first.x == last.first.x && line.first.y > last.second.y);
}

}  // namespace

template <class tX>
cLineCandidates<tX>::cLineCandidates(const tPointSet<tX>& points) {
    collect(points);
}

template <class tX>
void cLineCandidates<tX>::collect(const tPointSet<tX>& points) {
    std::vector<tLine<tX>> vecNewLines;
    auto it = points.begin();
    while (it != points.end()) {
        tLine<tX> line(*it, *it);
        for (++it; it != points.end() && it->x == line.second.x && it->y > line.second.y &&
                   it->y - line.second.y == 1;
             ++it) {
            line.second = *it;
        }
        vecNewLines.push_back(line);
    }
    size_t uiSame = 0;
    while (uiSame < vecLines.size() && uiSame < vecNewLines.size() &&
           sameLine(vecLines[uiSame], vecNewLines[uiSame])) {
        ++uiSame;
    }
    collect(vecNewLines, uiSame);
}

template <class tX>
void cLineCandidates<tX>::collect(const std::vector<tLine<tX>>& vecNewLines, size_t uiSame) {
    uiSame = std::min({uiSame, vecLines.size(), vecNewLines.size()});
    if (uiSame == vecLines.size() && uiSame == vecNewLines.size()) return;
    // The state after a line depends on the lines up to it alone.
    if (bSlow) {
        clear();
    } else if (uiSame < vecLines.size()) {
        rollBack(uiSame);
    }
    reserveFor(vecNewLines);
    for (size_t i = vecLines.size(); i < vecNewLines.size(); ++i) addLine(vecNewLines[i]);
}

template <class tX>
void cLineCandidates<tX>::reserveFor(const std::vector<tLine<tX>>& vecNewLines) {
    // Each line has its entry at the back, a member and a chain count; each
    // column a checkpoint.
    const size_t uiLines = vecNewLines.size();
    if (vecLines.capacity() >= uiLines) return;
    size_t uiColumns = 0;
    for (size_t i = 0; i < uiLines; ++i) {
        if (i == 0 || vecNewLines[i].first.x != vecNewLines[i - 1].first.x) ++uiColumns;
    }
    vecLines.reserve(uiLines);
    vecNext.reserve(uiLines);
    vecMemberStart.reserve(uiLines);
    vecBack.reserve(uiLines);
    vecEntries.reserve(uiLines);
    vecMembers.reserve(uiLines);
    vecCheckpoints.reserve(uiColumns);
    vecChainPoints.reserve(uiLines);
    vecCounts.reserve(uiLines);
}

template <class tX>
void cLineCandidates<tX>::rollBack(size_t uiLine) {
    const auto itAfter = std::upper_bound(vecCheckpoints.begin(), vecCheckpoints.end(), uiLine,
                                          [](size_t uiValue, const structCheckpoint& checkpoint) {
                                              return uiValue < checkpoint.uiFirstLine;
                                          });
    if (itAfter == vecCheckpoints.begin()) {
        clear();
        return;
    }
    const structCheckpoint checkpoint = *std::prev(itAfter);
    vecCheckpoints.erase(std::prev(itAfter), vecCheckpoints.end());
    const size_t uiFirst = checkpoint.uiFirstLine;
    vecMembers.resize(vecMemberStart[uiFirst]);
    vecMemberStart.resize(uiFirst);
    vecLines.resize(uiFirst);
    vecNext.resize(uiFirst);
    vecEntries.resize(checkpoint.uiEntries);
    vecFront.resize(checkpoint.uiFront);
    vecBack.resize(checkpoint.uiBack);
    // The lines of the column before took their next lines in this one.
    uiColumnStart = vecCheckpoints.empty() ? 0 : vecCheckpoints.back().uiFirstLine;
    for (size_t i = uiColumnStart; i < uiFirst; ++i) vecNext[i] = uiNone;
    bCounted = false;
}

template <class tX>
void cLineCandidates<tX>::clear() {
    vecLines.clear();
    vecNext.clear();
    vecEntries.clear();
    vecFront.clear();
    vecBack.clear();
    vecMembers.clear();
    vecMemberStart.clear();
    vecCheckpoints.clear();
    uiColumnBefore = 0;
    uiColumnStart = 0;
    uiTouchFirst = 0;
    bHasColumnBefore = false;
    vecChainPoints.clear();
    vecCounts.clear();
    bCounted = true;
    bSlow = false;
    liSlow.clear();
    vecSlow.clear();
}

template <class tX>
void cLineCandidates<tX>::addLine(const tLine<tX>& line) {
    if (!bSlow && !vecLines.empty() && !comesAfter(vecLines.back(), line)) {
        liSlow = getCandidates();
        bSlow = true;
    }
    if (bSlow) {
        addSlowly(line);
        return;
    }
    if (vecLines.size() >= uiNone) throw std::bad_alloc();
    const tX& x = line.first.x;
    if (vecLines.empty() || vecLines.back().first.x != x) startColumn(x);
    const auto uiLine = static_cast<std::uint32_t>(vecLines.size());
    vecLines.push_back(line);
    vecNext.push_back(uiNone);
    bCounted = false;

    // The lines before that touch this one, lowest first: those not taken
    // yet go on with it, the others are branched.
    const unsigned long ulLinePoints = nD2::countPoints(line);
    const size_t uiFirstMember = vecMembers.size();
    vecMemberStart.push_back(uiFirstMember);
    vecSources.clear();
    if (bHasColumnBefore) {
        const tX& low = line.first.y;
        while (uiTouchFirst < uiColumnStart) {
            const tX& high = vecLines[uiTouchFirst].second.y;
            if (!(high < low && low - high > 1)) break;
            ++uiTouchFirst;
        }
        for (size_t uiBefore = uiTouchFirst; uiBefore < uiColumnStart; ++uiBefore) {
            if (!linesTouch(line, vecLines[uiBefore])) break;
            const size_t uiEnd = vecMemberStart[uiBefore + 1];
            if (vecNext[uiBefore] == uiNone) {
                vecNext[uiBefore] = uiLine;
                // Sized first, so that the copy runs without a check per member.
                const size_t uiFrom = vecMemberStart[uiBefore];
                const size_t uiTo = vecMembers.size();
                vecMembers.resize(uiTo + (uiEnd - uiFrom));
                for (size_t i = 0; i < uiEnd - uiFrom; ++i) {
                    vecMembers[uiTo + i] =
                        structMember{vecMembers[uiFrom + i].uiEntry,
                                     vecMembers[uiFrom + i].ulPoints + ulLinePoints};
                }
            } else {
                vecSources.insert(
                    vecSources.end(),
                    vecMembers.begin() + static_cast<std::ptrdiff_t>(vecMemberStart[uiBefore]),
                    vecMembers.begin() + static_cast<std::ptrdiff_t>(uiEnd));
            }
        }
    }
    branch(line, uiLine);
    vecBack.push_back(newEntry(0, uiLine, uiNone, false));
    addMember(vecBack.back(), ulLinePoints);
    keepTopMembers(uiFirstMember);
}

// The branches of the candidates in vecSources with the line: the most
// points first, of equal counts the first in the walk over the list; they
// go in front in the order of that walk.
template <class tX>
void cLineCandidates<tX>::branch(const tLine<tX>& line, std::uint32_t uiLine) {
    if (vecSources.empty()) return;
    const auto earlierInWalk = [this](const structMember& first, const structMember& second) {
        return walkOrderOf(first.uiEntry) < walkOrderOf(second.uiEntry);
    };
    std::sort(vecSources.begin(), vecSources.end(),
              [&earlierInWalk](const structMember& first, const structMember& second) {
                  return first.ulPoints > second.ulPoints ||
                         (first.ulPoints == second.ulPoints && earlierInWalk(first, second));
              });
    if (vecSources.size() > uiMaxBranchesPerLine) vecSources.resize(uiMaxBranchesPerLine);
    std::sort(vecSources.begin(), vecSources.end(), earlierInWalk);
    const unsigned long ulLinePoints = nD2::countPoints(line);
    for (const structMember& source : vecSources) {
        const std::uint32_t uiBranch = newEntry(source.ulPoints, uiLine, source.uiEntry, true);
        vecFront.push_back(uiBranch);
        // A later line of the column meets the branch before the source.
        structEntry& sourceEntry = vecEntries[source.uiEntry];
        sourceEntry.ulPromotedStamp = ulColumnStamp;
        sourceEntry.ulPromotedOrder = orderOf(vecEntries[uiBranch]);
        addMember(uiBranch, source.ulPoints + ulLinePoints);
    }
}

template <class tX>
void cLineCandidates<tX>::startColumn(const tX& x) {
    bHasColumnBefore = !vecLines.empty() && isNextColumn(vecLines.back().first.x, x);
    uiColumnBefore = uiColumnStart;
    uiColumnStart = vecLines.size();
    uiTouchFirst = uiColumnBefore;
    ++ulColumnStamp;
    vecCheckpoints.push_back(
        structCheckpoint{vecLines.size(), vecEntries.size(), vecFront.size(), vecBack.size()});
}

template <class tX>
void cLineCandidates<tX>::addMember(std::uint32_t uiEntry, unsigned long ulPoints) {
    // In place, as newEntry writes its entries.
    structMember& member = vecMembers.emplace_back();
    member.uiEntry = uiEntry;
    member.ulPoints = ulPoints;
}

template <class tX>
void cLineCandidates<tX>::keepTopMembers(size_t uiFirst) {
    if (vecMembers.size() - uiFirst <= uiMaxBranchesPerLine) return;
    // Ranked as the next column's branching ranks them before it branches
    // (its walk meets every candidate at itself then): branching there only
    // moves a chosen one ahead, so a member behind the first ones of its
    // line is never chosen, nor is any candidate that goes on from it.
    const auto ranksBefore = [this](const structMember& first, const structMember& second) {
        if (first.ulPoints != second.ulPoints) return first.ulPoints > second.ulPoints;
        return orderOf(vecEntries[first.uiEntry]) < orderOf(vecEntries[second.uiEntry]);
    };
    const auto itFirst = vecMembers.begin() + static_cast<std::ptrdiff_t>(uiFirst);
    const auto itKeptEnd = itFirst + static_cast<std::ptrdiff_t>(uiMaxBranchesPerLine);
    std::nth_element(itFirst, itKeptEnd - 1, vecMembers.end(), ranksBefore);
    vecMembers.erase(itKeptEnd, vecMembers.end());
}

template <class tX>
std::uint32_t cLineCandidates<tX>::newEntry(unsigned long ulBase, std::uint32_t uiFirstLine,
                                            std::uint32_t uiParent, bool bFront) {
    if (vecEntries.size() >= uiNone) throw std::bad_alloc();
    const auto uiSlot = static_cast<std::uint32_t>(bFront ? vecFront.size() : vecBack.size());
    // Written field by field in place: a whole entry built beforehand is
    // read back at once before its parts are stored, which stalls.
    structEntry& entry = vecEntries.emplace_back();
    entry.ulBase = ulBase;
    entry.uiFirstLine = uiFirstLine;
    entry.uiParent = uiParent;
    entry.uiSlot = uiSlot;
    entry.bFront = bFront;
    return static_cast<std::uint32_t>(vecEntries.size() - 1);
}

// The place in the list: the front part from its last slot, then the back.
template <class tX>
std::uint64_t cLineCandidates<tX>::orderOf(const structEntry& entry) const {
    if (entry.bFront) return static_cast<std::uint64_t>(uiNone - entry.uiSlot);
    return (static_cast<std::uint64_t>(1) << 32) + entry.uiSlot;
}

// Where a walk over the list meets the candidate first: at its latest
// branch of this column, else at itself.
template <class tX>
std::uint64_t cLineCandidates<tX>::walkOrderOf(std::uint32_t uiEntry) const {
    const structEntry& entry = vecEntries[uiEntry];
    if (entry.ulPromotedStamp == ulColumnStamp) return entry.ulPromotedOrder;
    return orderOf(entry);
}

template <class tX>
void cLineCandidates<tX>::countPoints() const {
    if (bCounted) return;
    // A next line lies in a later column, so after the line: each count is
    // written before it is read.
    vecChainPoints.resize(vecLines.size());
    for (size_t i = vecLines.size(); i-- > 0;) {
        vecChainPoints[i] =
            nD2::countPoints(vecLines[i]) + (vecNext[i] == uiNone ? 0 : vecChainPoints[vecNext[i]]);
    }
    vecCounts.resize(vecEntries.size());
    for (size_t i = 0; i < vecEntries.size(); ++i) {
        vecCounts[i] = vecEntries[i].ulBase + vecChainPoints[vecEntries[i].uiFirstLine];
    }
    bCounted = true;
}

template <class tX>
void cLineCandidates<tX>::linesOf(std::uint32_t uiEntry, std::vector<tLine<tX>>& vecOut) const {
    // The entry and the candidates it branched from, each up to the column
    // of the first own line of the one after it.
    vecChain.clear();
    for (std::uint32_t uiAt = uiEntry; uiAt != uiNone; uiAt = vecEntries[uiAt].uiParent) {
        vecChain.push_back(uiAt);
    }
    vecOut.clear();
    for (size_t i = vecChain.size(); i-- > 0;) {
        const bool bLimited = i > 0;
        const tX& xEnd =
            bLimited ? vecLines[vecEntries[vecChain[i - 1]].uiFirstLine].first.x : tX();
        for (std::uint32_t uiLine = vecEntries[vecChain[i]].uiFirstLine; uiLine != uiNone;
             uiLine = vecNext[uiLine]) {
            if (bLimited && !(vecLines[uiLine].first.x < xEnd)) break;
            vecOut.push_back(vecLines[uiLine]);
        }
    }
}

template <class tX>
void cLineCandidates<tX>::addSlowly(const tLine<tX>& line) {
    vecLines.push_back(line);
    vecNext.push_back(uiNone);
    integrateLineInAreas(liSlow, line);
    vecSlow.clear();
    for (const tCandidateArea<tX>& candidate : liSlow) vecSlow.push_back(&candidate);
}

template <class tX>
size_t cLineCandidates<tX>::getNumberOfCandidates() const {
    return bSlow ? vecSlow.size() : vecFront.size() + vecBack.size();
}

template <class tX>
size_t cLineCandidates<tX>::entryAt(size_t uiIndex) const {
    if (uiIndex < vecFront.size()) return vecFront[vecFront.size() - 1 - uiIndex];
    return vecBack[uiIndex - vecFront.size()];
}

template <class tX>
unsigned long cLineCandidates<tX>::getPoints(size_t uiIndex) const {
    if (bSlow) return vecSlow[uiIndex]->first;
    countPoints();
    return vecCounts[entryAt(uiIndex)];
}

template <class tX>
void cLineCandidates<tX>::appendPointCounts(std::vector<unsigned long>& vecOut) const {
    vecOut.reserve(vecOut.size() + getNumberOfCandidates());
    if (bSlow) {
        for (const tCandidateArea<tX>* pCandidate : vecSlow) vecOut.push_back(pCandidate->first);
        return;
    }
    countPoints();
    for (auto it = vecFront.rbegin(); it != vecFront.rend(); ++it) vecOut.push_back(vecCounts[*it]);
    for (const std::uint32_t uiEntry : vecBack) vecOut.push_back(vecCounts[uiEntry]);
}

template <class tX>
void cLineCandidates<tX>::getLines(size_t uiIndex, std::vector<tLine<tX>>& vecOut) const {
    if (bSlow) {
        const std::list<tLine<tX>>& liLines = vecSlow[uiIndex]->second;
        vecOut.assign(liLines.begin(), liLines.end());
        return;
    }
    // A candidate has one line per column at most.
    vecOut.reserve(vecCheckpoints.size());
    linesOf(static_cast<std::uint32_t>(entryAt(uiIndex)), vecOut);
}

template <class tX>
std::pair<std::uint64_t, std::uint64_t> cLineCandidates<tX>::getLinesHash(size_t uiIndex) const {
    getLines(uiIndex, vecHashedLines);
    return hashLines(vecHashedLines);
}

template <class tX>
std::pair<std::uint64_t, std::uint64_t> cLineCandidates<tX>::hashLines(
    const std::vector<tLine<tX>>& vecLines) {
    // From the last line to the first.
    std::pair<std::uint64_t, std::uint64_t> hash(0, 0);
    for (auto it = vecLines.rbegin(); it != vecLines.rend(); ++it) hash = hashAfter(hash, *it);
    return hash;
}

template <class tX>
tCandidateArea<tX> cLineCandidates<tX>::getCandidate(size_t uiIndex) const {
    if (bSlow) return *vecSlow[uiIndex];
    std::vector<tLine<tX>> vecCandidateLines;
    linesOf(static_cast<std::uint32_t>(entryAt(uiIndex)), vecCandidateLines);
    return tCandidateArea<tX>(getPoints(uiIndex), std::list<tLine<tX>>(vecCandidateLines.begin(),
                                                                       vecCandidateLines.end()));
}

template <class tX>
tCandidateList<tX> cLineCandidates<tX>::getCandidates() const {
    tCandidateList<tX> liCandidates;
    for (size_t i = 0; i < getNumberOfCandidates(); ++i) liCandidates.push_back(getCandidate(i));
    return liCandidates;
}

template class cLineCandidates<unsigned int>;
template class cLineCandidates<unsigned long>;

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
