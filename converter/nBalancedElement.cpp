#include "converter/nBalancedElement.h"

#include "algorithms/nTidyQelObjects/nBalanceLists.h"
#include "elements/cList.h"

namespace nConvertToQel {

qel::cQelElement* createBalancedElement(std::list<qel::cQelElement*>& liElements) {
    liElements.remove(nullptr);
    if (liElements.empty()) return nullptr;
    if (liElements.size() == 1) return liElements.front();
    return qel::algorithms::nTidyQelObjects::nBalanceLists::createBalancedList(
        liElements, ulMaxListUnderobjects);
}

}  // namespace nConvertToQel
