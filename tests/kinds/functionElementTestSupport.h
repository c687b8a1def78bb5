// Shared helpers of the function and if element tests: small objects, their
// points, and both stored forms of whole objects.
#ifndef QEL_TESTS_KINDS_FUNCTIONELEMENTTESTSUPPORT_H
#define QEL_TESTS_KINDS_FUNCTIONELEMENTTESTSUPPORT_H

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cPoint.h"
#include "elements/cQelElement.h"
#include "elements/cRoot.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"

namespace qelTest {

// Deletes a whole object at the end of a test.
struct ObjectOwner {
    qel::cQelElement* pObject;
    explicit ObjectOwner(qel::cQelElement* pObject) : pObject(pObject) {}
    ~ObjectOwner() { qel::cQelElement::deleteObject(pObject); }
    ObjectOwner(const ObjectOwner&) = delete;
    ObjectOwner& operator=(const ObjectOwner&) = delete;
};

inline qel::cPoint* newPoint(std::initializer_list<double> values) {
    const qel::cVectorPosition vector = position(values);
    return new qel::cPoint(&vector);
}

// A point at (variable, dSecond).
inline qel::cPoint* pointOf(qel::cQelVariable* pVariable, double dSecond) {
    qel::cPoint* pPoint = newPoint({0, dSecond});
    pPoint->getPosition()->setVariable(1, pVariable);
    return pPoint;
}

// The positions an object evaluates to.
inline std::vector<std::vector<double>> pointsOf(const qel::cQelElement& object,
                                                 unsigned int uiObjectPoint = 0) {
    PositionCollector collector;
    std::list<qel::cVectorProperty> liProperties;
    object.evalueObject(collector, uiObjectPoint, liProperties);
    std::vector<std::vector<double>> points;
    for (const SeenPoint& seen : collector.seen) points.push_back(seen.position);
    return points;
}

inline std::string wholeXml(const qel::cQelElement& object) {
    std::ostringstream out;
    EXPECT_TRUE(object.storeXml(out));
    return out.str();
}

inline std::unique_ptr<qel::cQelElement, void (*)(qel::cQelElement*)> owned(
    qel::cQelElement* pObject) {
    return {pObject, [](qel::cQelElement* p) { qel::cQelElement::deleteObject(p); }};
}

// A whole object written in both forms reads back equal with status 0 and
// evaluates to the same points.
inline void expectObjectRoundTrips(const qel::cQelElement& object) {
    const std::vector<std::vector<double>> points = pointsOf(object);
    std::istringstream xmlIn(wholeXml(object));
    int iStatus = 0;
    auto fromXml = owned(qel::cQelElement::restoreXml(xmlIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromXml, nullptr);
    EXPECT_TRUE(fromXml->equal(object));
    EXPECT_EQ(pointsOf(*fromXml), points);

    std::ostringstream bits;
    ASSERT_TRUE(object.store(bits));
    std::istringstream bitsIn(bits.str());
    auto fromBits = owned(qel::cQelElement::restore(bitsIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromBits, nullptr);
    EXPECT_TRUE(fromBits->equal(object));
    EXPECT_EQ(pointsOf(*fromBits), points);
}

// An XML text read as one element with the given variables above.
inline qel::cQelElement* readElementXml(const std::string& text, int& outStatus,
                                        std::list<qel::cQelVariable*>& liVariables) {
    const Xml xml(text);
    EXPECT_FALSE(xml.document.Error()) << text;
    outStatus = 0;
    return qel::cQelElement::restoreXml(xml.root(), outStatus, liVariables);
}

// Reads one element of the compressed form below the root.
inline qel::cQelElement* readElementBits(const std::string& data, int& outStatus,
                                         std::list<qel::cQelVariable*>& liVariables,
                                         qel::cRoot* pRoot, unsigned int* pBitsRead = nullptr) {
    Reader reader(data);
    outStatus = 0;
    qel::cQelElement* pRead = qel::cQelElement::restoreInternal(
        reader, outStatus, liVariables, pRoot->getValidValueDomains(), pRoot);
    if (pBitsRead != nullptr) *pBitsRead = reader.getBitReadedCount();
    return pRead;
}

// A stored element cut short by whole bytes reads with a negative status,
// leaves the variable list as it was, and leaks nothing.
inline void expectPrefixesFail(const Stored& stored, qel::cRoot* pRoot) {
    for (size_t uiBytes = 0; uiBytes < stored.data.size(); ++uiBytes) {
        SCOPED_TRACE(uiBytes);
        int iStatus = 0;
        std::list<qel::cQelVariable*> liVariables;
        auto read =
            owned(readElementBits(stored.data.substr(0, uiBytes), iStatus, liVariables, pRoot));
        EXPECT_LT(iStatus, 0);
        EXPECT_TRUE(liVariables.empty());
    }
}

}  // namespace qelTest

#endif
