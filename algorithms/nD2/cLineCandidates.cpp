#include "algorithms/nD2/cLineCandidates.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    // The candidates after the lines before a column depend on those lines
    // only: they are taken back to the last column start both lists share.
    const auto itAfter = std::upper_bound(vecCheckpoints.begin(), vecCheckpoints.end(), uiSame,
                                          [](size_t uiLine, const structCheckpoint& checkpoint) {
                                              return uiLine < checkpoint.uiLines;
                                          });
    if (bRootsMapped || itAfter == vecCheckpoints.begin()) {
        clear();
    } else {
        rollBack(static_cast<size_t>(itAfter - vecCheckpoints.begin()) - 1);
    }
    for (size_t i = vecLines.size(); i < vecNewLines.size(); ++i) addLine(vecNewLines[i]);
}

template <class tX>
void cLineCandidates<tX>::rollBack(size_t uiCheckpoint) {
    const structCheckpoint checkpoint = vecCheckpoints[uiCheckpoint];
    // The extensions first, while their nodes still stand.
    for (size_t uiUndo = vecUndo.size(); uiUndo-- > checkpoint.uiUndo;) {
        tEntry& entry = vecEntries[vecUndo[uiUndo]];
        const structNode& last = vecNodes[entry.second];
        entry.first -= countPoints(lineOf(last));
        entry.second = last.parent();
    }
    vecUndo.resize(checkpoint.uiUndo);
    // Made last, each node is the last child of its parent.
    for (size_t uiNode = vecNodes.size(); uiNode-- > checkpoint.uiNodes;) {
        const structNode& node = vecNodes[uiNode];
        if (node.uiParent == uiNoLink) continue;
        std::uint32_t* pLink = &vecNodes[node.uiParent].uiFirstChild;
        while (*pLink != uiNode) pLink = &vecNodes[*pLink].uiNextSibling;
        *pLink = uiNoLink;
    }
    vecNodes.resize(checkpoint.uiNodes);
    vecEntries.resize(checkpoint.uiEntries);
    vecFront.resize(checkpoint.uiFront);
    vecBack.resize(checkpoint.uiBack);
    // The checkpoint's entries end where those of the next one begin.
    const size_t uiActiveEnd = uiCheckpoint + 1 < vecCheckpoints.size()
                                   ? vecCheckpoints[uiCheckpoint + 1].uiActive
                                   : vecActiveSaved.size();
    vecActive.assign(vecActiveSaved.begin() + static_cast<std::ptrdiff_t>(checkpoint.uiActive),
                     vecActiveSaved.begin() + static_cast<std::ptrdiff_t>(uiActiveEnd));
    vecActiveSaved.resize(checkpoint.uiActive);
    clearColumn();
    vecLines.resize(checkpoint.uiLines);
    bHasLines = checkpoint.uiLines != 0;
    lastX = checkpoint.lastX;
    lastLine = checkpoint.lastLine;
    vecCheckpoints.resize(uiCheckpoint);
}

template <class tX>
void cLineCandidates<tX>::clear() {
    vecNodes.clear();
    mapRootNodes.clear();
    bRootsMapped = false;
    vecEntries.clear();
    vecFront.clear();
    vecBack.clear();
    vecActive.clear();
    bHasLines = false;
    vecLines.clear();
    vecCheckpoints.clear();
    vecActiveSaved.clear();
    vecUndo.clear();
    clearColumn();
}

