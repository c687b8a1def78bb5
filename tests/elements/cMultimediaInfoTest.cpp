// The multimedia info: its versions, comparison, copying and the XML form.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cMultimediaInfo.h"

namespace {

using qel::cMultimediaInfo;

// Takes the version pair through its setters, comparison, clone, XML writer and XML reader. Each
// test builds its own infos with a null constructor argument, so no state passes between tests.
// The writer's exact text is parsed with TinyXML and handed to the reader, which ties both
// directions together. A table of damaged or partial elements then fixes the reader's status and
// shows that a version it can't read keeps its former value.
TEST(cMultimediaInfoTest, NewInfoHoldsTheLowestVersions) {
    cMultimediaInfo info(nullptr);
    EXPECT_EQ(info.getQelVersion(), 6u);
    EXPECT_EQ(info.getDatabaseVersion(), 5u);
    info.setQelVersion(9);
    info.setDatabaseVersion(~0ULL);
    EXPECT_EQ(info.getQelVersion(), 9u);
    EXPECT_EQ(info.getDatabaseVersion(), ~0ULL);
    // The call sets both versions back instead of only raising them: 9 falls to 6 and the largest
    // 64 bit value falls to 5.
    EXPECT_TRUE(info.evalueMinVersionsNumbers());
    EXPECT_EQ(info.getQelVersion(), 6u);
    EXPECT_EQ(info.getDatabaseVersion(), 5u);
}

TEST(cMultimediaInfoTest, ComparesBothVersionsAndClonesThem) {
    cMultimediaInfo first(nullptr);
    cMultimediaInfo second(nullptr);
    EXPECT_TRUE(first == second);
    second.setDatabaseVersion(7);
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(first.equal(second));
    // With the database versions equal again at 5, only the qel version (7 against 6) can make the
    // next comparison fail.
    second.setDatabaseVersion(5);
    second.setQelVersion(7);
    EXPECT_FALSE(second.equal(first));

    std::unique_ptr<cMultimediaInfo> copy(second.clone());
    EXPECT_TRUE(*copy == second);
    EXPECT_EQ(copy->getQelVersion(), 7u);
}

TEST(cMultimediaInfoTest, WritesOneLineAndReadsItBack) {
    cMultimediaInfo info(nullptr);
    info.setQelVersion(12);
    // This is 2^64 - 1, so a writer or reader going through a signed or narrower type would lose
    // it.
    info.setDatabaseVersion(18446744073709551615ULL);
    std::ostringstream out;
    ASSERT_TRUE(info.storeXml(out));
    EXPECT_EQ(out.str(),
              "<multimedia_info qel_version=\"12\" db_version=\"18446744073709551615\"/>\n");

    TiXmlDocument document;
    document.Parse(out.str().c_str());
    cMultimediaInfo read(nullptr);
    EXPECT_EQ(read.restoreXml(document.RootElement()), 0);
    EXPECT_TRUE(read == info);
}

TEST(cMultimediaInfoTest, WriterReportsAFailedStream) {
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(cMultimediaInfo(nullptr).storeXml(out));
}

// One element for the reader with the status and versions expected afterwards. Status 0 means both
// were read, 2 that at least one was missing or malformed, -2 that the element has another name.
struct XmlCase {
    const char* szName;
    const char* szXml;
    int iStatus;
    unsigned long long ulQelVersion;
    unsigned long long ulDatabaseVersion;
};

TEST(cMultimediaInfoTest, ReaderStatusesAndKeptVersions) {
    // The info starts at 8/9; what a case does not read stays.
    const std::vector<XmlCase> cases = {
        {"both", "<multimedia_info qel_version=\"1\" db_version=\"2\"/>", 0, 1, 2},
        {"no db", "<multimedia_info qel_version=\"3\"/>", 2, 3, 9},
        {"no qel", "<multimedia_info db_version=\"4\"/>", 2, 8, 4},
        {"none", "<multimedia_info/>", 2, 8, 9},
        {"not a number", "<multimedia_info qel_version=\"x1\" db_version=\"4\"/>", 2, 8, 4},
        {"negative", "<multimedia_info qel_version=\"-1\" db_version=\"4\"/>", 2, 8, 4},
        {"beyond 64 bits", "<multimedia_info qel_version=\"18446744073709551616\"/>", 2, 8, 9},
        {"white space around", "<multimedia_info qel_version=\" 3\n\" db_version=\"\t+4 \"/>", 0, 3,
         4},
        {"something after", "<multimedia_info qel_version=\"3x\" db_version=\"4 4\"/>", 2, 8, 9},
        {"other name", "<multimedia qel_version=\"1\" db_version=\"2\"/>", -2, 8, 9},
    };
    for (const XmlCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        TiXmlDocument document;
        document.Parse(testCase.szXml);
        ASSERT_NE(document.RootElement(), nullptr);
        cMultimediaInfo info(nullptr);
        // 8 and 9 differ from the starting 6 and 5, so a reader that reset the info before reading
        // would be noticed.
        info.setQelVersion(8);
        info.setDatabaseVersion(9);
        EXPECT_EQ(info.restoreXml(document.RootElement()), testCase.iStatus);
        EXPECT_EQ(info.getQelVersion(), testCase.ulQelVersion);
        EXPECT_EQ(info.getDatabaseVersion(), testCase.ulDatabaseVersion);
    }
    // No element at all gives -1, which callers can tell from the -2 of a wrong name.
    cMultimediaInfo info(nullptr);
    EXPECT_EQ(info.restoreXml(nullptr), -1);
}

}  // namespace
