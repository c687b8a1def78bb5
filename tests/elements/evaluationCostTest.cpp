// What reading and evaluating a list of coloured points costs, counted in
// allocations (this program counts every call of the global operator new):
// a point more costs the same whatever the list's length, and evaluating
// the points allocates nothing per point.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "elements/cEvaluePositionList.h"
#include "elements/cEvalueSimpleRGBA255.h"
#include "elements/cQelElement.h"
#include "tests/elements/allocationCounter.h"
#include "tests/elements/rootTestSupport.h"

namespace {

using qel::cQelElement;
using ObjectPtr = qelTest::ElementPtr;

// A root over a list of coloured points; with bPositionDomain the root
// declares the position domain, else the standard domain serves. Storing a
// property needs its kind declared.
std::string colouredPointsXml(unsigned int uiPoints, bool bPositionDomain) {
    std::string szText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<domains>\n";
    if (bPositionDomain) {
        szText +=
            "<dim count=\"2\">\n<dimension number=\"1\" direction=\"horizontal\"/>\n"
            "<dimension number=\"2\" direction=\"vertical\"/>\n<vector elements=\"2\">\n"
            "<naturalNumber max=\"1023\" />\n<naturalNumber max=\"1023\" />\n</vector>\n</dim>\n";
    }
    szText +=
        "<property name=\"colorRGB\" >\n<vector elements=\"3\">\n<naturalNumberB bit=\"8\" />\n"
        "<naturalNumberB bit=\"8\" />\n<naturalNumberB bit=\"8\" />\n</vector>\n</property>\n"
        "</domains>\n";
    szText += "<main_qel_object>\n<list>\n";
    for (unsigned int i = 0; i < uiPoints; ++i) {
        szText += "<property>\n<vector type=\"property.colorRGB\">\n<value>" +
                  std::to_string(i % 256) + "</value>\n<value>7</value>\n<value>9</value>\n" +
                  "</vector>\n<point>\n<vector type=\"position\">\n<value>" +
                  std::to_string(i % 1024) + "</value>\n<value>" + std::to_string(i / 1024) +
                  "</value>\n</vector>\n</point>\n</property>\n";
    }
    return szText + "</list>\n</main_qel_object>\n</root>\n";
}

ObjectPtr readXml(const std::string& szText) {
    std::istringstream in(szText);
    int iStatus = 99;
    ObjectPtr object(cQelElement::restoreXml(in, &iStatus));
    EXPECT_EQ(iStatus, 0);
    return object;
}

std::string compressedOf(const cQelElement& object) {
    std::ostringstream out;
    EXPECT_TRUE(object.store(out));
    return out.str();
}

// The allocations that reading the compressed form of the object makes.
unsigned long long allocationsToRead(const std::string& szBytes) {
    std::istringstream in(szBytes);
    const unsigned long long ulBefore = qelTest::ulAllocations;
    int iStatus = 99;
    ObjectPtr object(cQelElement::restore(in, &iStatus));
    const unsigned long long ulMade = qelTest::ulAllocations - ulBefore;
    EXPECT_EQ(iStatus, 0);
    EXPECT_NE(object, nullptr);
    return ulMade;
}

TEST(evaluationCost, APointReadCostsItsElementsAndItsListEntry) {
    // The property, the point and the list entry; the domains each of them
    // is read with are found once for the whole list, also where the
    // standard domains serve.
    for (bool bDomains : {true, false}) {
        SCOPED_TRACE(bDomains ? "declared position domain" : "standard position domain");
        const ObjectPtr small = readXml(colouredPointsXml(200, bDomains));
        const ObjectPtr large = readXml(colouredPointsXml(400, bDomains));
        ASSERT_NE(small, nullptr);
        ASSERT_NE(large, nullptr);
        const unsigned long long ulMore =
            allocationsToRead(compressedOf(*large)) - allocationsToRead(compressedOf(*small));
        EXPECT_LE(ulMore, 3u * 200u);
    }
}

// Counts the points handed to it; allocates nothing itself.
class cPointCounter : public qel::cEvalueSimpleRGBA255 {
public:
    cPointCounter() : cEvalueSimpleRGBA255(1024, 1) {}
    bool evaluePosition(const qel::cVectorPosition& position,
                        const std::list<qel::cVectorProperty>& liProperties) override {
        ++uiPoints;
        if (liProperties.size() != 1) ++uiWrongProperties;
        return cEvalueSimpleRGBA255::evaluePosition(position, liProperties);
    }
    unsigned int uiPoints = 0;
    unsigned int uiWrongProperties = 0;
};

TEST(evaluationCost, EvaluatingAllocatesNothingPerPoint) {
    const ObjectPtr object = readXml(colouredPointsXml(1000, true));
    ASSERT_NE(object, nullptr);
    cPointCounter counter;
    ASSERT_TRUE(object->evalueObjectSimple(counter));
    const unsigned long long ulBefore = qelTest::ulAllocations;
    cPointCounter again;
    ASSERT_TRUE(object->evalueObjectSimple(again));
    EXPECT_LT(qelTest::ulAllocations - ulBefore, 20u);
    EXPECT_EQ(again.uiPoints, 1000u);
    EXPECT_EQ(again.uiWrongProperties, 0u);
    // Each point got the colour of its own property.
    for (unsigned int i = 0; i < 1000; i += 97) {
        const std::list<qel::cVectorProperty> liColour =
            again.getPointProperties(qelTest::position({double(i % 1024), 0.0}));
        ASSERT_EQ(liColour.size(), 2u);
        EXPECT_EQ(liColour.back().getValue(1), double(i % 256));
    }
}

}  // namespace
