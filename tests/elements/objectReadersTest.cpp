// Reading and writing whole objects: the entry points of both stored forms,
// the dispatchers on XML element names and on element codes, the writer of
// the compressed form, the bounds on nesting (of elements, and of the tags of
// an XML text before it reaches the XML library), the root questions of an
// element, and damaged input.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <ios>
#include <list>
#include <memory>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cQelDatabase.h"
#include "elements/cRoot.h"
#include "elements/nXmlNesting.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "tests/scratchFolder.h"
#include "values/cTypeProperty.h"
#include "values/qelLimits.h"

namespace {

using namespace qelTest;
using qel::cList;
using qel::cPoint;
using qel::cProperty;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cRoot;
using qel::cVectorPosition;

struct ObjectDeleter {
    void operator()(cQelElement* pElement) const { cQelElement::deleteObject(pElement); }
};
using ObjectPtr = std::unique_ptr<cQelElement, ObjectDeleter>;

const std::string szHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

ObjectPtr readXml(const std::string& text, int& iStatus) {
    std::istringstream in(text);
    iStatus = 99;
    return ObjectPtr(cQelElement::restoreXml(in, &iStatus));
}

ObjectPtr readBits(const std::string& data, int& iStatus) {
    std::istringstream in(data);
    iStatus = 99;
    return ObjectPtr(cQelElement::restore(in, &iStatus));
}

std::string xmlOf(const cQelElement& element) {
    std::ostringstream out;
    EXPECT_TRUE(element.storeXml(out));
    return out.str();
}

std::string bytesOf(const cQelElement& element) {
    std::ostringstream out;
    EXPECT_TRUE(element.store(out));
    return out.str();
}

cPoint* newPoint(std::initializer_list<double> values) {
    const cVectorPosition vector = position(values);
    return new cPoint(&vector);
}

cPoint* newBackground() {
    const cVectorPosition vector = position({});
    return new cPoint(&vector);
}

// A small object of every readable kind: a root (which declares the colour
// kind) over a list of a colour over a point, a background point and a
// point without position.
cRoot* newSmallObject() {
    cRoot* pRoot = new cRoot(new cList(
        std::list<cQelElement*>{new cProperty(property(1, {10, 20, 30}), newPoint({1, 2})),
                                newBackground(), new cPoint()}));
    pRoot->getDomains()->setStandardDomain(qel::cTypeProperty(1));
    return pRoot;
}

// What a point read back is: 'n' without position, 'b' background, 'p' with
// a position, '-' nothing or no point.
char pointState(const cQelElement* pElement) {
    const cPoint* pPoint = dynamic_cast<const cPoint*>(pElement);
    if (pPoint == nullptr) return '-';
    if (pPoint->getPosition() == nullptr) return 'n';
    return pPoint->getPosition()->getNumberOfElements() == 0 ? 'b' : 'p';
}

// The XML form

TEST(ObjectReadersTest, XmlDocumentsAndTheirFirstElement) {
    struct XmlCase {
        const char* szName;
        std::string szText;
        int iStatus;
        char cType;  // of the element returned, 0 for none
    };
    const std::vector<XmlCase> cases = {
        {"declaration, comment, wrapper and root",
         szHead + "<!-- made by hand -->\n<qel_object>\n<!-- inside -->\n<root>\n"
                  "<main_qel_object>\n<point/>\n</main_qel_object>\n</root>\n</qel_object>\n",
         0, 'r'},
        {"a bare point", "<point/>", 0, 'p'},
        {"a bare background", "<background/>", 0, 'p'},
        {"a bare list", "<list><point/><background/></list>", 0, 'l'},
        {"a bare property",
         "<property><vector type=\"property.colorRGB\"><value>1</value></vector><point/>"
         "</property>",
         0, 'y'},
        {"an unknown name alone", "<pointer/>", -2, 0},
        {"an unknown name before a point", "<pointer/><point/>", 2, 'p'},
        {"an unknown name in the wrapper",
         "<qel_object><pointer/><list><point/><point/></list>"
         "</qel_object>",
         2, 'l'},
        {"text in the wrapper", "<qel_object>text<point/></qel_object>", 2, 'p'},
        {"an empty wrapper", "<qel_object></qel_object>", -2, 0},
        {"a wrapper in a wrapper", "<qel_object><qel_object><point/></qel_object></qel_object>", 0,
         'p'},
        {"a declaration only", szHead, -2, 0},
        {"the names are case-sensitive", "<Point/>", -2, 0},
        {"a subobject fails: the whole is deleted", "<list><point/><pointer/></list>", -2, 0},
        {"an empty text", "", -1, 0},
        {"text only", "hello", -1, 0},
        {"an unclosed element", "<list><point/>", -1, 0},
        {"a mismatched end tag", "<list></lst>", -1, 0},
    };
    for (const XmlCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        int iStatus = 0;
        ObjectPtr read = readXml(testCase.szText, iStatus);
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(read ? read->getType() : 0, testCase.cType);
        if (read) {
            EXPECT_EQ(read->getSuperiorQelElement(), nullptr);
        }
    }
    int iStatus = 0;
    EXPECT_EQ(pointState(readXml("<background/>", iStatus).get()), 'b');
    EXPECT_EQ(pointState(readXml("<point/>", iStatus).get()), 'n');
}

TEST(ObjectReadersTest, ExternalObjectKindsAreReadByTheirKinds) {
    // Without identifier, number or output vector the kinds still build.
    for (const auto& kind : {std::make_pair("obj", 'o'), std::make_pair("subobject", 's')}) {
        SCOPED_TRACE(kind.first);
        int iStatus = 0;
        ObjectPtr read = readXml("<" + std::string(kind.first) + "/>", iStatus);
        EXPECT_EQ(iStatus, 2);
        EXPECT_EQ(read != nullptr ? read->getType() : 0, kind.second);
    }
}

TEST(ObjectReadersTest, AreaAndCommentAreReadByTheirKinds) {
    struct KindCase {
        const char* szName;
        std::string szText;
        int iStatus;
        char cType;  // of the element returned, 0 for none
    };
    const std::vector<KindCase> cases = {
        {"area",
         "<area define_variable=\"1\"><vector type=\"subarea\"><value>1</value>"
         "<value>2</value></vector><point/></area>",
         0, 'a'},
        {"comment", "<comment key=\"k\" value=\"v\"><point/></comment>", 0, 'c'},
        // Without subobject the kinds' readers fail: nothing is built.
        {"area without subobject", "<area/><point/>", -2, 0},
        {"comment without subobject", "<comment/><point/>", -2, 0},
    };
    for (const KindCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        int iStatus = 0;
        ObjectPtr read = readXml(testCase.szText, iStatus);
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(read != nullptr ? read->getType() : 0, testCase.cType);
    }
}

TEST(ObjectReadersTest, StreamsAndNodesThatGiveNothing) {
    std::istringstream failed("<point/>");
    failed.setstate(std::ios::failbit);
    int iStatus = 0;
    EXPECT_EQ(cQelElement::restoreXml(failed, &iStatus), nullptr);
    EXPECT_EQ(iStatus, -1);
    std::istringstream quiet("<point/>");
    ObjectPtr withoutStatus(cQelElement::restoreXml(quiet));
    EXPECT_NE(withoutStatus, nullptr);
    std::istringstream quietFailure("<pointer/>");
    EXPECT_EQ(cQelElement::restoreXml(quietFailure), nullptr);

    EXPECT_EQ(cQelElement::restoreXml(static_cast<const TiXmlNode*>(nullptr), &iStatus), nullptr);
    EXPECT_EQ(iStatus, -1);
    std::list<cQelVariable*> liVariables;
    iStatus = 2;
    EXPECT_EQ(cQelElement::restoreXml(nullptr, iStatus, liVariables), nullptr);
    EXPECT_EQ(iStatus, -1);
    iStatus = 0;
    EXPECT_EQ(cQelElement::restoreXmlInternal(nullptr, iStatus, liVariables), nullptr);
    EXPECT_EQ(iStatus, -1);

    // The dispatcher reads nothing once the status is negative.
    const Xml xml("<point/>");
    iStatus = -1;
    EXPECT_EQ(cQelElement::restoreXmlInternal(xml.root(), iStatus, liVariables), nullptr);
    EXPECT_EQ(iStatus, -2);
    // A node that is not an element goes on with its siblings.
    const Xml commented("<list><!-- first -->text<point/></list>");
    iStatus = 0;
    ObjectPtr point(
        cQelElement::restoreXmlInternal(commented.root()->FirstChild(), iStatus, liVariables));
    EXPECT_EQ(pointState(point.get()), 'n');
    EXPECT_EQ(iStatus, 2);
    // The node form reads a parsed document too.
    ObjectPtr list(cQelElement::restoreXml(&commented.document, &iStatus));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<cList&>(*list).getNumberOfUnderobjects(), 1u);
    EXPECT_EQ(iStatus, 2);
}

