// Restructuring of list elements: grouping a sequence of elements into a
// tree of lists with a bounded number of subobjects each, flattening nested
// lists and rebalancing existing ones. Every operation keeps the
// left-to-right order of the elements that are not lists.
#ifndef QEL_ALGORITHMS_NTIDYQELOBJECTS_NBALANCELISTS_H
#define QEL_ALGORITHMS_NTIDYQELOBJECTS_NBALANCELISTS_H

#include <list>

namespace qel {

class cList;
class cQelElement;

namespace algorithms {
namespace nTidyQelObjects {
namespace nBalanceLists {

// Groups the elements of liElements bottom up into new list elements of at
// most ulMaxUnderobjects subobjects (below 2 counts as 2); afterwards the
// list holds the top-level elements. False when nothing needed grouping.
// Null entries are dropped.
bool createListUnderobjectTree(std::list<cQelElement*>& liElements,
                               unsigned long ulMaxUnderobjects);

// The grouped elements under one new list element without superior, which
// the caller owns.
cList* createBalancedList(std::list<cQelElement*>& liElements, unsigned long ulMaxUnderobjects);

// Replaces list elements among the subobjects of the list (at any depth of
// nesting) by their subobjects and destroys them.
cList* eliminateListTree(cList* pList);

// eliminateListTree for every list element from pElement on in element order.
cQelElement* eliminateListTrees(cQelElement* pElement);

// Regroups the subobjects of a list that has more than ulMaxUnderobjects.
cList* balanceList(cList* pList, unsigned long ulMaxUnderobjects);

// Flattens and regroups a list when it or one of the lists nested in it has
// more than ulMaxUnderobjects subobjects.
cList* balanceListTree(cList* pList, unsigned long ulMaxUnderobjects);

// balanceListTree (bListTrees) or balanceList for every list element from
// pElement on in element order.
cQelElement* balanceQelTreeLists(cQelElement* pElement, unsigned long ulMaxUnderobjects,
                                 bool bListTrees);

}  // namespace nBalanceLists
}  // namespace nTidyQelObjects
}  // namespace algorithms
}  // namespace qel

#endif
