// The scan of an XML text before the XML library parses it: elements with
// more attributes than any element of the format are refused, wherever they
// stand, while attributes that the library does not see as such are not
// counted.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cQelElement.h"
#include "elements/nXmlNesting.h"
#include "values/qelLimits.h"

namespace {

using qel::cQelElement;

struct ObjectDeleter {
    void operator()(cQelElement* pElement) const { cQelElement::deleteObject(pElement); }
};
using ObjectPtr = std::unique_ptr<cQelElement, ObjectDeleter>;

const unsigned int uiBound = qel::limits::uiMaxXmlAttributes;

std::string attributes(unsigned int uiCount, const std::string& szPrefix = "a") {
    std::string text;
    for (unsigned int i = 0; i < uiCount; ++i) {
        text += " " + szPrefix + std::to_string(i) + "=\"1\"";
    }
    return text;
}

// A whole object whose root (or, with bDeep, a point deep in a list) has
// the given attributes.
std::string objectWith(const std::string& szAttributes, bool bDeep) {
    const std::string szRoot = bDeep ? "<root>" : "<root" + szAttributes + ">";
    const std::string szPoint =
        bDeep ? "<list><list><point" + szAttributes + "/></list></list>" : "<point/>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel_object>" + szRoot +
           "<main_qel_object>" + szPoint + "</main_qel_object></root></qel_object>";
}

bool isBeyond(const std::string& text) {
    std::string buffer = text;
    buffer.append(8, '\0');
    return nXmlNesting::isBeyondBounds(buffer.c_str(), qel::limits::uiMaxXmlNesting, uiBound);
}

TEST(nXmlNestingTest, ElementsWithTooManyAttributesAreNotRead) {
    for (bool bDeep : {false, true}) {
        for (unsigned int uiCount : {uiBound, uiBound + 1, 80000u}) {
            SCOPED_TRACE(std::to_string(uiCount) + (bDeep ? " deep" : " at the root"));
            std::istringstream in(objectWith(attributes(uiCount), bDeep));
            int iStatus = 99;
            ObjectPtr read(cQelElement::restoreXml(in, &iStatus));
            const bool bRefused = uiCount > uiBound;
            EXPECT_EQ(read == nullptr, bRefused);
            if (bRefused) {
                EXPECT_EQ(iStatus, -2);
            } else {
                EXPECT_GE(iStatus, 0);
            }
        }
    }
}

TEST(nXmlNestingTest, AttributesAreCountedPerElementAsTheLibrarySeesThem) {
    const std::string szFull = attributes(uiBound);
    const std::string szOver = attributes(uiBound + 1);
    struct AttributeCase {
        const char* szName;
        std::string szText;
        bool bBeyond;
    };
    const std::vector<AttributeCase> cases = {
        {"at the bound", "<a" + szFull + "/>", false},
        {"one more", "<a" + szFull + " z=\"\"/>", true},
        {"one more, with content", "<a" + szOver + "><b/></a>", true},
        {"siblings at the bound", "<a><b" + szFull + "/><b" + szFull + "/></a>", false},
        {"parent and child at the bound", "<a" + szFull + "><b" + szFull + "/></a>", false},
        {"the last of many elements", "<a><b/><b/><c" + szOver + "/></a>", true},
        {"in a comment", "<a><!-- <b" + szOver + "/> --></a>", false},
        {"in CDATA", "<a><![CDATA[<b" + szOver + "/>]]></a>", false},
        {"in an attribute value", "<a x='<b" + szOver + "/>'/>", false},
        {"in a declaration", "<?xml" + szOver + "?><a/>", false},
        // The library stops at the first element of a broken text.
        {"after a name given twice", "<a x='1' x='2'/><b" + szOver + "/>", false},
    };
    for (const AttributeCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        EXPECT_EQ(isBeyond(testCase.szText), testCase.bBeyond);
    }
}

}  // namespace
