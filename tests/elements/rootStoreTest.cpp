// Whole objects in both stored forms: the root's XML and compressed forms,
// round trips of a full object and its fixture files, and damaged input.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elements/cList.h"
#include "tests/elements/rootTestSupport.h"
#include "tests/elements/zlibBomb.h"
#include "values/cQelVariable.h"
#include "values/cTypeInVar.h"
#include "values/cTypeVariable.h"
#include "values/cVectorChecksum.h"
#include "values/qelLimits.h"

using namespace qel;
using namespace qelTest;

namespace {

const std::string szHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<qel_object\n"
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
    " xmlns=\"urn:qel:object\"\n"
    " xsd:schemaLocation=\"urn:qel:object qel.xsd\">\n";

std::string xmlOf(const cQelElement& element) {
    std::ostringstream out;
    EXPECT_TRUE(element.storeXml(out));
    return out.str();
}

std::string bitsOf(const cQelElement& element) {
    std::ostringstream out;
    EXPECT_TRUE(element.store(out));
    return out.str();
}

ElementPtr readXml(const std::string& text, int& iStatus) {
    std::istringstream in(text);
    return ElementPtr(cQelElement::restoreXml(in, &iStatus));
}

ElementPtr readBits(const std::string& data, int& iStatus) {
    std::istringstream in(data);
    return ElementPtr(cQelElement::restore(in, &iStatus));
}

std::string fileText(const std::string& szName) {
    std::ifstream in(std::string(QEL_TEST_DATA_DIR) + "/root/" + szName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A root with every part: domains, value domains, input variables (one used
// below), an optional part, a checksum, a main object of lists, properties
// and points, a sub-root with its own versions, input variable and sub-root,
// and database identifiers.
RootPtr fullObject() {
    cPoint* pUsing = newPoint({3, 4});
    cList* pPoints = new cList(newPoint({1, 2}), pUsing);
    cProperty* pColour = new cProperty(property(1, {10, 20, 30}), pPoints);
    const cVectorPosition background(0);
    cList* pMain = new cList(pColour, new cPoint(&background));
    RootPtr root(new cRoot(pMain));
    declarePlane(*root);
    declareColour(*root);
    declare(*root->getValueDomains(), cTypeInVar(1), natural(8));
    EXPECT_TRUE(root->setNumberOfInputVariables(2));
    EXPECT_TRUE(root->setStandardValueOfInputVariable(1, 5));
    EXPECT_TRUE(root->setStandardValueOfInputVariable(2, 100));
    pUsing->getPosition()->setVariable(2, root->getInputVariable(1));
    root->getOptionalPart()->addEntry("author", "qel");
    root->getOptionalPart()->addEntry("title", "a <small> & plain object");
    cVectorChecksum checksum;
    checksum.setValue(1, 1);
    checksum.setValue(2, 2);
    checksum.setValue(3, 3);
    root->setChecksum(&checksum);
    root->addUsedDatabaseIdentifier(5);
    root->addUsedDatabaseIdentifier(9);

    cPoint* pSubPoint = newPoint({7, 7});
    cRoot* pSub = new cRoot(new cProperty(property(1, {1, 1, 1}), pSubPoint));
    pSub->getMultimediaInfo()->setQelVersion(7);
    EXPECT_TRUE(pSub->setNumberOfInputVariables(1));
    pSubPoint->getPosition()->setVariable(1, pSub->getInputVariable(1));
    EXPECT_TRUE(root->addSubRootObject(300, pSub, 1));
    cRoot* pSubSub = new cRoot(newPoint({8, 8}), pSub);
    pSubSub->getMultimediaInfo()->setQelVersion(7);
    return root;
}

TEST(rootStore, RootWithOnlyAMainObject) {
    RootPtr root(new cRoot(new cPoint()));
    EXPECT_EQ(xmlOf(*root), szHead +
                                "<root>\n<main_qel_object>\n<point/>\n</main_qel_object>\n</root>\n"
                                "</qel_object>\n");
    // "qel", the flags, the main and end offsets, and the 5-bit point 18.
    const std::string expected =
        std::string("qel") + bytes({0, 0}) + le64(18) + le64(19) + bytes({0x12});
    EXPECT_EQ(bitsOf(*root), expected);
    EXPECT_EQ(root->getCompressedSize(), 8 * expected.size());
}

TEST(rootStore, HeaderPartsShiftTheOffsets) {
    RootPtr top(new cRoot(new cPoint()));
    cRoot* pSub = new cRoot(new cPoint(), top.get());
    cVectorChecksum checksum;
    checksum.setValue(1, 513);
    pSub->setChecksum(&checksum);
    pSub->getMultimediaInfo()->setDatabaseVersion(7);
    Writer writer;
    ASSERT_TRUE(pSub->storeBit(writer.out, writer.cRest, writer.uiRestBits));
    const std::string data = writer.finish();
    // Flags, checksum 513 in 16 bits, then the table counted past 2 + 18 + 16 + 16.
    EXPECT_EQ(data.substr(0, 4), bytes({0xC0, 0, 0x01, 0x02}));
    EXPECT_EQ(data.substr(20, 16), le64(52) + le64(53));
    EXPECT_EQ(data.substr(36, 16), le64(6) + le64(7));
    EXPECT_EQ(pSub->getCompressedSize() / 8, data.size());
}

TEST(rootStore, IdentifierWidths) {
    RootPtr root(new cRoot(new cPoint()));
    for (long long lIdentifier : {1LL, 2LL, 300LL}) {
        ASSERT_TRUE(root->addSubRootObject(lIdentifier, new cRoot(new cPoint()), 9));
    }
    root->addUsedDatabaseIdentifier(5);
    root->addUsedDatabaseIdentifier(9);
    const std::string data = bitsOf(*root);
    const unsigned long long ulSubRoots = bitsAt(data, 3 * 8 + 16 + 64, 64);
    const unsigned long long ulDatabase = bitsAt(data, 3 * 8 + 16 + 128, 64);
    EXPECT_EQ(bitsAt(data, (3 + ulSubRoots) * 8, 64), 3u);
    EXPECT_EQ(bitsAt(data, (3 + ulSubRoots) * 8 + 64, 8), 2u);
    EXPECT_EQ(bitsAt(data, (3 + ulDatabase) * 8 + 64, 8), 5u);
    EXPECT_EQ(bitsAt(data, (3 + ulDatabase) * 8 + 72, 10), 5u | (9u << 5));
    int iStatus = 0;
    ElementPtr read = readBits(data, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equal(*root));
    EXPECT_EQ(static_cast<cRoot&>(*read).getUsedDatabaseIdentifiers(), (std::set<long long>{5, 9}));
}

TEST(rootStore, ExtremeIdentifiersFitTheirFields) {
    RootPtr root(new cRoot(new cPoint()));
    ASSERT_TRUE(
        root->addSubRootObject(std::numeric_limits<long long>::min(), new cRoot(new cPoint()), 1));
    ASSERT_TRUE(root->addSubRootObject(-1, new cRoot(new cPoint()), 2));
    root->addUsedDatabaseIdentifier(-7);
    root->addUsedDatabaseIdentifier(std::numeric_limits<long long>::max());
    int iStatus = 0;
    ElementPtr read = readBits(bitsOf(*root), iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    cRoot& readRoot = static_cast<cRoot&>(*read);
    EXPECT_EQ(readRoot.getAllSubRootObjectIdentifiers(),
              (std::list<long long>{std::numeric_limits<long long>::min(), -1}));
    EXPECT_EQ(readRoot.getUsedDatabaseIdentifiers(), root->getUsedDatabaseIdentifiers());
}

// The reader takes the number of entries from the domain: a vector of
// another length has no compressed form.
TEST(rootStore, VectorsMustMatchTheirDomainsInTheCompressedForm) {
    struct Case {
        const char* szName;
        std::function<cQelElement*()> makeMain;
        bool bPlane;
        bool bStored;
    };
    const Case cases[] = {
        {"two entries, standard positions",
         [] {
             return newPoint({1, 2});
         },
         false, true},
        {"three entries, standard positions",
         [] {
             return newPoint({1, 2, 3});
         },
         false, false},
        {"one entry in a plane", [] { return newPoint({5}); }, true, false},
        {"two entries in a plane",
         [] {
             return newPoint({5, 6});
         },
         true, true},
        {"colour of two entries",
         [] {
             return new cProperty(property(1, {1, 2}), newPoint({1, 1}));
         },
         true, false},
        {"colour of three entries",
         [] {
             return new cProperty(property(1, {1, 2, 3}), newPoint({1, 1}));
         },
         true, true},
    };
    for (const Case& testCase : cases) {
        RootPtr root(new cRoot(testCase.makeMain()));
        if (testCase.bPlane) declarePlane(*root);
        declareColour(*root);
        std::ostringstream out;
        EXPECT_EQ(root->store(out), testCase.bStored) << testCase.szName;
        if (!testCase.bStored) continue;
        int iStatus = 0;
        ElementPtr read = readBits(out.str(), iStatus);
        EXPECT_EQ(iStatus, 0) << testCase.szName;
        ASSERT_NE(read, nullptr) << testCase.szName;
        EXPECT_TRUE(read->equal(*root)) << testCase.szName;
    }
}

TEST(rootStore, TheTableGivesTheMainPartTheBytesItsObjectWrites) {
    // A root with domains and a main object: "qel", the flags, the offsets of
    // the domains (26), of the main part and of the end, the parts. The end
    // offset is where the written main part ends, also for a part that ends
    // inside a byte, and the size asked beforehand is the same; a failing
    // object still leaves the table of its size and what it wrote before the
    // failure.
    struct Case {
        const char* szName;
        std::function<cQelElement*()> makeMain;
        bool bStored;
    };
    const auto manyPoints = [] {
        std::list<cQelElement*> liPoints;
        for (int i = 0; i < 40; ++i) liPoints.push_back(newPoint({1.0 * i, 2.0 * i}));
        return new cList(liPoints);
    };
    const Case cases[] = {
        {"a point",
         [] {
             return newPoint({1, 2});
         },
         true},
        {"a background point", [] { return new cPoint(); }, true},
        {"points and a colour",
         [] {
             return new cList(new cProperty(property(1, {10, 20, 30}), newPoint({1, 1})),
                              new cList(newPoint({2, 3}), newPoint({4, 5})));
         },
         true},
        {"forty points", manyPoints, true},
        {"a point that does not fit after one that does",
         [] {
             return new cList(newPoint({1, 2}), newPoint({1, 2, 3}));
         },
         false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        RootPtr root(new cRoot(testCase.makeMain()));
        declarePlane(*root);
        declareColour(*root);
        const unsigned long long ulSize = root->getCompressedSize();
        std::ostringstream out;
        EXPECT_EQ(root->store(out), testCase.bStored);
        const std::string data = out.str();
        ASSERT_GE(data.size(), 29u);
        EXPECT_EQ(data.substr(0, 5), std::string("qel") + bytes({0x20, 0}));
        EXPECT_EQ(data.substr(5, 8), le64(26));
        EXPECT_EQ(data.substr(21, 8), le64(ulSize / 8 - 3));
        EXPECT_EQ(root->getCompressedSize(), ulSize);
        if (!testCase.bStored) {
            // The list's code and the first point, whole bytes only.
            EXPECT_LT(data.size(), ulSize / 8);
            continue;
        }
        EXPECT_EQ(8 * data.size(), ulSize);
        int iStatus = 0;
        ElementPtr read = readBits(data, iStatus);
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->equal(*root));
    }
}

TEST(rootStore, ARootWithoutMainObjectStoresNothing) {
    RootPtr empty(new cRoot());
    std::ostringstream xml;
    std::ostringstream bits;
    EXPECT_FALSE(empty->storeXml(xml));
    EXPECT_FALSE(empty->store(bits));
    EXPECT_TRUE(xml.str().empty());
    EXPECT_TRUE(bits.str().empty());
}

TEST(rootStore, InputVariablesAreNumberedAndRestored) {
    RootPtr root(new cRoot(new cPoint()));
    ASSERT_TRUE(root->setNumberOfInputVariables(3));
    declare(*root->getDomains(), cTypeInVar(1), new cDomainNaturalNumberBit(8, 0.5));
    ASSERT_TRUE(root->setStandardValueOfInputVariable(1, 1.5));
    ASSERT_TRUE(root->setStandardValueOfInputVariable(2, 100));
    declare(*root->getDomains(), cTypeInVar(3), new cDomainNaturalNumberBit(8, 0.1));
    ASSERT_TRUE(root->setStandardValueOfInputVariable(3, 0.1));
    root->getInputVariable(2)->setValue(42);
    const std::string text = xmlOf(*root);
    EXPECT_NE(text.find("<input_variables>\n<variable number=\"1\" default=\"1.5\"/>\n"
                        "<variable number=\"2\" default=\"100\"/>\n"
                        "<variable number=\"3\" default=\"0.1\"/>\n</input_variables>\n"),
              std::string::npos);
    EXPECT_EQ(root->getInputVariable(2)->getValue(), 42);
    int iStatus = 0;
    ElementPtr read = readXml(text, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equal(*root));
    EXPECT_EQ(static_cast<cRoot&>(*read).getInputVariable(3)->getValue(), 0.1);

    // The variable numbers keep their domain in the root after writing.
    bitsOf(*root);
    const cDomain* pNumbers = root->getDomains()->getDomainForElement(cTypeVariable());
    ASSERT_NE(pNumbers, nullptr);
    EXPECT_EQ(*pNumbers, cDomainNaturalNumberBit(2));
    EXPECT_EQ(root->getInputVariable(2)->getValue(), 42);
}

TEST(rootStore, SizeLeavesNoVariableDomainBehind) {
    RootPtr root(new cRoot(new cPoint()));
    ASSERT_TRUE(root->setNumberOfInputVariables(2));
    const unsigned long long ulSize = root->getCompressedSize();
    EXPECT_EQ(root->getDomains()->getDomainForElement(cTypeVariable()), nullptr);
    EXPECT_EQ(ulSize, 8 * bitsOf(*root).size());
}

TEST(rootStore, FullObjectRoundTripsInBothForms) {
    RootPtr root = fullObject();
    int iStatus = 0;
    ElementPtr fromXml = readXml(xmlOf(*root), iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromXml, nullptr);
    EXPECT_TRUE(fromXml->equal(*root));
    EXPECT_EQ(xmlOf(*fromXml), xmlOf(*root));

    const std::string data = bitsOf(*root);
    EXPECT_EQ(root->getCompressedSize(), 8 * data.size());
    ElementPtr fromBits = readBits(data, iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromBits, nullptr);
    EXPECT_TRUE(fromBits->equal(*root));
    EXPECT_EQ(bitsOf(*fromBits), data);
    // The sub-sub-root stored no versions of its own: it has its superior's.
    cRoot* pSubSub = static_cast<cRoot*>(fromBits->getQelElement('r', 2));
    EXPECT_EQ(pSubSub->getMultimediaInfo()->getQelVersion(), 7u);
    // Evaluation sees the standard value of the input variable.
    PositionCollector collector;
    ASSERT_TRUE(fromBits->evalueObjectSimple(collector));
    ASSERT_EQ(collector.seen.size(), 3u);
    EXPECT_EQ(collector.seen[1].position, (std::vector<double>{3, 5}));
}

// Writes the fixture files anew: run with --gtest_also_run_disabled_tests.
TEST(rootStore, DISABLED_WriteFixtures) {
    RootPtr root = fullObject();
    std::ofstream(std::string(QEL_TEST_DATA_DIR) + "/root/fullObject.xml") << xmlOf(*root);
    std::ofstream(std::string(QEL_TEST_DATA_DIR) + "/root/fullObject.qel", std::ios::binary)
        << bitsOf(*root);
}

// Fields written one after the other, least significant bit first, then
// padded to the byte: each part of a root ends on a byte boundary.
std::string fields(std::initializer_list<std::pair<unsigned long long, unsigned char>> list) {
    Writer writer;
    for (const auto& field : list) EXPECT_TRUE(writer.put(field.first, field.second));
    return writer.finish();
}

std::string le16(unsigned int uiValue) {
    return bytes(
        {static_cast<unsigned char>(uiValue & 0xFF), static_cast<unsigned char>(uiValue >> 8)});
}

// The offset table of a root: each part's offset from the flags, then the
// end, for a header of the given size and the parts in order.
std::string offsetTable(unsigned long long ulHeaderBytes, const std::vector<std::string>& parts) {
    std::string table;
    unsigned long long ulOffset = ulHeaderBytes;
    for (const std::string& part : parts) {
        table += le64(ulOffset);
        ulOffset += part.size();
    }
    return table + le64(ulOffset);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += part;
    return text;
}

// The compressed form of the full object, put together field by field from
// the layout of a root, the records of its domains and type elements, and
// the fields of its elements.
std::vector<std::pair<std::string, std::string>> fullObjectLayout() {
    // Domains: dimensions 1, 2 (directions in 4 bits each) with two 8-bit
    // naturals; property kind 1 with three 8-bit naturals; the variable
    // numbers up to 2 in 2 bits, added by the writer. Value domains: input
    // variable 1 in 8 bits.
    const std::string domains = le64(3) + bytes({0x0E}) + le16(3) + le16(2) + bytes({0x21}) +
                                bytes({0xC0, 2, 0x00, 8, 0x00, 8}) + bytes({0x22, 1}) +
                                bytes({0xC0, 3, 0x00, 8, 0x00, 8, 0x00, 8}) + bytes({0x88}) +
                                bytes({0x00, 2}) + le64(1) + bytes({0x2A, 1}) + bytes({0x00, 8});
    // Standard values 5 (8 bits) and 100 (the standard 16 bits).
    const std::string inputs = le64(2) + bytes({5}) + le16(100);
    // A list of two (code 4): a property (code 3, kind index of 0 bits,
    // three values each after a 0 bit) over a list of two points (code 1,
    // two entries each), the second using variable 1 (a 1 bit, 2 bits);
    // then the background point (code 2, bit 0).
    const std::string main = fields({{4, 4},  {3, 4}, {0, 1}, {10, 8}, {0, 1}, {20, 8}, {0, 1},
                                     {30, 8}, {4, 4}, {1, 4}, {0, 1},  {1, 8}, {0, 1},  {2, 8},
                                     {1, 4},  {0, 1}, {3, 8}, {1, 1},  {1, 2}, {2, 4},  {0, 1}});

    // The sub-sub-root: no flags, the table of main and end, the point (8, 8).
    const std::string subSubMain = fields({{1, 4}, {0, 1}, {8, 8}, {0, 1}, {8, 8}});
    const std::string subSub = bytes({0x00, 0x00}) + offsetTable(2 + 16, {subSubMain}) + subSubMain;
    // The sub-root: versions (7 differs from 6), domains (its variable
    // numbers up to 1 in 1 bit; no value domains), one input variable,
    // one sub-root; the header holds 5 offsets and the versions.
    const std::string subDomains = le64(1) + bytes({0x88, 0x00, 1}) + le64(0);
    const std::string subInputs = le64(1) + le16(0);
    const std::string subMain = fields({{3, 4},
                                        {0, 1},
                                        {1, 8},
                                        {0, 1},
                                        {1, 8},
                                        {0, 1},
                                        {1, 8},
                                        {1, 4},
                                        {1, 1},
                                        {1, 1},
                                        {0, 1},
                                        {7, 8}});
    // Identifier 1, the first free one, in one byte.
    const std::string subSubRoots = le64(1) + bytes({1}) + bytes({1}) + subSub;
    const std::vector<std::string> subParts = {subDomains, subInputs, subMain, subSubRoots};
    const std::string sub = bytes({0x74, 0x00}) + offsetTable(2 + 5 * 8 + 16, subParts) + le64(7) +
                            le64(5) + joined(subParts);
    // Identifier 300 needs 9 bits and a sign bit: two bytes.
    const std::string subRoots = le64(1) + bytes({2}) + le16(300) + sub;
    // Identifiers 5 and 9 in 5 bits each.
    const std::string database = le64(2) + bytes({5}) + fields({{5, 5}, {9, 5}});
    // Compression type 1 and the zlib stream of the plain block: the entry
    // count, two zero bytes, each key and value closed by a zero byte.
    const std::string plain = le64(2) + bytes({0, 0}) + std::string("author\0qel\0", 11) +
                              std::string("title\0a <small> & plain object\0", 31);
    const std::string optional = le16(1) + zlibOf(plain);

    // Flags: checksum, domains, input variables, sub-roots, database
    // identifiers and optional part; the checksum 1 (16 bits), 2 and 3; a
    // table of 7 offsets; no versions at the topmost root.
    const std::vector<std::string> parts = {domains, inputs, main, subRoots, database, optional};
    return {{"magic", "qel"},
            {"flags", bytes({0xB7, 0x00})},
            {"checksum", le16(1) + le64(2) + le64(3)},
            {"offsets", offsetTable(2 + 18 + 7 * 8, parts)},
            {"domains", domains},
            {"input variables", inputs},
            {"main object", main},
            {"sub-roots", subRoots},
            {"database identifiers", database},
            {"optional part", optional}};
}

TEST(rootStore, FullObjectFollowsTheLayoutOfTheRootByteForByte) {
    const std::vector<std::pair<std::string, std::string>> layout = fullObjectLayout();
    RootPtr root = fullObject();
    for (const std::string& data : {fileText("fullObject.qel"), bitsOf(*root)}) {
        size_t uiPosition = 0;
        for (const auto& section : layout) {
            SCOPED_TRACE(section.first);
            EXPECT_EQ(data.substr(uiPosition, section.second.size()), section.second);
            uiPosition += section.second.size();
        }
        EXPECT_EQ(data.size(), uiPosition);
    }
}

TEST(rootStore, FixturesReadToTheFullObject) {
    RootPtr root = fullObject();
    for (const char* szName : {"fullObject.xml", "fullObject.qel"}) {
        const std::string data = fileText(szName);
        ASSERT_FALSE(data.empty()) << szName;
        int iStatus = 0;
        const bool bXml = std::string(szName).find(".xml") != std::string::npos;
        // Writing the compressed form leaves the variable numbers' domain.
        if (!bXml) bitsOf(*root);
        ElementPtr read = bXml ? readXml(data, iStatus) : readBits(data, iStatus);
        EXPECT_EQ(iStatus, 0) << szName;
        ASSERT_NE(read, nullptr) << szName;
        EXPECT_TRUE(read->equal(*root)) << szName;
        EXPECT_EQ(bXml ? xmlOf(*read) : bitsOf(*read), data) << szName;
    }
}

// Every shorter prefix and every byte flipped: a negative status comes
// without an object, anything else with one.
void readDamaged(const std::string& data, bool bXml, bool bPrefixesFail) {
    const auto read = [bXml](const std::string& input, int& iStatus) {
        return bXml ? readXml(input, iStatus) : readBits(input, iStatus);
    };
    for (size_t uiLength = 0; uiLength < data.size(); ++uiLength) {
        int iStatus = 0;
        ElementPtr object = read(data.substr(0, uiLength), iStatus);
        EXPECT_EQ(object == nullptr, iStatus < 0) << uiLength;
        if (bPrefixesFail) {
            EXPECT_LT(iStatus, 0) << uiLength;
        }
    }
    for (size_t uiByte = 0; uiByte < data.size(); ++uiByte) {
        for (unsigned char ucMask : {0x01, 0x80, 0xFF}) {
            std::string damaged = data;
            damaged[uiByte] = static_cast<char>(damaged[uiByte] ^ ucMask);
            int iStatus = 0;
            ElementPtr object = read(damaged, iStatus);
            EXPECT_EQ(object == nullptr, iStatus < 0) << uiByte;
        }
    }
}

TEST(rootStore, DamagedFixturesFailCleanly) {
    readDamaged(fileText("fullObject.qel"), false, true);
    const std::string text = fileText("fullObject.xml");
    // Only the last line break can go without harm.
    readDamaged(text.substr(0, text.size() - 1), true, true);
}

// A topmost root whose table holds the given parts, then the bytes.
std::string rootWith(unsigned char ucFlags, std::initializer_list<unsigned long long> offsets,
                     const std::string& parts) {
    std::string data = std::string("qel") + bytes({ucFlags, 0});
    for (unsigned long long ulOffset : offsets) data += le64(ulOffset);
    return data + parts;
}

TEST(rootStore, AbsurdCountsAndWidthsAreRefused) {
    const std::string mainPart = bytes({0x12});
    struct Case {
        const char* szName;
        std::string data;
    } cases[] = {
        {"input variables without end", rootWith(0x10, {26, 34, 35}, le64(1ULL << 40) + mainPart)},
        {"sub-root identifiers of nine bytes",
         rootWith(0x04, {26, 27, 40}, mainPart + le64(1) + bytes({9}) + std::string(20, '\0'))},
        {"database identifiers of no bits",
         rootWith(0x02, {26, 27, 40}, mainPart + le64(1ULL << 62) + bytes({0}))},
        {"database identifiers wider than 64 bits",
         rootWith(0x02, {26, 27, 40}, mainPart + le64(1) + bytes({65}) + std::string(9, '\0'))},
        {"endless sub-roots", rootWith(0x04, {26, 27, 40}, mainPart + le64(~0ULL) + bytes({1}))},
    };
    for (const Case& testCase : cases) {
        int iStatus = 0;
        ElementPtr object = readBits(testCase.data, iStatus);
        EXPECT_EQ(object, nullptr) << testCase.szName;
        EXPECT_EQ(iStatus, -2) << testCase.szName;
    }
}

TEST(rootStore, WrongOffsetsAreAWarning) {
    RootPtr root(new cRoot(new cPoint()));
    std::string data = bitsOf(*root);
    data.replace(13, 8, le64(40));
    int iStatus = 0;
    ElementPtr read = readBits(data, iStatus);
    EXPECT_EQ(iStatus, 2);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equal(*root));
}

TEST(rootStore, StreamsWithoutAnObject) {
    int iStatus = 0;
    EXPECT_EQ(readBits("", iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);
    std::istringstream failed("qel");
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(cQelElement::restore(failed, &iStatus), nullptr);
    EXPECT_EQ(iStatus, -1);
    EXPECT_EQ(readBits("qem" + std::string(30, '\0'), iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);
}

TEST(rootStore, OptionalPartInflatingBeyondTheCapIsRefused) {
    const std::string bomb = makeBomb(limits::ulMaxOptionalPartBytes + (1 << 20));
    for (unsigned long long ulEnd : {27ULL + 2 + bomb.size(), 27ULL, ~0ULL}) {
        const std::string data = rootWith(0x01, {26, 27, ulEnd}, bytes({0x12, 0x01, 0x00}) + bomb);
        int iStatus = 0;
        EXPECT_EQ(readBits(data, iStatus), nullptr) << ulEnd;
        EXPECT_EQ(iStatus, -2) << ulEnd;
    }
}

TEST(rootStore, DeepNestingIsRefusedInBothForms) {
    // Code 4 (a list of two) a hundred thousand times, at 4 bits each.
    const std::string chain(50000, '\x44');
    const std::string data = rootWith(0, {18, 18 + chain.size()}, chain);
    int iStatus = 0;
    EXPECT_EQ(readBits(data, iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);

    std::string text = szHead + "<root>\n<main_qel_object>\n";
    for (int i = 0; i < 100000; ++i) text += "<list>";
    EXPECT_EQ(readXml(text, iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);
}

TEST(rootStore, PropertyKindsAreNumberedByFirstAppearance) {
    RootPtr root(new cRoot(new cProperty(property(2, {9}), newPoint({1, 1}))));
    EXPECT_EQ(root->getBitsForStoredPropertyType(), 0u);
    const unsigned int kinds[] = {1, 2, 200, 300, 301};
    const unsigned int expectedBits[] = {0, 1, 2, 2, 3};
    for (unsigned int i = 0; i < 5; ++i) {
        root->getValueDomains()->setStandardDomain(cTypeProperty(kinds[i]));
        ASSERT_TRUE(root->createStorePropertyOrder());
        EXPECT_EQ(root->getBitsForStoredPropertyType(), expectedBits[i]) << i;
    }
    // The property over the point writes kind 2 as index 1 of 3 bits.
    int iStatus = 0;
    ElementPtr read = readBits(bitsOf(*root), iStatus);
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equal(*root));

    RootPtr three(new cRoot(new cPoint()));
    for (unsigned int uiKind : {1u, 2u, 200u}) {
        three->getValueDomains()->setStandardDomain(cTypeProperty(uiKind));
    }
    Reader reader(bytes({0x03}));
    iStatus = 0;
    EXPECT_EQ(three->restorePropertyType(reader, iStatus).getNumberOfProperty(), 0u);
    EXPECT_EQ(iStatus, -2);
    Reader good(bytes({0x02}));
    iStatus = 0;
    EXPECT_EQ(three->restorePropertyType(good, iStatus).getNumberOfProperty(), 200u);
    EXPECT_EQ(iStatus, 0);
}

struct XmlCase {
    const char* szName;
    std::string body;
    int iStatus;
    std::function<void(cRoot&)> check;
};

TEST(rootStore, XmlReaderCases) {
    const std::string point = "<main_qel_object>\n<point/>\n</main_qel_object>\n";
    RootPtr plane(new cRoot(new cPoint()));
    declarePlane(*plane);
    const std::string planeText = xmlOf(*plane);
    const size_t uiFrom = planeText.find("<domains>");
    const size_t uiTo = planeText.find("</domains>\n") + 11;
    ASSERT_NE(uiFrom, std::string::npos);
    const std::string domains = planeText.substr(uiFrom, uiTo - uiFrom);
    const XmlCase cases[] = {
        {"comment among the parts", "<!-- a note -->\n" + point, 0, nullptr},
        {"no main object", "", 2, [](cRoot& root) { EXPECT_FALSE(root.isValidQelElement()); }},
        {"second domain list", domains + domains + point, 2,
         [](cRoot& root) { EXPECT_EQ(root.getDomains()->getNumberOfDomains(), 1u); }},
        {"database identifiers",
         point + "<database_identifiers>\n<identifier>12</identifier>\n<identifier>3"
                 "</identifier>\n<identifier/>\n</database_identifiers>\n",
         0,
         [](cRoot& root) {
             EXPECT_EQ(root.getUsedDatabaseIdentifiers(), (std::set<long long>{3, 12}));
         }},
        {"sub-root after a list",
         point +
             "<sub_roots>\n<sub_root identifier=\"-4\">\n<list>\n<point/>\n<point/>\n"
             "</list>\n<root>\n" +
             point + "</root>\n</sub_root>\n</sub_roots>\n",
         2,
         [](cRoot& root) {
             EXPECT_EQ(root.getAllSubRootObjectIdentifiers(), std::list<long long>{-4});
             EXPECT_EQ(root.getNumberOfElements('l'), 0u);
         }},
        {"sub-root without root", point + "<sub_roots>\n<sub_root>\n</sub_root>\n</sub_roots>\n", 2,
         [](cRoot& root) { EXPECT_EQ(root.getNumberOfSubRootObjects(), 0u); }},
        {"unknown part", point + "<colour/>\n", 2, nullptr},
        {"input variable without default",
         "<input_variables>\n<variable number=\"1\"/>\n</input_variables>\n" + point, 2,
         [](cRoot& root) { EXPECT_EQ(root.getNumberOfInputVariables(), 1u); }},
        {"numbers with white space around them",
         "<input_variables>\n<variable number=\" 1\t\" default=\" 1.5 \"/>\n"
         "</input_variables>\n" +
             point + "<sub_roots>\n<sub_root identifier=\" -4 \">\n<root>\n" + point +
             "</root>\n</sub_root>\n</sub_roots>\n"
             "<database_identifiers>\n<identifier> 12\n</identifier>\n</database_identifiers>\n",
         0,
         [](cRoot& root) {
             EXPECT_EQ(root.getStandardValueOfInputVariable(1), 1.5);
             EXPECT_EQ(root.getAllSubRootObjectIdentifiers(), std::list<long long>{-4});
             EXPECT_EQ(root.getUsedDatabaseIdentifiers(), (std::set<long long>{12}));
         }},
        {"numbers with something after them",
         "<input_variables>\n<variable number=\"1x\" default=\"1.5x\"/>\n"
         "</input_variables>\n" +
             point,
         2, [](cRoot& root) { EXPECT_EQ(root.getStandardValueOfInputVariable(1), 0.0); }},
        {"broken main object",
         "<main_qel_object>\n<list>\n<colour/>\n</list>\n</main_qel_object>\n", -2, nullptr},
    };
    for (const XmlCase& testCase : cases) {
        int iStatus = 0;
        ElementPtr read =
            readXml(szHead + "<root>\n" + testCase.body + "</root>\n</qel_object>\n", iStatus);
        EXPECT_EQ(iStatus, testCase.iStatus) << testCase.szName;
        ASSERT_EQ(read == nullptr, testCase.iStatus < 0) << testCase.szName;
        if (read != nullptr && testCase.check) testCase.check(static_cast<cRoot&>(*read));
    }
}

TEST(rootStore, SubRootVersionsAreWrittenWhereTheyDiffer) {
    RootPtr top(new cRoot(new cPoint()));
    cRoot* pSame = new cRoot(new cPoint(), top.get());
    cRoot* pOwn = new cRoot(new cPoint(), top.get());
    pOwn->getMultimediaInfo()->setDatabaseVersion(7);
    (void)pSame;
    const std::string text = xmlOf(*top);
    size_t uiCount = 0;
    for (size_t uiAt = text.find("<multimedia_info"); uiAt != std::string::npos;
         uiAt = text.find("<multimedia_info", uiAt + 1)) {
        ++uiCount;
    }
    EXPECT_EQ(uiCount, 1u);
    int iStatus = 0;
    ElementPtr read = readXml(text, iStatus);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->equal(*top));

    // A topmost root writes its versions only when they are not the defaults,
    // and a sub-root that writes none has its superior's.
    top->getMultimediaInfo()->setQelVersion(8);
    pSame->getMultimediaInfo()->setQelVersion(8);
    EXPECT_EQ(bitsOf(*top)[3] & 0x40, 0x40);
    for (bool bXml : {true, false}) {
        ElementPtr again = bXml ? readXml(xmlOf(*top), iStatus) : readBits(bitsOf(*top), iStatus);
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->equal(*top)) << bXml;
    }
}

}  // namespace