template <class tX>
void cLineCandidates<tX>::addLine(const tLine<tX>& line) {
    const tX& x = line.first.x;
    const bool bNewColumn = !bHasLines || x != lastX;
    if (bNewColumn) {
        finishColumn();
        vecCheckpoints.push_back(structCheckpoint{
            vecLines.size(), vecNodes.size(), vecEntries.size(), vecFront.size(), vecBack.size(),
            vecUndo.size(), vecActiveSaved.size(), lastX, lastLine});
        vecActiveSaved.insert(vecActiveSaved.end(), vecActive.begin(), vecActive.end());
    }
    // Lines column by column let the walk drop candidates for good; a line
    // of an earlier column needs all of them again.
    if (bHasLines && x < lastX) activateAll();
    vecLines.push_back(line);
    // Lines of a point set come in ascending order: a line after the last
    // one starts no candidate yet, and the roots need no lookup.
    if (bHasLines && !bRootsMapped && !(lastLine < line)) {
        finishColumn();
        mapRoots();
    }
    bHasLines = true;
    lastX = x;
    lastLine = line;
    if (++uiLines == 0) {
        // The line numbers wrapped round: no node may keep an old one.
        for (structNode& node : vecNodes) node.uiMadeBy = 0;
        uiLines = 1;
    }

    if (bNewColumn || bRootsMapped) {
        size_t uiKept = 0;
        for (const size_t uiEntry : vecActive) {
            if (mayTake(vecEntries[uiEntry], x))
                vecActive[uiKept++] = static_cast<std::uint32_t>(uiEntry);
        }
        vecActive.resize(uiKept);
    }
    vecWalk.clear();
    if (bRootsMapped) {
        vecWalk.assign(vecActive.begin(), vecActive.end());
    } else {
        if (bNewColumn) startColumn();
        gatherWalk(line);
    }
    walk(line);
    keepLargestBranches(vecBranches);

    // Each branch goes in front of those made before it.
    const size_t uiFirstBranch = vecEntries.size();
    for (const tEntry& branch : vecBranches) {
        vecFront.push_back(nextEntryNumber());
        vecEntries.push_back(branch);
    }
    vecBack.push_back(nextEntryNumber());
    vecEntries.emplace_back(countPoints(line), node(uiNoNode, line));
    if (bRootsMapped) {
        vecNextActive.clear();
        for (size_t i = vecBranches.size(); i > 0; --i) {
            vecNextActive.push_back(static_cast<std::uint32_t>(uiFirstBranch + i - 1));
        }
        vecNextActive.insert(vecNextActive.end(), vecActive.begin(), vecActive.end());
        vecNextActive.push_back(vecBack.back());
        vecActive.swap(vecNextActive);
        return;
    }
    for (size_t i = 0; i < vecBranches.size(); ++i) {
        const std::uint32_t uiEntry = static_cast<std::uint32_t>(uiFirstBranch + i);
        vecColumnBranches.push_back(uiEntry);
        const structNode& branchNode = vecNodes[vecEntries[uiEntry].second];
        vecLiveBranches.push_back(
            structScanned{lineOf(vecNodes[branchNode.uiParent]), uiEntry, uiEntry});
    }
    vecColumnNew.push_back(vecBack.back());
}

// The candidates the line may extend or branch, in list order: those that
// end in the column before (or, when extended in this column already, whose
// line before the last lies there) at a line that touches it. Within a column
// that line stays the same for every candidate.
template <class tX>
void cLineCandidates<tX>::walk(const tLine<tX>& line) {
    const tX& x = line.first.x;
    const std::uint32_t uiStamp = uiLines;
    const unsigned long ulLinePoints = countPoints(line);
    vecBranches.clear();
    for (const std::uint32_t uiEntry : vecWalk) {
        tEntry& entry = vecEntries[uiEntry];
        const structNode& last = vecNodes[entry.second];
        const tLine<tX>& endLine = lineOf(last);
        if (isNextColumn(endLine.first.x, x) && linesTouch(line, endLine)) {
            vecUndo.push_back(uiEntry);
            entry.first += ulLinePoints;
            entry.second = node(entry.second, line);
            vecNodes[entry.second].uiMadeBy = uiStamp;
        } else if (endLine.first.x == x && last.uiParent != uiNoLink &&
                   linesTouch(line, lineOf(vecNodes[last.uiParent]))) {
            const size_t uiBranch = node(last.uiParent, line);
            if (vecNodes[uiBranch].uiMadeBy == uiStamp) continue;
            vecNodes[uiBranch].uiMadeBy = uiStamp;
            vecBranches.emplace_back(entry.first - countPoints(endLine) + ulLinePoints, uiBranch);
        }
    }
}

