// Replays the stored inputs of the whole-object readers' fuzzer. Each must
// run clean.
#include <gtest/gtest.h>

#include <string>

#include "corpusReplay.h"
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

}  // namespace
