#include "elements/nPropertiesInForce.h"

#include <iterator>

#include "values/cVectorProperty.h"

namespace qel {

namespace nPropertiesInForce {

namespace {

// Enough for the nesting of property elements that objects have; more
// nodes dropped at once are freed.
constexpr std::size_t uiMaxSpareNodes = 64;

// Nodes dropped on this thread, ready for the next copies. Their vectors
// use no variables, so that they hold no registration while they wait.
std::list<cVectorProperty>& spareNodes() {
    thread_local std::list<cVectorProperty> liSpare;
    return liSpare;
}

}  // namespace

void append(std::list<cVectorProperty>& liInForce, const cVectorProperty& property) {
    std::list<cVectorProperty>& liSpare = spareNodes();
    if (liSpare.empty()) {
        liInForce.push_back(property);
        return;
    }
    cVectorProperty& copy = liSpare.front();
    copy = property;
    copy.setDefiningQelElement(property.getDefiningQelElement(), false);
    liInForce.splice(liInForce.end(), liSpare, liSpare.begin());
}

void dropAfter(std::list<cVectorProperty>& liInForce, std::size_t uiKept) {
    std::list<cVectorProperty>& liSpare = spareNodes();
    while (liInForce.size() > uiKept) {
        const auto itLast = std::prev(liInForce.end());
        if (liSpare.size() < uiMaxSpareNodes && !itLast->hasVariables()) {
            liSpare.splice(liSpare.begin(), liInForce, itLast);
        } else {
            liInForce.erase(itLast);
        }
    }
}

}  // namespace nPropertiesInForce

}  // namespace qel