// A stream buffer whose every read fails by throwing, as the file buffer does
// when the file is a folder.
class ThrowingBuffer : public std::streambuf {
protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }
};

TEST(ObjectReadersTest, ReadErrorsOfTheStreamAreANegativeStatus) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    for (const bool bXml : {true, false}) {
        SCOPED_TRACE(bXml ? "XML" : "compressed");
        ThrowingBuffer buffer;
        std::istream throwing(&buffer);
        std::ifstream directory(folder.path(),
                                bXml ? std::ios::in : std::ios::in | std::ios::binary);
        for (std::istream* pStream : {&throwing, static_cast<std::istream*>(&directory)}) {
            int iStatus = 0;
            cQelElement* pRead = nullptr;
            EXPECT_NO_THROW(pRead = bXml ? cQelElement::restoreXml(*pStream, &iStatus)
                                         : cQelElement::restore(*pStream, &iStatus));
            EXPECT_EQ(pRead, nullptr);
            EXPECT_LT(iStatus, 0);
        }
    }
}

TEST(ObjectReadersTest, XmlRoundTripOfAWholeObject) {
    ObjectPtr object(newSmallObject());
    const std::string text = xmlOf(*object);
    int iStatus = 0;
    ObjectPtr read = readXml(text, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equal(*object));
    EXPECT_EQ(xmlOf(*read), text);
    // A subobject written alone reads back alone.
    cQelElement* pList = object->getQelElement(2);
    read = readXml(xmlOf(*pList), iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equal(*pList));
}

