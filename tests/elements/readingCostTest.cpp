// What reading an object costs, counted in allocations (this program counts
// every call of the global operator new): sub-roots nested in each other cost
// what the same sub-roots cost side by side, and the variables in scope are
// not copied for every subobject of a list. The references to variables of
// such objects still resolve as the list of defined variables says.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "tests/elements/allocationCounter.h"
#include "tests/elements/rootTestSupport.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"

namespace {

using qel::cQelElement;
using qel::cRoot;

using ObjectPtr = qelTest::ElementPtr;

const std::string szHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string repeated(const std::string& szText, unsigned int uiTimes) {
    std::string szResult;
    for (unsigned int i = 0; i < uiTimes; ++i) szResult += szText;
    return szResult;
}

std::string listOfPoints(unsigned int uiPoints) {
    return "<list>\n" + repeated("<point/>\n", uiPoints) + "</list>\n";
}

std::string inputVariables(unsigned int uiVariables) {
    std::string szText = "<input_variables>\n";
    for (unsigned int i = 1; i <= uiVariables; ++i) {
        szText += "<variable number=\"" + std::to_string(i) + "\" default=\"0\"/>\n";
    }
    return szText + "</input_variables>\n";
}

std::string subRoot(const std::string& szRoot) {
    return "<sub_root identifier=\"1\">\n" + szRoot + "</sub_root>\n";
}

// A root over one point with uiRoots sub-roots, each over a list of
// uiPoints points: all of them side by side, or each inside the one before.
// The top root may declare domains, which every sub-root takes over.
std::string subRootsXml(unsigned int uiRoots, unsigned int uiPoints, bool bNested,
                        const std::string& szTopDomains = "") {
    const std::string szMain =
        "<main_qel_object>\n" + listOfPoints(uiPoints) + "</main_qel_object>\n";
    std::string szInner;
    if (bNested) {
        for (unsigned int i = 0; i < uiRoots; ++i) {
            szInner =
                "<root>\n" + szMain +
                (szInner.empty() ? "" : "<sub_roots>\n" + subRoot(szInner) + "</sub_roots>\n") +
                "</root>\n";
        }
        szInner = subRoot(szInner);
    } else {
        szInner = repeated(subRoot("<root>\n" + szMain + "</root>\n"), uiRoots);
    }
    return szHead + "<root>\n" + szTopDomains +
           "<main_qel_object>\n<point/>\n</main_qel_object>\n<sub_roots>\n" + szInner +
           "</sub_roots>\n</root>\n";
}

// Domains of two dimensions and of the colour kind 1.
const std::string szTopDomains =
    "<valueDomains>\n<dim count=\"2\">\n<dimension number=\"1\" direction=\"horizontal\"/>\n"
    "<dimension number=\"2\" direction=\"vertical\"/>\n<vector elements=\"2\">\n"
    "<naturalNumberB bit=\"8\"/>\n<naturalNumberB bit=\"8\"/>\n</vector>\n</dim>\n"
    "<property name=\"colorRGB\">\n<vector elements=\"3\">\n<naturalNumberB bit=\"8\"/>\n"
    "<naturalNumberB bit=\"8\"/>\n<naturalNumberB bit=\"8\"/>\n</vector>\n</property>\n"
    "</valueDomains>\n";

// A root with uiVariables input variables over a list of uiPoints points.
std::string variablesXml(unsigned int uiVariables, unsigned int uiPoints) {
    return szHead + "<root>\n" + inputVariables(uiVariables) + "<main_qel_object>\n" +
           listOfPoints(uiPoints) + "</main_qel_object>\n</root>\n";
}

ObjectPtr read(const std::string& text, bool bXml, int& iStatus) {
    std::istringstream in(text);
    iStatus = 99;
    return ObjectPtr(bXml ? cQelElement::restoreXml(in, &iStatus)
                          : cQelElement::restore(in, &iStatus));
}

std::string compressedOf(const std::string& xml) {
    int iStatus = 0;
    ObjectPtr object = read(xml, true, iStatus);
    EXPECT_EQ(iStatus, 0);
    std::ostringstream out;
    EXPECT_TRUE(object != nullptr && object->store(out));
    return out.str();
}

// The allocations that reading the object in the given form makes.
unsigned long long allocationsToRead(const std::string& xml, bool bXml) {
    const std::string text = bXml ? xml : compressedOf(xml);
    const unsigned long long ulBefore = qelTest::ulAllocations;
    int iStatus = 0;
    ObjectPtr object = read(text, bXml, iStatus);
    const unsigned long long ulMade = qelTest::ulAllocations - ulBefore;
    EXPECT_EQ(iStatus, 0);
    EXPECT_NE(object, nullptr);
    return ulMade;
}

TEST(readingCost, NestedSubRootsCostWhatTheyCostSideBySide) {
    for (bool bXml : {true, false}) {
        SCOPED_TRACE(bXml ? "XML" : "compressed");
        for (const std::string& szDomains : {std::string(), szTopDomains}) {
            const unsigned long long ulSideBySide =
                allocationsToRead(subRootsXml(40, 50, false, szDomains), bXml);
            const unsigned long long ulNested =
                allocationsToRead(subRootsXml(40, 50, true, szDomains), bXml);
            EXPECT_LT(ulNested, ulSideBySide + ulSideBySide / 4) << szDomains;
        }
    }
}

TEST(readingCost, SubobjectsOfAListShareTheVariablesInScope) {
    // A point more costs as much with 400 variables in scope as with one.
    for (bool bXml : {true, false}) {
        SCOPED_TRACE(bXml ? "XML" : "compressed");
        const auto costOfPoints = [bXml](unsigned int uiVariables) {
            return allocationsToRead(variablesXml(uiVariables, 400), bXml) -
                   allocationsToRead(variablesXml(uiVariables, 200), bXml);
        };
        const unsigned long long ulWithOne = costOfPoints(1);
        const unsigned long long ulWithMany = costOfPoints(400);
        EXPECT_LE(ulWithMany, ulWithOne + ulWithOne / 4);
    }
}

std::string pointUsing(long long lNumber) {
    return "<point><vector type=\"position\"><variable>" + std::to_string(lNumber) +
           "</variable><value>0</value></vector></point>\n";
}

// The variable of the first position entry of each point of the main list.
std::vector<const qel::cQelVariable*> variablesOfPoints(cRoot& root) {
    std::vector<const qel::cQelVariable*> variables;
    cQelElement* pMain = root.getQelElement('u', 2, false);
    for (cQelElement* pEntry : static_cast<qel::cList*>(pMain)->getUnderobjects()) {
        if (pEntry->getType() != 'p') continue;
        variables.push_back(static_cast<qel::cPoint*>(pEntry)->getPosition()->getVariable(1));
    }
    return variables;
}

TEST(readingCost, ReferencesResolveToTheFirstListedVariableOfTheNumber) {
    // Many input variables, used in a scattered order, in both forms.
    std::string szPoints;
    std::vector<unsigned int> used;
    for (unsigned int i = 0; i < 300; ++i) {
        used.push_back(i * 7 % 300 + 1);
        szPoints += pointUsing(used.back());
    }
    const std::string xml = szHead + "<root>\n" + inputVariables(300) +
                            "<main_qel_object>\n<list>\n" + szPoints +
                            "</list>\n</main_qel_object>\n</root>\n";
    for (bool bXml : {true, false}) {
        SCOPED_TRACE(bXml ? "XML" : "compressed");
        int iStatus = 0;
        ObjectPtr object = read(bXml ? xml : compressedOf(xml), bXml, iStatus);
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(object, nullptr);
        cRoot& root = static_cast<cRoot&>(*object);
        const std::vector<const qel::cQelVariable*> variables = variablesOfPoints(root);
        ASSERT_EQ(variables.size(), used.size());
        for (unsigned int i = 0; i < used.size(); ++i) {
            EXPECT_EQ(variables[i], root.getInputVariable(used[i]));
        }
    }

    // A number given twice resolves to the first variable listed with it. A
    // root read inside the list numbers the variables above anew (5 becomes
    // 1, 7 becomes 2): the siblings after it resolve with the new numbers.
    const std::string renumbered =
        szHead + "<root>\n<input_variables>\n<variable number=\"5\" default=\"0\"/>\n" +
        "<variable number=\"7\" default=\"0\"/>\n<variable number=\"5\" default=\"0\"/>\n" +
        "</input_variables>\n<main_qel_object>\n<list>\n" + pointUsing(5) + pointUsing(7) +
        "<root><main_qel_object>" + pointUsing(2) + "</main_qel_object></root>\n" + pointUsing(5) +
        pointUsing(1) + pointUsing(2) + "</list>\n</main_qel_object>\n</root>\n";
    int iStatus = 0;
    ObjectPtr object = read(renumbered, true, iStatus);
    EXPECT_EQ(iStatus, 2);
    ASSERT_NE(object, nullptr);
    cRoot& root = static_cast<cRoot&>(*object);
    const qel::cQelVariable* pFirst = root.getInputVariable(1);
    const qel::cQelVariable* pSecond = root.getInputVariable(2);
    EXPECT_EQ(variablesOfPoints(root),
              (std::vector<const qel::cQelVariable*>{pFirst, pSecond, nullptr, pFirst, pSecond}));
    cQelElement* pInnerPoint = root.getQelElement('p', 3, false);
    ASSERT_NE(pInnerPoint, nullptr);
    EXPECT_EQ(static_cast<qel::cPoint*>(pInnerPoint)->getPosition()->getVariable(1), pSecond);
}

}  // namespace
