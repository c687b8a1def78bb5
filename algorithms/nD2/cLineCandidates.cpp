#include "algorithms/nD2/cLineCandidates.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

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
    for (size_t uiNode = vecNodes.size(); uiNode-- > checkpoint.uiNodes;) {
        const structNode& node = vecNodes[uiNode];
        if (node.uiParent == uiNoNode) continue;
        if (node.uiPreviousSibling == uiNoNode) {
            vecNodes[node.uiParent].uiFirstChild = uiNoNode;
        } else {
            vecNodes[node.uiPreviousSibling].uiNextSibling = uiNoNode;
        }
    }
    vecNodes.resize(checkpoint.uiNodes);
    vecMadeBy.resize(checkpoint.uiNodes);
    for (size_t uiUndo = vecUndo.size(); uiUndo-- > checkpoint.uiUndo;) {
        vecEntries[vecUndo[uiUndo].first] = vecUndo[uiUndo].second;
    }
    vecUndo.resize(checkpoint.uiUndo);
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
    vecMadeBy.clear();
    vecEntries.clear();
    vecFront.clear();
    vecBack.clear();
    vecActive.clear();
    bHasLines = false;
    vecLines.clear();
    vecCheckpoints.clear();
    vecActiveSaved.clear();
    vecUndo.clear();
}

template <class tX>
void cLineCandidates<tX>::addLine(const tLine<tX>& line) {
    const tX& x = line.first.x;
    if (!bHasLines || x != lastX) {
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
    if (bHasLines && !bRootsMapped && !(lastLine < line)) mapRoots();
    bHasLines = true;
    lastX = x;
    lastLine = line;
    const size_t uiStamp = ++uiLines;
    const unsigned long ulLinePoints = countPoints(line);

    size_t uiKept = 0;
    for (const size_t uiEntry : vecActive) {
        if (mayTake(vecEntries[uiEntry], x)) vecActive[uiKept++] = uiEntry;
    }
    vecActive.resize(uiKept);

    vecBranches.clear();
    for (const size_t uiEntry : vecActive) {
        tEntry& entry = vecEntries[uiEntry];
        // A copy: new nodes may move the nodes.
        const structNode last = vecNodes[entry.second];
        if (isNextColumn(last.line.first.x, x) && linesTouch(line, last.line)) {
            vecUndo.emplace_back(uiEntry, entry);
            entry.first += ulLinePoints;
            entry.second = node(entry.second, line);
            vecMadeBy[entry.second] = uiStamp;
        } else if (last.line.first.x == x && last.uiParent != uiNoNode &&
                   linesTouch(line, vecNodes[last.uiParent].line)) {
            const size_t uiBranch = node(last.uiParent, line);
            if (vecMadeBy[uiBranch] == uiStamp) continue;
            vecMadeBy[uiBranch] = uiStamp;
            vecBranches.emplace_back(entry.first - countPoints(last.line) + ulLinePoints, uiBranch);
        }
    }
    keepLargestBranches(vecBranches);

    // Each branch goes in front of those made before it.
    const size_t uiFirstBranch = vecEntries.size();
    vecNextActive.clear();
    for (size_t i = vecBranches.size(); i > 0; --i) vecNextActive.push_back(uiFirstBranch + i - 1);
    for (const tEntry& branch : vecBranches) {
        vecFront.push_back(vecEntries.size());
        vecEntries.push_back(branch);
    }
    vecNextActive.insert(vecNextActive.end(), vecActive.begin(), vecActive.end());
    vecBack.push_back(vecEntries.size());
    vecNextActive.push_back(vecEntries.size());
    vecEntries.emplace_back(ulLinePoints, node(uiNoNode, line));
    vecActive.swap(vecNextActive);
}

template <class tX>
unsigned long cLineCandidates<tX>::getPoints(size_t uiIndex) const {
    return vecEntries[entryAt(uiIndex)].first;
}

template <class tX>
std::pair<std::uint64_t, std::uint64_t> cLineCandidates<tX>::getLinesHash(size_t uiIndex) const {
    const structNode& last = vecNodes[vecEntries[entryAt(uiIndex)].second];
    return {last.ulHash, last.ulHash2};
}

template <class tX>
tCandidateArea<tX> cLineCandidates<tX>::getCandidate(size_t uiIndex) const {
    const tEntry& entry = vecEntries[entryAt(uiIndex)];
    tCandidateArea<tX> candidate(entry.first, std::list<tLine<tX>>());
    for (size_t uiNode = entry.second; uiNode != uiNoNode; uiNode = vecNodes[uiNode].uiParent) {
        candidate.second.push_front(vecNodes[uiNode].line);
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
    size_t uiPrevious = uiNoNode;
    if (uiParent == uiNoNode) {
        if (bRootsMapped) {
            const auto inserted = mapRootNodes.emplace(line, vecNodes.size());
            if (!inserted.second) return inserted.first->second;
        }
    } else {
        for (size_t uiChild = vecNodes[uiParent].uiFirstChild; uiChild != uiNoNode;
             uiChild = vecNodes[uiChild].uiNextSibling) {
            if (sameLine(vecNodes[uiChild].line, line)) return uiChild;
            uiPrevious = uiChild;
        }
    }
    const size_t uiNode = vecNodes.size();
    if (uiParent != uiNoNode) {
        (uiPrevious == uiNoNode ? vecNodes[uiParent].uiFirstChild
                                : vecNodes[uiPrevious].uiNextSibling) = uiNode;
    }
    const std::pair<std::uint64_t, std::uint64_t> parentHash =
        uiParent == uiNoNode ? std::pair<std::uint64_t, std::uint64_t>(0, 0)
                             : std::pair<std::uint64_t, std::uint64_t>(vecNodes[uiParent].ulHash,
                                                                       vecNodes[uiParent].ulHash2);
    const auto hash = hashAfter(parentHash, line);
    vecNodes.push_back(
        structNode{line, uiParent, uiNoNode, uiNoNode, uiPrevious, hash.first, hash.second});
    vecMadeBy.push_back(0);
    return uiNode;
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
    const tX& lastX = vecNodes[entry.second].line.first.x;
    return !(lastX < x && x - lastX > 1);
}

template <class tX>
void cLineCandidates<tX>::mapRoots() {
    bRootsMapped = true;
    for (size_t uiNode = 0; uiNode < vecNodes.size(); ++uiNode) {
        if (vecNodes[uiNode].uiParent == uiNoNode)
            mapRootNodes.emplace(vecNodes[uiNode].line, uiNode);
    }
}

template <class tX>
void cLineCandidates<tX>::activateAll() {
    vecActive.clear();
    for (size_t i = 0; i < getNumberOfCandidates(); ++i) vecActive.push_back(entryAt(i));
}

template class cLineCandidates<unsigned int>;
template class cLineCandidates<unsigned long>;

}  // namespace nD2
}  // namespace algorithms
}  // namespace qel
