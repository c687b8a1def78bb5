// Sets, matrices and external objects read from small compressed objects
// whose counts ask for far more than their bits hold, side by side or nested:
// what the elements make from a count spends the budget of the read, and the
// variables in scope are neither searched through nor copied for each element.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "elements/cQelElement.h"
#include "kinds/cQelSet.h"
#include "tests/elements/allocationCounter.h"
#include "tests/kinds/definerInputsSupport.h"
#include "values/cQelVariable.h"

namespace {

using namespace qelTest;
using qel::cQelElement;

ElementPtr read(const std::string& data, bool bXml, int& iStatus) {
    std::istringstream in(data);
    iStatus = 99;
    return ElementPtr(bXml ? cQelElement::restoreXml(in, &iStatus)
                           : cQelElement::restore(in, &iStatus));
}

ElementPtr readCompressed(const std::string& data, int& iStatus) {
    return read(data, false, iStatus);
}

TEST(definerInputs, VectorsReferToTheVariablesInScope) {
    // A set of three variables over four siblings whose vectors refer to
    // the variable numbered 1: each finds the first variable of the set.
    int iStatus = 0;
    ElementPtr object = readCompressed(setsReferringUnderSets(1, 3, 4), iStatus);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(iStatus, 0);
    auto* pOuter = static_cast<qel::cQelSet*>(object->getQelElement('v', 1));
    for (unsigned int uiSibling = 0; uiSibling < 4; ++uiSibling) {
        SCOPED_TRACE(uiSibling);
        auto* pInner = static_cast<qel::cQelSet*>(object->getQelElement('v', 3 + 2 * uiSibling));
        ASSERT_EQ(pInner->getNumberOfVectors(), 1u);
        EXPECT_EQ(pInner->getVector(1)->getVariable(1), pOuter->getDefinedVariable(1));
    }
}

// Matrices of one dimension side by side in the XML form, each with a value
// vector whose entry number asks for uiElements entries and no variables:
// the reader adds one variable per dimension and entry.
std::string xmlMatricesWithLongVectors(unsigned int uiMatrices, unsigned int uiElements) {
    const std::string szMatrix =
        "<matrix dimensions=\"1\"><areas><vector type=\"area\"><value>0</value><value>0</value>"
        "</vector></areas><values><vector type=\"matrix\"><value number=\"" +
        std::to_string(uiElements) + "\">0</value></vector></values><point/></matrix>";
    std::string szText = "<root><main_qel_object><list>";
    for (unsigned int i = 0; i < uiMatrices; ++i) szText += szMatrix;
    return szText + "</list></main_qel_object></root>";
}

TEST(definerInputs, WhatCountsMakeSpendsTheBudgetOfTheRead) {
    // Each hostile input asks for twice the budget of its read or more, the
    // input beside it for less than half; the variables, the empty value
    // vectors and the variables the XML reader adds take no bits of their own.
    struct Case {
        const char* szName;
        std::string hostile;
        std::string ordinary;
        bool bXml;
        char cKind;
        unsigned int uiElements;
    };
    const std::vector<Case> cases = {
        {"sets side by side", siblingSets(8, 65536), siblingSets(2, 65536), false, 'v', 2},
        {"nested sets", nestedSets(8, 65536), nestedSets(2, 65536), false, 'v', 2},
        {"empty value vectors", siblingSets(24, 0, 65536), siblingSets(2, 0, 65536), false, 'v', 2},
        {"matrices", siblingMatrices(8, 65535), siblingMatrices(2, 65535), false, 'm', 2},
        {"matrices the XML reader completes", xmlMatricesWithLongVectors(60, 20000),
         xmlMatricesWithLongVectors(3, 20000), true, 'm', 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ASSERT_LT(c.hostile.size(), 16000u);
        int iStatus = 0;
        EXPECT_EQ(read(c.hostile, c.bXml, iStatus), nullptr);
        EXPECT_EQ(iStatus, -2);
        ElementPtr object = read(c.ordinary, c.bXml, iStatus);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(iStatus, c.bXml ? 2 : 0);
        EXPECT_EQ(object->getNumberOfElements(c.cKind), c.uiElements);
    }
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

TEST(definerInputs, SubobjectsOfAnExternalObjectShareTheVariablesInScope) {
    // More subobjects cost as much under a set of 4000 variables as under one.
    for (bool bXml : {false, true}) {
        SCOPED_TRACE(bXml ? "XML" : "compressed");
        const auto allocationsToRead = [bXml](unsigned long long ulVariables,
                                              unsigned long long ulSubobjects) {
            std::string data = externalObjectUnderSets(1, ulVariables, ulSubobjects);
            int iStatus = 0;
            if (bXml) {
                // The XML form of the set has a value vector.
                ElementPtr compressed = readCompressed(data, iStatus);
                auto* pSet = static_cast<qel::cQelSet*>(compressed->getQelElement('v', 1));
                EXPECT_TRUE(
                    pSet->addVector(qel::cVectorQelSet(static_cast<unsigned int>(ulVariables))));
                std::ostringstream out;
                EXPECT_TRUE(compressed->storeXml(out));
                data = out.str();
            }
            const unsigned long long ulBefore = qelTest::ulAllocations;
            ElementPtr object = read(data, bXml, iStatus);
            const unsigned long long ulMade = qelTest::ulAllocations - ulBefore;
            EXPECT_NE(object, nullptr);
            EXPECT_GE(iStatus, 0);
            return ulMade;
        };
        const auto costOfSubobjects = [&](unsigned long long ulVariables) {
            return allocationsToRead(ulVariables, 400) - allocationsToRead(ulVariables, 200);
        };
        const unsigned long long ulUnderOne = costOfSubobjects(1);
        EXPECT_LE(costOfSubobjects(4000), ulUnderOne + ulUnderOne / 4);
    }
}

}  // namespace
