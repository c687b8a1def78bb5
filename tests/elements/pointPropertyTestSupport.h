// Shared helpers of the point, property and element tree tests: vectors
// from values, receivers that record what an evaluation hands them, and the
// stored forms of an element.
#ifndef QEL_TESTS_ELEMENTS_POINTPROPERTYTESTSUPPORT_H
#define QEL_TESTS_ELEMENTS_POINTPROPERTYTESTSUPPORT_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cQelElement.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "tests/values/valueTestSupport.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"

namespace qelTest {

inline qel::cVectorPosition position(std::initializer_list<double> values) {
    qel::cVectorPosition vector(static_cast<unsigned int>(values.size()));
    unsigned int uiPosition = 1;
    for (double dValue : values) vector.setValue(uiPosition++, dValue);
    return vector;
}

inline qel::cVectorProperty property(unsigned int uiKind, std::initializer_list<double> values) {
    qel::cVectorProperty vector(uiKind, static_cast<unsigned int>(values.size()));
    unsigned int uiPosition = 1;
    for (double dValue : values) vector.setValue(uiPosition++, dValue);
    return vector;
}

inline std::vector<double> valuesOf(const qel::cQelVector& vector) {
    std::vector<double> values;
    for (unsigned int i = 1; i <= vector.getNumberOfElements(); ++i) {
        values.push_back(vector.getValue(i));
    }
    return values;
}

// One point handed to a receiver, with the property vectors in force.
struct SeenPoint {
    std::vector<double> position;
    std::vector<unsigned int> kinds;
    std::vector<const qel::cQelElement*> definers;
};

// Records every point; answers false from the uiStopAfter-th point on
// (0: never).
class PositionCollector : public qel::iEvaluePosition {
public:
    explicit PositionCollector(size_t uiStopAfter = 0) : uiStopAfter(uiStopAfter) {}

    bool evaluePosition(const qel::cVectorPosition& vPosition,
                        const std::list<qel::cVectorProperty>& vProperties) override {
        SeenPoint point;
        point.position = valuesOf(vPosition);
        for (const qel::cVectorProperty& vector : vProperties) {
            point.kinds.push_back(vector.getPropertyType());
            point.definers.push_back(vector.getDefiningQelElement());
        }
        seen.push_back(point);
        return uiStopAfter == 0 || seen.size() < uiStopAfter;
    }

    std::vector<SeenPoint> seen;

private:
    size_t uiStopAfter;
};

// Records every element with the property kinds in force.
class ElementCollector : public qel::iEvalueQelElement {
public:
    bool evalueElement(const qel::cQelElement& element,
                       const std::list<qel::cVectorProperty>& liVecProperties) override {
        elements.push_back(&element);
        std::vector<unsigned int> vecKinds;
        for (const qel::cVectorProperty& vector : liVecProperties) {
            vecKinds.push_back(vector.getPropertyType());
        }
        kinds.push_back(vecKinds);
        return bAnswer;
    }

    std::vector<const qel::cQelElement*> elements;
    std::vector<std::vector<unsigned int>> kinds;
    bool bAnswer = true;
};

// The XML text of an element, which must store.
inline std::string elementXml(const qel::cQelElement& element) {
    std::ostringstream out;
    EXPECT_TRUE(element.storeXml(out));
    return out.str();
}

// The compressed form of an element written from a fresh writer.
inline Stored elementBits(const qel::cQelElement& element) {
    Writer writer;
    Stored stored;
    stored.bOk = element.storeBit(writer.out, writer.cRest, writer.uiRestBits);
    stored.ulBits = writer.bitsWritten();
    stored.data = writer.finish();
    return stored;
}

}  // namespace qelTest

#endif
