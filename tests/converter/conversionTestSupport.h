// Converted objects in the converter's tests: their evaluated points, the
// shape of their list trees, their round trips through both stored forms,
// and their evaluation back into an image compared with the original.
#ifndef QEL_TESTS_CONVERTER_CONVERSIONTESTSUPPORT_H
#define QEL_TESTS_CONVERTER_CONVERSIONTESTSUPPORT_H

#include <gtest/gtest.h>

#include <iostream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cQelElement.h"
#include "elements/iEvaluePosition.h"
#include "tests/converter/imageTestSupport.h"
#include "tools/nConvertFromQel.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"

namespace qelTest {

struct ObjectDeleter {
    void operator()(qel::cQelElement* pElement) const { qel::cQelElement::deleteObject(pElement); }
};
using ObjectPtr = std::unique_ptr<qel::cQelElement, ObjectDeleter>;

// A new point element at (x, y), the caller's.
inline qel::cPoint* pointAt(double dX, double dY) {
    qel::cVectorPosition position(2);
    position.setValue(1, dX);
    position.setValue(2, dY);
    return new qel::cPoint(&position);
}

// The evaluated points as "x,y:kind=entries" (the innermost property), in
// evaluation order; "bg" for a point without position entries.
class PointRecorder : public qel::iEvaluePosition {
public:
    bool evaluePosition(const qel::cVectorPosition& position,
                        const std::list<qel::cVectorProperty>& liProperties) override {
        std::string szPoint;
        for (unsigned int i = 1; i <= position.getNumberOfElements(); ++i) {
            if (i > 1) szPoint += ",";
            szPoint += std::to_string(static_cast<long long>(position.getValue(i)));
        }
        if (position.getNumberOfElements() == 0) szPoint = "bg";
        szPoint += ":";
        if (!liProperties.empty()) {
            const qel::cVectorProperty& property = liProperties.back();
            szPoint += std::to_string(property.getPropertyType()) + "=";
            for (unsigned int i = 1; i <= property.getNumberOfElements(); ++i) {
                if (i > 1) szPoint += ",";
                szPoint += std::to_string(static_cast<long long>(property.getValue(i)));
            }
        }
        vecPoints.push_back(szPoint);
        return true;
    }
    std::vector<std::string> vecPoints;
};

inline std::vector<std::string> pointsOf(const qel::cQelElement& object) {
    PointRecorder recorder;
    EXPECT_TRUE(object.evalueObjectSimple(recorder));
    return recorder.vecPoints;
}

// The shape of a list tree: a list of non-lists as its count, other lists
// in brackets, other elements as their type character.
inline std::string shapeOf(qel::cQelElement* pElement) {
    qel::cList* pList = dynamic_cast<qel::cList*>(pElement);
    if (pList == nullptr) return std::string(1, pElement->getType());
    const std::list<qel::cQelElement*> liSub = pList->getUnderobjects(1, 0);
    bool bAllLeaves = true;
    for (qel::cQelElement* pSub : liSub) bAllLeaves &= dynamic_cast<qel::cList*>(pSub) == nullptr;
    if (bAllLeaves && !liSub.empty()) return std::to_string(liSub.size());
    std::string szShape = "(";
    for (qel::cQelElement* pSub : liSub) {
        if (szShape.size() > 1) szShape += ",";
        szShape += shapeOf(pSub);
    }
    return szShape + ")";
}

inline qel::cQelElement* mainOf(qel::cQelElement* pRoot) {
    return pRoot->getNextQelElement();
}

// The object written in the compressed form (else as XML) and read back.
inline ObjectPtr readBack(const qel::cQelElement& object, bool bXml) {
    std::stringstream stream;
    EXPECT_TRUE(bXml ? object.storeXml(stream) : object.store(stream));
    int iStatus = -99;
    ObjectPtr read(bXml ? qel::cQelElement::restoreXml(stream, &iStatus)
                        : qel::cQelElement::restore(stream, &iStatus));
    EXPECT_EQ(iStatus, 0);
    return read;
}

// The object read back from both forms.
inline std::vector<ObjectPtr> readBackBoth(const qel::cQelElement& object) {
    std::vector<ObjectPtr> vecRead;
    vecRead.push_back(readBack(object, false));
    vecRead.push_back(readBack(object, true));
    return vecRead;
}

// The object evaluated into an image, its lines on the standard output
// kept from the test's output.
inline ImagePtr evaluated(const qel::cQelElement& object) {
    std::ostringstream out;
    std::streambuf* pOld = std::cout.rdbuf(out.rdbuf());
    int iStatus = -99;
    ImagePtr pImage(nConvertFromQel::convertToFipImage(object, 0, &iStatus));
    std::cout.rdbuf(pOld);
    EXPECT_EQ(iStatus, 0) << out.str();
    return pImage;
}

inline void expectSameImage(const fipImage& original, const fipImage& back,
                            const std::string& szName) {
    EXPECT_EQ(back.getWidth(), original.getWidth()) << szName;
    EXPECT_EQ(back.getHeight(), original.getHeight()) << szName;
    EXPECT_EQ(rgbPixelsOf(back), rgbPixelsOf(original)) << szName;
}

}  // namespace qelTest

#endif
