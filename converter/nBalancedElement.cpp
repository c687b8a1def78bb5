#include "converter/nBalancedElement.h"

#include <utility>

#include "algorithms/nTidyQelObjects/nBalanceLists.h"
#include "elements/cList.h"

namespace nConvertToQel {

qel::cQelElement* createBalancedElement(std::list<qel::cQelElement*>& liElements) {
    liElements.remove(nullptr);
    if (liElements.empty()) return nullptr;
    if (liElements.size() == 1) return liElements.front();
    qel::algorithms::nTidyQelObjects::nBalanceLists::createListUnderobjectTree(
        liElements, ulMaxListUnderobjects);
    // The top list takes the grouped elements over instead of a copy.
    std::list<qel::cQelElement*> liTop;
    liTop.swap(liElements);
    return new qel::cList(std::move(liTop));
}

}  // namespace nConvertToQel