// The compressed form

TEST(ObjectReadersTest, CompressedRoundTripOfAWholeObject) {
    ObjectPtr object(newSmallObject());
    const std::string data = bytesOf(*object);
    int iStatus = 0;
    ObjectPtr read = readBits(data, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equal(*object));
    EXPECT_EQ(bytesOf(*read), data);

    std::istringstream quiet(data);
    ObjectPtr withoutStatus(cQelElement::restore(quiet));
    EXPECT_NE(withoutStatus, nullptr);
}

TEST(ObjectReadersTest, ALongObjectReadsAlikeFromSourcesOfEveryPace) {
    // Thousands of coloured points, so that the reader takes its bytes many
    // times: the stream may give them all at once, in small pieces or one by
    // one, end early or fail part way.
    std::list<cQelElement*> liEntries;
    for (int i = 0; i < 3000; ++i) {
        liEntries.push_back(new cProperty(property(1, {double(i % 256), double(i % 7), 255}),
                                          newPoint({double(i % 97), double(i / 97)})));
    }
    ObjectPtr object(new cRoot(new cList(liEntries)));
    static_cast<cRoot&>(*object).getDomains()->setStandardDomain(qel::cTypeProperty(1));
    const std::string data = bytesOf(*object);
    ASSERT_GT(data.size(), 20000u);
    for (const std::size_t uiPiece : {data.size(), std::size_t{5}, std::size_t{0}}) {
        SCOPED_TRACE(uiPiece);
        PieceSource source(data, uiPiece);
        std::istream in(&source);
        int iStatus = 99;
        ObjectPtr read(cQelElement::restore(in, &iStatus));
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->equal(*object));
        EXPECT_EQ(bytesOf(*read), data);
        for (const std::size_t uiEnd : {std::size_t{4096}, data.size() / 2, data.size() - 1}) {
            SCOPED_TRACE(uiEnd);
            PieceSource cut(data.substr(0, uiEnd), uiPiece);
            PieceSource failing(data, uiPiece, uiEnd);
            for (std::streambuf* pSource :
                 {static_cast<std::streambuf*>(&cut), static_cast<std::streambuf*>(&failing)}) {
                std::istream shortIn(pSource);
                iStatus = 99;
                EXPECT_EQ(ObjectPtr(cQelElement::restore(shortIn, &iStatus)), nullptr);
                EXPECT_LT(iStatus, 0);
            }
        }
    }
}

