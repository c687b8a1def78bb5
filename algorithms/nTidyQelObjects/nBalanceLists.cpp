#include "algorithms/nTidyQelObjects/nBalanceLists.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "elements/cList.h"
#include "elements/cQelElement.h"

namespace qel {
namespace algorithms {
namespace nTidyQelObjects {
namespace nBalanceLists {

namespace {

unsigned long atLeastTwo(unsigned long ulMaxUnderobjects) {
    return std::max(ulMaxUnderobjects, 2UL);
}

// The smallest k with m^k >= n (n > m >= 2), and m^(k - 1); computed with
// whole numbers so that exact powers of m get no extra level.
void levelsFor(std::size_t n, unsigned long m, unsigned long& ulLevels, std::size_t& uiLowerPower) {
    ulLevels = 1;
    uiLowerPower = 1;
    std::size_t uiPower = m;
    while (uiPower < n) {
        ++ulLevels;
        uiLowerPower = uiPower;
        if (uiPower > n / m) break;  // the next power is at least n
        uiPower *= m;
    }
}

// One grouping pass with group size g: the front elements go in groups of g
// under new lists; the last groups are split so that no list gets a single
// element (one element left over stays as it is).
void groupPass(std::list<cQelElement*>& liElements, std::size_t g, unsigned long m) {
    std::list<cQelElement*> liResult;
    while (!liElements.empty()) {
        const std::size_t uiLeft = liElements.size();
        if (uiLeft == 1) {
            liResult.push_back(liElements.front());
            liElements.pop_front();
            break;
        }
        std::size_t uiTake = std::min(g, uiLeft);
        if (uiLeft == g + 1) {
            if (uiLeft > 3) {
                uiTake = uiLeft - 2;
            } else {
                uiTake = m == 2 ? 2 : 3;
            }
        }
        std::list<cQelElement*> liGroup;
        liGroup.splice(liGroup.end(), liElements, liElements.begin(),
                       std::next(liElements.begin(), static_cast<std::ptrdiff_t>(uiTake)));
        liResult.push_back(new cList(std::move(liGroup)));
    }
    liElements.swap(liResult);
}

std::list<cQelElement*> withoutNulls(std::list<cQelElement*> liElements) {
    liElements.remove(nullptr);
    return liElements;
}

// The subobjects of the list with every nested list replaced by its own
// subobjects, at any depth; the nested lists are added to vecNested in the
// order met (outer ones before the lists inside them).
std::list<cQelElement*> flattened(cList& list, std::vector<cList*>& vecNested) {
    std::list<cQelElement*> liFlat = withoutNulls(list.getUnderobjects(1, 0));
    for (auto itElement = liFlat.begin(); itElement != liFlat.end();) {
        cList* pNested =
            (*itElement)->getType() == 'l' ? dynamic_cast<cList*>(*itElement) : nullptr;
        if (pNested == nullptr) {
            ++itElement;
            continue;
        }
        vecNested.push_back(pNested);
        std::list<cQelElement*> liInner = withoutNulls(pNested->getUnderobjects(1, 0));
        itElement = liFlat.erase(itElement);
        // The walk goes on at the first of the inserted elements.
        itElement = liFlat.insert(itElement, liInner.begin(), liInner.end());
    }
    return liFlat;
}

// The nested lists hold nothing any more; the innermost go first.
void destroyEmptied(std::vector<cList*>& vecNested) {
    for (auto itList = vecNested.rbegin(); itList != vecNested.rend(); ++itList) delete *itList;
    vecNested.clear();
}

// Applies the operation to every list element from pElement on in element
// order.
template <class tOperation>
void forEveryList(cQelElement* pElement, tOperation operation) {
    for (cQelElement* pFound = pElement->getQelElement('l', 1, false); pFound != nullptr;
         pFound = pFound->getNextQelElement('l')) {
        if (cList* pList = dynamic_cast<cList*>(pFound)) operation(pList);
    }
}

}  // namespace

bool createListUnderobjectTree(std::list<cQelElement*>& liElements,
                               unsigned long ulMaxUnderobjects) {
    const unsigned long m = atLeastTwo(ulMaxUnderobjects);
    liElements.remove(nullptr);
    const std::size_t n = liElements.size();
    if (m >= n || (m == 2 && n == 3)) return false;

    unsigned long ulLevels = 0;
    std::size_t uiLowerPower = 0;
    levelsFor(n, m, ulLevels, uiLowerPower);
    const std::size_t g = std::max<std::size_t>((n + uiLowerPower - 1) / uiLowerPower, 2);

    groupPass(liElements, g, m);
    for (unsigned long ulPass = 0; ulLevels - 1 > 1 && ulPass < ulLevels - 2; ++ulPass) {
        if (liElements.size() <= m) break;
        groupPass(liElements, m, m);
    }
    return true;
}

cList* createBalancedList(std::list<cQelElement*>& liElements, unsigned long ulMaxUnderobjects) {
    createListUnderobjectTree(liElements, ulMaxUnderobjects);
    return new cList(liElements);
}

cList* eliminateListTree(cList* pList) {
    if (pList == nullptr) return pList;
    std::vector<cList*> vecNested;
    std::list<cQelElement*> liFlat = flattened(*pList, vecNested);
    if (vecNested.empty()) return pList;
    // Fewer than two elements cannot replace the subobjects; the nested
    // lists then still hold theirs and must stay.
    if (pList->replaceAllUnderobjects(liFlat, false)) destroyEmptied(vecNested);
    return pList;
}

cQelElement* eliminateListTrees(cQelElement* pElement) {
    if (pElement == nullptr) return pElement;
    forEveryList(pElement, [](cList* pList) { eliminateListTree(pList); });
    return pElement;
}

cList* balanceList(cList* pList, unsigned long ulMaxUnderobjects) {
    if (pList == nullptr || pList->getNumberOfUnderobjects() <= ulMaxUnderobjects) return pList;
    std::list<cQelElement*> liElements = pList->getUnderobjects(1, 0);
    if (createListUnderobjectTree(liElements, ulMaxUnderobjects)) {
        pList->replaceAllUnderobjects(liElements, false);
    }
    return pList;
}

cList* balanceListTree(cList* pList, unsigned long ulMaxUnderobjects) {
    if (pList == nullptr) return pList;
    const unsigned long m = atLeastTwo(ulMaxUnderobjects);
    std::vector<cList*> vecNested;
    std::list<cQelElement*> liFlat = flattened(*pList, vecNested);
    bool bNeeded = pList->getNumberOfUnderobjects() > m;
    for (const cList* pNested : vecNested) {
        if (pNested->getNumberOfUnderobjects() > m) bNeeded = true;
    }
    if (!bNeeded) return pList;
    createListUnderobjectTree(liFlat, m);
    if (pList->replaceAllUnderobjects(liFlat, false)) destroyEmptied(vecNested);
    return pList;
}

cQelElement* balanceQelTreeLists(cQelElement* pElement, unsigned long ulMaxUnderobjects,
                                 bool bListTrees) {
    if (pElement == nullptr) return pElement;
    forEveryList(pElement, [ulMaxUnderobjects, bListTrees](cList* pList) {
        if (bListTrees) {
            balanceListTree(pList, ulMaxUnderobjects);
        } else {
            balanceList(pList, ulMaxUnderobjects);
        }
    });
    return pElement;
}

}  // namespace nBalanceLists
}  // namespace nTidyQelObjects
}  // namespace algorithms
}  // namespace qel
