#include "algorithms/nD2/cLineCandidates.h"

namespace qel {
namespace algorithms {
namespace nD2 {

namespace {

template <class tX>
bool sameLine(const tLine<tX>& line, const tLine<tX>& other) {
    return line.first.x == other.first.x && line.first.y == other.first.y &&
           line.second.x == other.second.x && line.second.y == other.second.y;
}

}  // namespace

template <class tX>
cLineCandidates<tX>::cLineCandidates(const tPointSet<tX>& points) {
    collect(points);
}

template <class tX>
void cLineCandidates<tX>::collect(const tPointSet<tX>& points) {
    clear();
    auto it = points.begin();
    while (it != points.end()) {
        tLine<tX> line(*it, *it);
        for (++it; it != points.end() && it->x == line.second.x && it->y > line.second.y &&
                   it->y - line.second.y == 1;
             ++it) {
            line.second = *it;
        }
        addLine(line);
    }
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
}

template <class tX>
void cLineCandidates<tX>::addLine(const tLine<tX>& line) {
    const tX& x = line.first.x;
    // Lines column by column let the walk drop candidates for good; a line
    // of an earlier column needs all of them again.
    if (bHasLines && x < lastX) activateAll();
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
    size_t* pLink = nullptr;
    if (uiParent == uiNoNode) {
        if (bRootsMapped) {
            const auto inserted = mapRootNodes.emplace(line, vecNodes.size());
            if (!inserted.second) return inserted.first->second;
        }
    } else {
        pLink = &vecNodes[uiParent].uiFirstChild;
        for (; *pLink != uiNoNode; pLink = &vecNodes[*pLink].uiNextSibling) {
            if (sameLine(vecNodes[*pLink].line, line)) return *pLink;
        }
    }
    const size_t uiNode = vecNodes.size();
    if (pLink != nullptr) *pLink = uiNode;
    vecNodes.push_back(structNode{line, uiParent, uiNoNode, uiNoNode});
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