TEST(ObjectReadersTest, CompressedStreamsThatGiveNothing) {
    int iStatus = 0;
    EXPECT_EQ(readBits("", iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);
    std::istringstream failed(bytesOf(*ObjectPtr(newSmallObject())));
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(cQelElement::restore(failed, &iStatus), nullptr);
    EXPECT_EQ(iStatus, -1);

    // The main object of a root over a point without position is one byte
    // after the magic, the flags and the two offsets: code 2, then bit 1.
    const std::string data = bytesOf(*ObjectPtr(new cRoot(new cPoint())));
    ASSERT_EQ(data.size(), 22u);
    ASSERT_EQ(data[21], 0x12);
    for (char cCode : {'\x09', '\x0A', '\x07', '\x0F'}) {
        SCOPED_TRACE(static_cast<int>(cCode));
        std::string patched = data;
        patched[21] = cCode;
        EXPECT_EQ(readBits(patched, iStatus), nullptr);
        EXPECT_EQ(iStatus, -2);
    }
    std::string emptyEntry = data;
    emptyEntry[21] = '\x00';
    ObjectPtr withoutMain = readBits(emptyEntry, iStatus);
    EXPECT_EQ(iStatus, 2);

    Reader bad(data);
    bad.getStream().setstate(std::ios::failbit);
    iStatus = 0;
    EXPECT_EQ(cQelElement::restoreRootInternal(bad, iStatus, nullptr), nullptr);
    EXPECT_EQ(iStatus, -1);
}

// The fields of a bit string, least significant bit first.
std::string bitString(const std::vector<std::pair<unsigned long long, unsigned char>>& fields) {
    Writer writer;
    for (const auto& field : fields) EXPECT_TRUE(writer.put(field.first, field.second));
    return writer.finish();
}

TEST(ObjectReadersTest, AreaAndCommentCodesAreReadByTheirKinds) {
    // Code 7: the comment number in the standard 8 bits; code 8: the count
    // in 8 bits and each bound after its variable bit in 16 bits; then a
    // background point (code 2, bit 0).
    struct CodeCase {
        const char* szName;
        std::vector<std::pair<unsigned long long, unsigned char>> fields;
        int iStatus;
        char cType;
    };
    const std::vector<CodeCase> cases = {
        {"comment", {{7, 4}, {3, 8}, {2, 4}, {0, 1}}, 0, 'c'},
        {"area", {{8, 4}, {1, 8}, {0, 1}, {4, 16}, {0, 1}, {6, 16}, {2, 4}, {0, 1}}, 0, 'a'},
        {"comment cut short", {{7, 4}}, -2, 'c'},
        {"area cut short", {{8, 4}, {1, 8}, {0, 1}}, -2, 'a'},
        // Code 13 with the standard domain: identifier in 32 bits, 4 bits of
        // inputs, 2 of subobjects and 2 of outputs per subobject.
        {"external object", {{13, 4}, {5, 32}, {0, 4}, {1, 2}, {0, 2}, {2, 4}, {0, 1}}, 0, 'o'},
        {"external object cut short", {{13, 4}}, -2, 'o'},
        {"external object with a subobject of code 0",
         {{13, 4}, {5, 32}, {0, 4}, {1, 2}, {0, 2}, {0, 4}},
         2,
         'o'},
        // Without definitions of external subobjects the number takes no
        // bits and names none.
        {"external subobject", {{14, 4}}, 2, 's'},
    };
    ObjectPtr root(new cRoot());
    const qel::cDomains domains;
    for (const CodeCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        Reader reader(bitString(testCase.fields));
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        // The dispatcher hands over what the kind built, whatever its status.
        ObjectPtr read(cQelElement::restoreInternal(reader, iStatus, liVariables, domains,
                                                    static_cast<cRoot*>(root.get())));
        EXPECT_EQ(iStatus, testCase.iStatus);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getType(), testCase.cType);
    }
}

