// Replays the stored inputs of the whole-object readers' fuzzer. Each must
// run clean.
#include <gtest/gtest.h>

#include <string>

#include "corpusReplay.h"
#include "elements/cOptionalPart.h"
#include "elements/cRoot.h"
#include "objectReadersFuzzBody.h"

namespace {

const char* const szFuzzer = "objectReaders";

class objectReadersReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(objectReadersReplayTest, runsClean) {
    const std::string szData = qelFuzz::readCorpusFile(szFuzzer, GetParam());
    ASSERT_FALSE(szData.empty()) << GetParam();
    EXPECT_EQ(
        qelFuzz::runObjectReaders(reinterpret_cast<const uint8_t*>(szData.data()), szData.size()),
        "")
        << GetParam();
}

INSTANTIATE_TEST_SUITE_P(corpus, objectReadersReplayTest,
                         ::testing::ValuesIn(qelFuzz::corpusFiles(szFuzzer)),
                         qelFuzz::corpusTestName);

// Both forms have seeds.
TEST(objectReadersCorpus, holdsBothForms) {
    bool bForms[2] = {false, false};
    for (const std::string& szName : qelFuzz::corpusFiles(szFuzzer)) {
        const std::string szData = qelFuzz::readCorpusFile(szFuzzer, szName);
        if (!szData.empty()) bForms[static_cast<unsigned char>(szData[0]) & 1] = true;
    }
    EXPECT_TRUE(bForms[0] && bForms[1]);
}

// Every element kind, and an optional part with entries, is read from a
// seed in both forms, so that the fuzzer starts from each of them.
TEST(objectReadersCorpus, holdsEveryElementKindInBothForms) {
    // Sets, matrices, areas, functions, if elements, external objects and
    // subobjects, comments, lists, points, properties.
    const std::string szKinds = "vmafiosclpy";
    std::string szRead[2];
    bool bOptionalPart[2] = {false, false};
    for (const std::string& szName : qelFuzz::corpusFiles(szFuzzer)) {
        const std::string szData = qelFuzz::readCorpusFile(szFuzzer, szName);
        if (szData.empty()) continue;
        const bool bXml = (szData[0] & 1) != 0;
        int iStatus = 0;
        const qelFuzz::Object object = qelFuzz::readObject(szData.substr(1), bXml, iStatus);
        if (object == nullptr || object->getType() != 'r') continue;
        for (char cKind : szKinds) {
            if (object->getNumberOfElements(cKind) > 0) szRead[bXml] += cKind;
        }
        qel::cRoot* pRoot = static_cast<qel::cRoot*>(object.get());
        if (pRoot->getOptionalPart()->getNumberOfEntries() > 0) bOptionalPart[bXml] = true;
    }
    for (int iForm = 0; iForm < 2; ++iForm) {
        SCOPED_TRACE(iForm == 1 ? "XML" : "compressed");
        std::string szMissing;
        for (char cKind : szKinds) {
            if (szRead[iForm].find(cKind) == std::string::npos) szMissing += cKind;
        }
        EXPECT_EQ(szMissing, "");
        EXPECT_TRUE(bOptionalPart[iForm]);
    }
}

}  // namespace
