// What the tests of grouped lists read off a tree: its shape of lists and
// the order of its test points.
#ifndef QEL_TESTS_ALGORITHMS_NTIDYQELOBJECTS_LISTSHAPETESTSUPPORT_H
#define QEL_TESTS_ALGORITHMS_NTIDYQELOBJECTS_LISTSHAPETESTSUPPORT_H

#include <list>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "tests/elements/elementTestSupport.h"

namespace qelTest {

// A list whose subobjects are all non-lists as its count, any other list
// as its subobjects in brackets, other elements as "p".
inline std::string shapeOf(qel::cQelElement* pElement) {
    qel::cList* pList = dynamic_cast<qel::cList*>(pElement);
    if (pList == nullptr) return "p";
    const std::list<qel::cQelElement*> liSub = pList->getUnderobjects(1, 0);
    bool bAllLeaves = true;
    for (qel::cQelElement* pSub : liSub)
        bAllLeaves = bAllLeaves && dynamic_cast<qel::cList*>(pSub) == nullptr;
    if (bAllLeaves) return std::to_string(liSub.size());
    std::string text = "(";
    for (qel::cQelElement* pSub : liSub) {
        if (text.size() > 1) text += ",";
        text += shapeOf(pSub);
    }
    return text + ")";
}

// The test points' numbers in element order.
inline std::vector<int> pointOrder(qel::cQelElement* pTop) {
    std::vector<int> vecNumbers;
    for (qel::cQelElement* pElement : subtreeOf(pTop)) {
        if (const TestPoint* pPoint = dynamic_cast<const TestPoint*>(pElement)) {
            vecNumbers.push_back(pPoint->number());
        }
    }
    return vecNumbers;
}

}  // namespace qelTest

#endif