// At the first line of a column, with lines in ascending order: every
// candidate left ends in the column before; they are sorted by that line.
template <class tX>
void cLineCandidates<tX>::startColumn() {
    vecScan.clear();
    for (size_t i = 0; i < vecActive.size(); ++i) {
        const std::uint32_t uiEntry = vecActive[i];
        vecScan.push_back(structScanned{lineOf(vecNodes[vecEntries[uiEntry].second]),
                                        static_cast<std::uint32_t>(i), uiEntry});
    }
    std::sort(
        vecScan.begin(), vecScan.end(),
        [](const structScanned& first, const structScanned& second) {
            return first.reach.first.y < second.reach.first.y ||
                   (first.reach.first.y == second.reach.first.y && first.uiOrder < second.uiOrder);
        });
    uiScanFirst = 0;
}

// The walk of the line: the branches made in this column, the latest
// first, then the candidates of the column start in their order; only
// those whose line in the column before touches it.
template <class tX>
void cLineCandidates<tX>::gatherWalk(const tLine<tX>& line) {
    const tX& low = line.first.y;
    const auto isBelow = [&low](const structScanned& scanned) {
        return scanned.reach.second.y < low && low - scanned.reach.second.y > 1;
    };
    // Lines come upwards, so a line below this one stays below the next.
    size_t uiKept = 0;
    for (const structScanned& scanned : vecLiveBranches) {
        if (!isBelow(scanned)) vecLiveBranches[uiKept++] = scanned;
    }
    vecLiveBranches.resize(uiKept);
    for (size_t i = vecLiveBranches.size(); i-- > 0;) {
        if (linesTouch(line, vecLiveBranches[i].reach))
            vecWalk.push_back(vecLiveBranches[i].uiEntry);
    }
    while (uiScanFirst < vecScan.size() && isBelow(vecScan[uiScanFirst])) ++uiScanFirst;
    const size_t uiFromScan = vecWalk.size();
    for (size_t i = uiScanFirst; i < vecScan.size(); ++i) {
        const structScanned& scanned = vecScan[i];
        // Sorted by their lower ends: the rest lie above the line.
        if (!linesTouch(line, scanned.reach) && scanned.reach.first.y > line.second.y) break;
        if (linesTouch(line, scanned.reach)) vecWalk.push_back(scanned.uiOrder);
    }
    std::sort(vecWalk.begin() + static_cast<std::ptrdiff_t>(uiFromScan), vecWalk.end());
    for (size_t i = uiFromScan; i < vecWalk.size(); ++i) vecWalk[i] = vecActive[vecWalk[i]];
}

// The list of candidates that may take the next column's lines, in the
// order the walk over the whole list would have them: the branches of the
// column, the latest first, the candidates of its start, and the
// candidates its lines started.
template <class tX>
void cLineCandidates<tX>::finishColumn() {
    if (vecColumnBranches.empty() && vecColumnNew.empty()) return;
    vecNextActive.assign(vecColumnBranches.rbegin(), vecColumnBranches.rend());
    vecNextActive.insert(vecNextActive.end(), vecActive.begin(), vecActive.end());
    vecNextActive.insert(vecNextActive.end(), vecColumnNew.begin(), vecColumnNew.end());
    vecActive.swap(vecNextActive);
    clearColumn();
}

template <class tX>
void cLineCandidates<tX>::clearColumn() {
    vecColumnBranches.clear();
    vecColumnNew.clear();
    vecLiveBranches.clear();
    vecScan.clear();
    uiScanFirst = 0;
}

template <class tX>
unsigned long cLineCandidates<tX>::getPoints(size_t uiIndex) const {
    return vecEntries[entryAt(uiIndex)].first;
}

template <class tX>
std::pair<std::uint64_t, std::uint64_t> cLineCandidates<tX>::getLinesHash(size_t uiIndex) const {
    // From the last line to the first.
    std::pair<std::uint64_t, std::uint64_t> hash(0, 0);
    for (size_t uiNode = vecEntries[entryAt(uiIndex)].second; uiNode != uiNoNode;
         uiNode = vecNodes[uiNode].parent()) {
        hash = hashAfter(hash, lineOf(vecNodes[uiNode]));
    }
    return hash;
}