TEST(ObjectReadersTest, ElementCodesWithoutFieldsOrWithoutReader) {
    struct CodeCase {
        const char* szName;
        std::vector<std::pair<unsigned long long, unsigned char>> fields;
        int iStartStatus;
        int iStatus;
        char cBuilt;
    };
    const std::vector<CodeCase> cases = {
        {"code 0", {{0, 4}}, 0, 2, '-'},
        {"code 0 keeps a warning", {{0, 4}}, 2, 2, '-'},
        {"code 0 keeps a failure", {{0, 4}}, -1, -1, '-'},
        {"background point", {{2, 4}, {0, 1}}, 0, 0, 'b'},
        {"point without position", {{2, 4}, {1, 1}}, 0, 0, 'n'},
        {"code 9", {{9, 4}}, 0, -2, '-'},
        {"code 10", {{10, 4}}, 0, -2, '-'},
        // A subobject lost this way is not a success.
        {"unknown extension", {{15, 4}, {3, 12}}, 0, 2, '-'},
        {"extension 0", {{15, 4}, {0, 12}}, 0, 2, '-'},
        {"extension with high bits", {{15, 4}, {0x101, 12}}, 0, 2, '-'},
        {"unknown extension keeps a failure", {{15, 4}, {3, 12}}, -2, -2, '-'},
        {"extension cut short", {{15, 4}, {1, 4}}, 0, -2, '-'},
        {"no code at all", {}, 0, -2, '-'},
    };
    ObjectPtr root(new cRoot());
    const qel::cDomains domains;
    for (const CodeCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        Reader reader(bitString(testCase.fields));
        int iStatus = testCase.iStartStatus;
        std::list<cQelVariable*> liVariables;
        ObjectPtr read(cQelElement::restoreInternal(reader, iStatus, liVariables, domains,
                                                    static_cast<cRoot*>(root.get())));
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(pointState(read.get()), testCase.cBuilt);
        if (testCase.cBuilt == '-') {
            EXPECT_EQ(read, nullptr);
        }
    }

    // Code 2 in the last four bits of the stream: its extra bit is missing.
    Reader reader(bitString({{0, 4}, {2, 4}}));
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    EXPECT_EQ(cQelElement::restoreInternal(reader, iStatus, liVariables, domains, nullptr),
              nullptr);
    EXPECT_EQ(iStatus, 2);
    EXPECT_EQ(cQelElement::restoreInternal(reader, iStatus, liVariables, domains, nullptr),
              nullptr);
    EXPECT_EQ(iStatus, -2);

    Reader bad(bitString({{2, 4}, {1, 1}}));
    bad.getStream().setstate(std::ios::failbit);
    iStatus = 0;
    EXPECT_EQ(cQelElement::restoreInternal(bad, iStatus, liVariables, domains, nullptr), nullptr);
    EXPECT_EQ(iStatus, -1);
}

TEST(ObjectReadersTest, StoreWritesThePendingBitsAsALastByte) {
    struct StoreCase {
        const char* szName;
        cQelElement* pElement;
        unsigned long long ulBits;
        std::string szBytes;
    };
    const std::vector<StoreCase> cases = {
        // 3 bits of the last byte carry no meaning.
        {"point without position", new cPoint(), 5, bytes({0x12})},
        // The code 5, the count 4 and four times the code 2 with bit 0.
        {"list of four backgrounds",
         new cList(std::list<cQelElement*>{newBackground(), newBackground(), newBackground(),
                                           newBackground()}),
         32, bytes({0x45, 0x20, 0x84, 0x10})},
    };
    for (const StoreCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ObjectPtr element(testCase.pElement);
        EXPECT_EQ(element->getCompressedSize(), testCase.ulBits);
        EXPECT_EQ(bytesOf(*element), testCase.szBytes);
    }
    // A root ends on a byte boundary itself.
    ObjectPtr root(newSmallObject());
    EXPECT_EQ(bytesOf(*root).size() * 8, root->getCompressedSize());

    // A failure writes no last byte.
    ObjectPtr orphan(new cProperty(property(1, {1, 2, 3}), new cPoint()));
    std::ostringstream out;
    EXPECT_FALSE(orphan->store(out));
    EXPECT_EQ(out.str(), "");
    std::ostringstream bad;
    bad.setstate(std::ios::badbit);
    EXPECT_FALSE(ObjectPtr(new cPoint())->store(bad));
}

