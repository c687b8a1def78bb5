// Shared helpers of the set and matrix tests: points whose positions refer
// to variables, receivers, and reading objects in both forms.
#ifndef QEL_TESTS_KINDS_SETMATRIXTESTSUPPORT_H
#define QEL_TESTS_KINDS_SETMATRIXTESTSUPPORT_H

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "values/cQelVariable.h"

namespace qelTest {

// Deletes a whole object at the end of a test.
struct ObjectOwner {
    qel::cQelElement* pObject;
    explicit ObjectOwner(qel::cQelElement* pObject) : pObject(pObject) {}
    ~ObjectOwner() { qel::cQelElement::deleteObject(pObject); }
    ObjectOwner(const ObjectOwner&) = delete;
    ObjectOwner& operator=(const ObjectOwner&) = delete;
};

// A point whose position entries are the given variables.
inline qel::cPoint* newVariablePoint(std::vector<qel::cQelVariable*> vecVariables) {
    qel::cVectorPosition vector(static_cast<unsigned int>(vecVariables.size()));
    for (unsigned int i = 0; i < vecVariables.size(); ++i)
        vector.setVariable(i + 1, vecVariables[i]);
    return new qel::cPoint(&vector);
}

inline std::vector<std::vector<double>> positionsOf(const PositionCollector& collector) {
    std::vector<std::vector<double>> positions;
    for (const SeenPoint& point : collector.seen) positions.push_back(point.position);
    return positions;
}

// Asks the evaluation to stop once it has received uiStopAt points.
class StoppingCollector : public PositionCollector {
public:
    explicit StoppingCollector(size_t uiStopAt) : uiStopAt(uiStopAt) {}
    bool isEvaluationStopped() const override { return seen.size() >= uiStopAt; }

private:
    size_t uiStopAt;
};

inline std::vector<std::vector<double>> evaluatedPositions(const qel::cQelElement& element,
                                                           bool* pbAnswer = nullptr) {
    PositionCollector collector;
    const bool bAnswer = element.evalueObjectSimple(collector);
    if (pbAnswer != nullptr) *pbAnswer = bAnswer;
    return positionsOf(collector);
}

inline qel::cQelElement* readXmlObject(const std::string& szText, int& iStatus) {
    std::istringstream in(szText);
    iStatus = 99;
    return qel::cQelElement::restoreXml(in, &iStatus);
}

inline qel::cQelElement* readBitObject(const std::string& szData, int& iStatus) {
    std::istringstream in(szData);
    iStatus = 99;
    return qel::cQelElement::restore(in, &iStatus);
}

// Reads one element of an XML text with the element reader of the kind.
template <class tKind>
struct ElementXmlRead {
    TiXmlDocument document;
    int iStatus = 0;
    std::list<qel::cQelVariable*> liVariables;
    tKind* pRead = nullptr;

    explicit ElementXmlRead(const std::string& szText, std::list<qel::cQelVariable*> liAbove = {})
        : liVariables(std::move(liAbove)) {
        document.Parse(szText.c_str());
        pRead = new tKind(document.RootElement(), iStatus, liVariables);
    }
    ~ElementXmlRead() { qel::cQelElement::deleteObject(pRead); }
    ElementXmlRead(const ElementXmlRead&) = delete;
    ElementXmlRead& operator=(const ElementXmlRead&) = delete;
};

// A whole object written in the form and read back.
inline qel::cQelElement* roundTrip(const qel::cQelElement& object, bool bXml, int& iStatus) {
    std::ostringstream out;
    const bool bStored = bXml ? object.storeXml(out) : object.store(out);
    EXPECT_TRUE(bStored);
    return bXml ? readXmlObject(out.str(), iStatus) : readBitObject(out.str(), iStatus);
}

}  // namespace qelTest

#endif