template <class tX>
tCandidateArea<tX> cLineCandidates<tX>::getCandidate(size_t uiIndex) const {
    const tEntry& entry = vecEntries[entryAt(uiIndex)];
    tCandidateArea<tX> candidate(entry.first, std::list<tLine<tX>>());
    for (size_t uiNode = entry.second; uiNode != uiNoNode; uiNode = vecNodes[uiNode].parent()) {
        candidate.second.push_front(lineOf(vecNodes[uiNode]));
    }
    return candidate;
}

template <class tX>
tCandidateList<tX> cLineCandidates<tX>::getCandidates() const {
    tCandidateList<tX> liCandidates;
    for (size_t i = 0; i < getNumberOfCandidates(); ++i) liCandidates.push_back(getCandidate(i));
    return liCandidates;
}

template <class tX>
size_t cLineCandidates<tX>::node(size_t uiParent, const tLine<tX>& line) {
    std::uint32_t uiPrevious = uiNoLink;
    if (uiParent == uiNoNode) {
        if (bRootsMapped) {
            const auto inserted = mapRootNodes.emplace(line, vecNodes.size());
            if (!inserted.second) return inserted.first->second;
        }
    } else {
        for (std::uint32_t uiChild = vecNodes[uiParent].uiFirstChild; uiChild != uiNoLink;
             uiChild = vecNodes[uiChild].uiNextSibling) {
            if (sameLine(lineOf(vecNodes[uiChild]), line)) return uiChild;
            uiPrevious = uiChild;
        }
    }
    // Node numbers are kept in 32 bits; so many nodes would not fit in
    // memory anyway.
    if (vecNodes.size() >= uiNoLink || vecLines.size() > uiNoLink) throw std::bad_alloc();
    const auto uiNode = static_cast<std::uint32_t>(vecNodes.size());
    if (uiParent != uiNoNode) {
        (uiPrevious == uiNoLink ? vecNodes[uiParent].uiFirstChild
                                : vecNodes[uiPrevious].uiNextSibling) = uiNode;
    }
    // Nodes are made for the line added last.
    vecNodes.push_back(
        structNode{static_cast<std::uint32_t>(vecLines.size() - 1),
                   uiParent == uiNoNode ? uiNoLink : static_cast<std::uint32_t>(uiParent), uiNoLink,
                   uiNoLink, 0});
    return uiNode;
}

template <class tX>
std::uint32_t cLineCandidates<tX>::nextEntryNumber() const {
    if (vecEntries.size() >= uiNoLink) throw std::bad_alloc();
    return static_cast<std::uint32_t>(vecEntries.size());
}

template <class tX>
size_t cLineCandidates<tX>::entryAt(size_t uiIndex) const {
    if (uiIndex < vecFront.size()) return vecFront[vecFront.size() - 1 - uiIndex];
    return vecBack[uiIndex - vecFront.size()];
}

// False only for a candidate whose last line lies two or more columns
// before x: with lines column by column it never takes a line again.
template <class tX>
bool cLineCandidates<tX>::mayTake(const tEntry& entry, const tX& x) const {
    const tX& lastX = lineOf(vecNodes[entry.second]).first.x;
    return !(lastX < x && x - lastX > 1);
}

template <class tX>
void cLineCandidates<tX>::mapRoots() {
    bRootsMapped = true;
    for (size_t uiNode = 0; uiNode < vecNodes.size(); ++uiNode) {
        if (vecNodes[uiNode].uiParent == uiNoLink)
            mapRootNodes.emplace(lineOf(vecNodes[uiNode]), uiNode);
    }
}

template <class tX>
void cLineCandidates<tX>::activateAll() {
    vecActive.clear();
    for (size_t i = 0; i < getNumberOfCandidates(); ++i) {
        vecActive.push_back(static_cast<std::uint32_t>(entryAt(i)));
    }
}

template class cLineCandidates<unsigned int>;
template class cLineCandidates<unsigned long>;

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