// Nesting

// A root over n lists, each of a list (or, innermost, a point) and a point:
// the innermost point lies at level n + 2.
cRoot* newNestedLists(unsigned int uiLists) {
    cQelElement* pInner = new cPoint();
    for (unsigned int i = 0; i < uiLists; ++i) pInner = new cList(pInner, new cPoint());
    return new cRoot(pInner);
}

TEST(ObjectReadersTest, ElementNestingIsBoundedInBothForms) {
    const unsigned int uiBound = qel::limits::uiMaxElementNesting;
    for (unsigned int uiLevels : {uiBound, uiBound + 1}) {
        SCOPED_TRACE(uiLevels);
        ObjectPtr object(newNestedLists(uiLevels - 2));
        const int iExpected = uiLevels <= uiBound ? 0 : -2;
        int iStatus = 0;
        ObjectPtr fromXml = readXml(xmlOf(*object), iStatus);
        EXPECT_EQ(iStatus, iExpected);
        EXPECT_EQ(fromXml != nullptr, iExpected == 0);
        if (fromXml) {
            EXPECT_TRUE(fromXml->equal(*object));
        }

        ObjectPtr fromBits = readBits(bytesOf(*object), iStatus);
        EXPECT_EQ(iStatus, iExpected);
        EXPECT_EQ(fromBits != nullptr, iExpected == 0);
        if (fromBits) {
            EXPECT_TRUE(fromBits->equal(*object));
        }

        // A document parsed elsewhere meets the same bound.
        const Xml xml(xmlOf(*object));
        ASSERT_FALSE(xml.document.Error());
        ObjectPtr fromNode(cQelElement::restoreXml(&xml.document, &iStatus));
        EXPECT_EQ(iStatus, iExpected);
    }
    // The levels are given back: a small object still reads afterwards.
    int iStatus = 0;
    EXPECT_NE(readXml("<list><point/><point/></list>", iStatus), nullptr);
    EXPECT_EQ(iStatus, 0);
}

