// Sets, matrices and external objects read from small compressed objects
// whose counts ask for far more than their bits hold, side by side or nested:
// what the elements make from a count spends the budget of the read, and the
// variables in scope are neither searched through nor copied for each element.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "elements/cQelElement.h"
#include "kinds/cQelSet.h"
#include "tests/kinds/definerInputsSupport.h"
#include "values/cQelVariable.h"

namespace {

using namespace qelTest;
using qel::cQelElement;

ElementPtr readCompressed(const std::string& data, int& iStatus) {
    std::istringstream in(data);
    iStatus = 99;
    return ElementPtr(cQelElement::restore(in, &iStatus));
}

TEST(definerInputs, NestedSetsNumberTheirVariablesAfterThoseInScope) {
    // Two sets of three variables over three chains of four nested sets:
    // each chain finds the six variables above it, and only those.
    int iStatus = 0;
    ElementPtr object = readCompressed(setChainsUnderSets(2, 3, 3, 4), iStatus);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(iStatus, 0);
    ASSERT_EQ(object->getNumberOfElements('v'), 14u);
    for (unsigned int uiSet = 1; uiSet <= 14; ++uiSet) {
        SCOPED_TRACE(uiSet);
        auto* pSet = static_cast<qel::cQelSet*>(object->getQelElement('v', uiSet));
        const long long lFirst = (uiSet <= 2) ? 3 * uiSet - 2 : 7 + (uiSet - 3) % 4;
        EXPECT_EQ(pSet->getDefinedVariable(1)->getIntegerValue(), lFirst);
    }
}

}  // namespace
