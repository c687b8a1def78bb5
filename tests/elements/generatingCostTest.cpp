// What generating the domains of an object costs, counted in allocations
// (this program counts every call of the global operator new): the values
// walked are not kept one allocation each, neither when new domains are
// made for them nor when the domains in force hold them.
#include <gtest/gtest.h>

#include <list>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "kinds/cArea.h"
#include "kinds/cFunction.h"
#include "kinds/cFunctionValue.h"
#include "tests/elements/allocationCounter.h"
#include "tests/elements/rootTestSupport.h"
#include "values/cVectorArea.h"

namespace {

using qel::cQelElement;
using qel::cRoot;
using qelTest::RootPtr;

// A root over a list of uiCount functions of a constant each and uiCount
// areas of two subareas each, all values different.
RootPtr functionsAndAreas(unsigned int uiCount) {
    std::list<cQelElement*> liElements;
    for (unsigned int uiIndex = 0; uiIndex < uiCount; ++uiIndex) {
        const double dValue = 0.25 * uiIndex;
        liElements.push_back(
            new qel::cFunction(new qel::cFunctionValue(dValue), new qel::cPoint()));
        const long long lBound = uiIndex;
        auto* pArea = new qel::cArea(qel::cVectorArea(lBound, lBound + 1), new qel::cPoint());
        EXPECT_TRUE(pArea->addSubarea(qel::cVectorArea(-lBound, lBound + 2)));
        liElements.push_back(pArea);
    }
    return RootPtr(new cRoot(new qel::cList(liElements)));
}

// The allocations of the first generation (new domains) or of the second
// one (the domains in force hold every value).
unsigned long long allocationsToGenerate(unsigned int uiCount, bool bSecond) {
    RootPtr root = functionsAndAreas(uiCount);
    if (bSecond) root->generateNeededDomains(false);
    const unsigned long long ulBefore = qelTest::ulAllocations;
    root->generateNeededDomains(false);
    return qelTest::ulAllocations - ulBefore;
}

TEST(generatingCost, ValuesAreNotKeptOneAllocationEach) {
    const unsigned int uiCount = 2000;
    for (bool bSecond : {false, true}) {
        SCOPED_TRACE(bSecond ? "domains in force hold the values" : "new domains");
        const unsigned long long ulSingle = allocationsToGenerate(uiCount, bSecond);
        const unsigned long long ulDouble = allocationsToGenerate(2 * uiCount, bSecond);
        // The walk itself takes a few blocks per hundred elements.
        EXPECT_LT(ulDouble - ulSingle, uiCount / 4);
    }
}

}  // namespace