TEST(ObjectReadersTest, DeepXmlNeverReachesTheXmlLibrary) {
    const unsigned int uiBound = qel::limits::uiMaxXmlNesting;
    // A point and its vector, then tags of no meaning down to the bound:
    // the vector passes over its unknown child.
    for (unsigned int uiDepth : {uiBound, uiBound + 1}) {
        SCOPED_TRACE(uiDepth);
        std::string text = "<point><vector type=\"position\">";
        for (unsigned int i = 2; i < uiDepth; ++i) text += "<x>";
        for (unsigned int i = 2; i < uiDepth; ++i) text += "</x>";
        text += "</vector></point>";
        int iStatus = 0;
        ObjectPtr read = readXml(text, iStatus);
        EXPECT_EQ(iStatus, uiDepth <= uiBound ? 2 : -2);
        EXPECT_EQ(read != nullptr, uiDepth <= uiBound);
    }
    // Far deeper than the XML library's stack allows, closed or not.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    int iStatus = 0;
    EXPECT_EQ(readXml(deep, iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    EXPECT_EQ(readXml(deep, iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);

    // Depth hidden in ways a plain tag count would misjudge: end tags inside
    // a character reference and after a UTF-8 lead byte are text to the
    // library; tags in comments and CDATA are not tags.
    // The nested texts below do not parse at all (-1 from the library); the
    // scan refuses them first.
    struct HiddenCase {
        const char* szName;
        std::string szPrefix;
        std::string szLevel;
        bool bDeep;
    };
    const std::vector<HiddenCase> cases = {
        {"end tags in references", "", "<a>&#x</a>x1;", true},
        {"end tags after lead bytes", szHead, "<a>\xF0</a>", true},
        {"start tags in comments", "", "<!--<a>-->", false},
        {"start tags in CDATA", "", "<![CDATA[<a>]]>", false},
    };
    for (const HiddenCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        std::string text = testCase.szPrefix + "<list><point/>";
        for (unsigned int i = 0; i <= uiBound; ++i) text += testCase.szLevel;
        text += "<point/></list>";
        ObjectPtr read = readXml(text, iStatus);
        EXPECT_EQ(iStatus, testCase.bDeep ? -2 : 0);
        EXPECT_EQ(read == nullptr, testCase.bDeep);
    }
}

// The depth of the elements the XML library builds from a text.
int libraryDepth(const TiXmlNode* pNode) {
    int iDeepest = 0;
    for (const TiXmlNode* pChild = pNode->FirstChild(); pChild != nullptr;
         pChild = pChild->NextSibling()) {
        const int iDepth = libraryDepth(pChild) + (pChild->ToElement() != nullptr ? 1 : 0);
        if (iDepth > iDeepest) iDeepest = iDepth;
    }
    return iDeepest;
}

// The least bound the scan keeps the text within.
unsigned int scannedDepth(const std::string& text) {
    std::string buffer = text;
    buffer.append(8, '\0');
    unsigned int uiDepth = 0;
    while (nXmlNesting::isBeyondBounds(buffer.c_str(), uiDepth, ~0u)) ++uiDepth;
    return uiDepth;
}

unsigned int parsedDepth(const std::string& text) {
    std::string buffer = text;
    buffer.append(8, '\0');
    TiXmlDocument document;
    document.Parse(buffer.c_str());
    return static_cast<unsigned int>(libraryDepth(&document));
}

TEST(ObjectReadersTest, TheScanSplitsTextsAsTheXmlLibraryDoes) {
    struct ScanCase {
        const char* szName;
        std::string szText;
        unsigned int uiDepth;
    };
    const std::vector<ScanCase> cases = {
        {"nothing", "", 0},
        {"empty element", "<a/>", 1},
        {"nested", "<a><b><c/></b></a>", 3},
        {"siblings", "<a><b/><b></b><b x='1'/></a>", 2},
        {"comment", "<a><!-- <b><c> --></a>", 1},
        {"CDATA", "<a><![CDATA[<b><c>]]></a>", 1},
        {"declaration with '>' in a value", "<?xml version=\"a>b\"?><a><b/></a>", 2},
        {"processing instruction ends at '>'", "<a><?pi <b> ?><c/></a>", 2},
        {"doctype", "<!DOCTYPE a><a><b/></a>", 2},
        // The library ends the doctype at its first '>' and stops at the text after it.
        {"doctype with a subset", "<!DOCTYPE a [<!ELEMENT a ANY>]><a><b/></a>", 0},
        {"quoted '>' and end tags", "<a x='>' y=\"</a>\"><b/></a>", 2},
        {"end tag inside a reference", "<a>&#x</a>x1;<b/></a>", 2},
        {"end tag after a lead byte", szHead + "<a>\xF0</a><b/></a>", 2},
        {"the same in a one-byte encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xF0</a><b/></a>", 1},
        {"byte order mark", "\xEF\xBB\xBF<a>\xF0</a><b/></a>", 2},
        {"attribute named twice stops the library", "<a><b x='1' x='2'><c/></b></a>", 2},
        {"text before the first element stops the library", "x<a/>", 0},
        {"NUL ends the text", std::string("<a>\0<b><c/></b></a>", 19), 1},
    };
    for (const ScanCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        EXPECT_EQ(parsedDepth(testCase.szText), testCase.uiDepth);
        EXPECT_EQ(scannedDepth(testCase.szText), testCase.uiDepth);
    }

    // Random texts of tags and of pieces that hide or fake them.
    const std::vector<std::string> pieces = {"<a>",
                                             "</a>",
                                             "<b x=\"1\">",
                                             "</b>",
                                             "<a/>",
                                             "<b />",
                                             "<_c>",
                                             "</_c>",
                                             "</a >",
                                             " ",
                                             "text",
                                             "<!--",
                                             "-->",
                                             "<![CDATA[",
                                             "]]>",
                                             "<!DOCTYPE x [",
                                             "]>",
                                             "<?pi ",
                                             "?>",
                                             "<?xml version='1.0' encoding='UTF-8'?>",
                                             "<?xml encoding='latin1'?>",
                                             "&#x",
                                             "x1;",
                                             "&#",
                                             "1;",
                                             "&amp;",
                                             "\"",
                                             "'",
                                             "=",
                                             ">",
                                             "<",
                                             "/",
                                             "\xF0",
                                             "\xC3\xA9",
                                             "\xEF\xBF\xBE",
                                             "\xEF\xBB\xBF",
                                             "<a a='>'>",
                                             "<a a='</a>'>",
                                             "<a a=1>",
                                             "<a a a='1'>"};
    std::mt19937 random(20240601u);
    for (int iText = 0; iText < 20000; ++iText) {
        std::string text;
        const unsigned int uiPieces = random() % 60;
        for (unsigned int i = 0; i < uiPieces; ++i) {
            const unsigned int uiPiece = random() % (pieces.size() + 6);
            text += uiPiece < pieces.size() ? pieces[uiPiece] : "<a>";
        }
        ASSERT_EQ(scannedDepth(text), parsedDepth(text)) << text;
    }
}

// Damaged input

TEST(ObjectReadersTest, CutAndDamagedObjectsNeverGiveAPartialTree) {
    ObjectPtr object(newSmallObject());
    const std::string text = xmlOf(*object);
    for (std::size_t uiLength = 0; uiLength < text.size(); ++uiLength) {
        int iStatus = 0;
        ObjectPtr read = readXml(text.substr(0, uiLength), iStatus);
        ASSERT_EQ(read == nullptr, iStatus < 0) << uiLength;
        // Only the last line break may be missing.
        if (uiLength + 1 < text.size()) {
            ASSERT_LT(iStatus, 0) << uiLength;
        }
    }
    const std::string data = bytesOf(*object);
    for (std::size_t uiLength = 0; uiLength < data.size(); ++uiLength) {
        int iStatus = 0;
        EXPECT_EQ(readBits(data.substr(0, uiLength), iStatus), nullptr) << uiLength;
        EXPECT_LT(iStatus, 0) << uiLength;
    }
    for (std::size_t uiByte = 0; uiByte < data.size(); ++uiByte) {
        for (unsigned char cMask : {0x01, 0x10, 0x80, 0xFF}) {
            std::string damaged = data;
            damaged[uiByte] = static_cast<char>(damaged[uiByte] ^ cMask);
            int iStatus = 0;
            ObjectPtr read = readBits(damaged, iStatus);
            ASSERT_EQ(read == nullptr, iStatus < 0) << uiByte << " " << int(cMask);
        }
    }
}

// Root questions

TEST(ObjectReadersTest, RootQuestionsGoToTheRootAboveOrTheDatabase) {
    qel::cQelDatabase* pDatabase = qel::cQelDatabase::getInstance();
    ASSERT_NE(pDatabase, nullptr);
    ObjectPtr free(new cPoint());
    EXPECT_TRUE(free->getAllRootObjectIdentifiers().empty());
    EXPECT_EQ(free->getAllDatabaseObjectIdentifiers(),
              pDatabase->getAllDatabaseObjectIdentifiers());
    EXPECT_EQ(free->getAllAccessibleRootObjectIdentifiers(),
              pDatabase->getAllDatabaseObjectIdentifiers());
    const long long lUnknown = 987654321;
    EXPECT_EQ(free->getRootObject(lUnknown), pDatabase->getQelObject(lUnknown));
    EXPECT_EQ(free->getAccessibleRootObject(lUnknown), pDatabase->getQelObject(lUnknown));

    cPoint* pPoint = new cPoint();
    cRoot* pRoot = new cRoot(new cList(pPoint, new cPoint()));
    ObjectPtr object(pRoot);
    cRoot* pSubRoot = new cRoot(new cPoint());
    ASSERT_TRUE(pRoot->addSubRootObject(7, pSubRoot));
    EXPECT_EQ(pPoint->getAllRootObjectIdentifiers(), pRoot->getAllRootObjectIdentifiers());
    EXPECT_EQ(pPoint->getAllAccessibleRootObjectIdentifiers(),
              pRoot->getAllAccessibleRootObjectIdentifiers());
    EXPECT_EQ(pPoint->getAllDatabaseObjectIdentifiers(),
              pDatabase->getAllDatabaseObjectIdentifiers());
    EXPECT_EQ(pPoint->getRootObject(7), pSubRoot);
    EXPECT_EQ(pPoint->getAccessibleRootObject(7), pRoot->getAccessibleRootObject(7));
    EXPECT_EQ(pPoint->getRootObject(8), pRoot->getRootObject(8));
}

}  // namespace
