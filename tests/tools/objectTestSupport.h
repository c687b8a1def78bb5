// Shared helpers of the tests of the image output and the object programs:
// objects owned until the end of a test, points, coloured points and lists,
// domains declared at a root, and the catching of the standard streams.
#ifndef QEL_TESTS_TOOLS_OBJECTTESTSUPPORT_H
#define QEL_TESTS_TOOLS_OBJECTTESTSUPPORT_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cQelElement.h"
#include "elements/cRoot.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cTypeDimension.h"
#include "values/cTypeProperty.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"

namespace qelTest {

constexpr unsigned int uiKindColor = 1;
constexpr unsigned int uiKindGrey = 2;
constexpr unsigned int uiKindTransparency = 200;

struct ObjectDeleter {
    void operator()(qel::cQelElement* pElement) const { qel::cQelElement::deleteObject(pElement); }
};
using ObjectPtr = std::unique_ptr<qel::cQelElement, ObjectDeleter>;
using RootObjectPtr = std::unique_ptr<qel::cRoot, ObjectDeleter>;

inline qel::cVectorPosition positionOf(std::initializer_list<double> values) {
    qel::cVectorPosition vector(static_cast<unsigned int>(values.size()));
    unsigned int uiPosition = 1;
    for (double dValue : values) vector.setValue(uiPosition++, dValue);
    return vector;
}

inline qel::cVectorProperty propertyOf(unsigned int uiKind, std::initializer_list<double> values) {
    qel::cVectorProperty vector(uiKind, static_cast<unsigned int>(values.size()));
    unsigned int uiPosition = 1;
    for (double dValue : values) vector.setValue(uiPosition++, dValue);
    return vector;
}

// A point without superior; no values give the background point.
inline qel::cPoint* newPoint(std::initializer_list<double> values) {
    const qel::cVectorPosition vector = positionOf(values);
    return new qel::cPoint(&vector);
}

// A property element of the kind over the element.
inline qel::cProperty* newProperty(unsigned int uiKind, std::initializer_list<double> values,
                                   qel::cQelElement* pElement) {
    return new qel::cProperty(propertyOf(uiKind, values), pElement);
}

inline qel::cProperty* newColoredPoint(std::initializer_list<double> position, double dRed,
                                       double dGreen, double dBlue) {
    return newProperty(uiKindColor, {dRed, dGreen, dBlue}, newPoint(position));
}

inline qel::cList* newList(std::list<qel::cQelElement*> liElements) {
    return new qel::cList(liElements);
}

// Domains, each given as a new domain that the declaration frees.
inline void declare(qel::cRoot& root, const qel::cTypeElement& type, qel::cDomain* pDomain) {
    root.getDomains()->addDomain(type, *pDomain);
    delete pDomain;
}

inline qel::cDomain* naturalUpTo(unsigned long long ulMaximum, double dScaling = 1.0) {
    return new qel::cDomainNaturalNumber(ulMaximum, dScaling);
}

inline qel::cDomain* bits(unsigned int uiBits) {
    return new qel::cDomainNaturalNumberBit(uiBits);
}

// A vector domain over the element domains, which it frees.
inline qel::cDomain* vectorOf(std::vector<qel::cDomain*> vecElements) {
    qel::cDomain* pVector = new qel::cDomainVector(vecElements);
    for (qel::cDomain* pElement : vecElements) delete pElement;
    return pVector;
}

// Positions of 0..ulMaxX and 0..ulMaxY, dimension 1 horizontal.
inline void declarePlane(qel::cRoot& root, unsigned long long ulMaxX, unsigned long long ulMaxY) {
    declare(root, qel::cTypeDimension(2), vectorOf({naturalUpTo(ulMaxX), naturalUpTo(ulMaxY)}));
}

// Colours of three 8-bit channels.
inline void declareRgb(qel::cRoot& root) {
    declare(root, qel::cTypeProperty(uiKindColor), vectorOf({bits(8), bits(8), bits(8)}));
}

// A root over the main object with a plane and 8-bit colours.
inline RootObjectPtr newPicture(qel::cQelElement* pMain, unsigned long long ulMaxX,
                                unsigned long long ulMaxY) {
    RootObjectPtr pRoot(new qel::cRoot(pMain));
    declarePlane(*pRoot, ulMaxX, ulMaxY);
    declareRgb(*pRoot);
    return pRoot;
}

// The XML form that the system writes of an object.
inline std::string xmlOf(const qel::cQelElement& element) {
    std::ostringstream stream;
    element.storeXml(stream);
    return stream.str();
}

// Catches what is written to a standard stream while the object lives.
class CaughtStream {
public:
    explicit CaughtStream(std::ostream& stream) : stream(stream), pPrevious(stream.rdbuf()) {
        stream.rdbuf(caught.rdbuf());
    }
    CaughtStream(const CaughtStream&) = delete;
    CaughtStream& operator=(const CaughtStream&) = delete;
    ~CaughtStream() { stream.rdbuf(pPrevious); }

    std::string text() const { return caught.str(); }

private:
    std::ostream& stream;
    std::streambuf* pPrevious;
    std::ostringstream caught;
};

}  // namespace qelTest

#endif
