// What writing an object costs, counted in allocations (this program counts
// every call of the global operator new): sub-roots nested in each other are
// written and sized in work that grows with their number, not its square or
// cube, and a deeply nested object reads back equal in both forms.
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>

#include "elements/cList.h"
#include "elements/cRoot.h"
#include "tests/elements/allocationCounter.h"
#include "tests/elements/rootTestSupport.h"

namespace {

using qel::cQelElement;
using qel::cRoot;
using qelTest::ElementPtr;
using qelTest::RootPtr;

// A root over a plane whose sub-root holds the next one, uiLevels roots in
// all, each over a list of points with positions.
RootPtr nestedRoots(unsigned int uiLevels) {
    RootPtr top(new cRoot(qelTest::newPoint({1, 2})));
    qelTest::declarePlane(*top);
    cRoot* pLevel = top.get();
    for (unsigned int uiLevel = 1; uiLevel < uiLevels; ++uiLevel) {
        const double dCoordinate = uiLevel % 256;
        const std::list<cQelElement*> liPoints{qelTest::newPoint({dCoordinate, 3}),
                                               qelTest::newPoint({4, dCoordinate})};
        pLevel = new cRoot(new qel::cList(liPoints), pLevel);
    }
    return top;
}

std::string bitsOf(const cQelElement& element) {
    std::ostringstream out;
    EXPECT_TRUE(element.store(out));
    return out.str();
}

std::string xmlOf(const cQelElement& element) {
    std::ostringstream out;
    EXPECT_TRUE(element.storeXml(out));
    return out.str();
}

// The allocations that writing, or sizing, the nested roots makes.
unsigned long long allocationsToWrite(unsigned int uiLevels, bool bSize) {
    RootPtr top = nestedRoots(uiLevels);
    std::ostringstream out;
    const unsigned long long ulBefore = qelTest::ulAllocations;
    if (bSize) {
        EXPECT_NE(top->getCompressedSize(), 0u);
    } else {
        EXPECT_TRUE(top->store(out));
    }
    return qelTest::ulAllocations - ulBefore;
}

TEST(writingCost, NestedSubRootsCostInProportionToTheirNumber) {
    for (bool bSize : {false, true}) {
        SCOPED_TRACE(bSize ? "getCompressedSize" : "store");
        const unsigned long long ulSingle = allocationsToWrite(40, bSize);
        const unsigned long long ulDouble = allocationsToWrite(80, bSize);
        EXPECT_LT(ulDouble, 2 * ulSingle + ulSingle / 4);
    }
}

TEST(writingCost, DeeplyNestedSubRootsReadBackEqual) {
    RootPtr top = nestedRoots(300);
    const std::string bits = bitsOf(*top);
    EXPECT_EQ(top->getCompressedSize(), 8 * bits.size());
    for (bool bXml : {true, false}) {
        SCOPED_TRACE(bXml ? "XML" : "compressed");
        std::istringstream in(bXml ? xmlOf(*top) : bits);
        int iStatus = 99;
        ElementPtr read(bXml ? cQelElement::restoreXml(in, &iStatus)
                             : cQelElement::restore(in, &iStatus));
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->equal(*top));
        EXPECT_EQ(bitsOf(*read), bits);
    }
}

}  // namespace
