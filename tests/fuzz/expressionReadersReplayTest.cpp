// Replays the stored inputs of the expression readers' fuzzer. Each must run clean.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "corpusReplay.h"
#include "expressionReadersFuzzBody.h"

namespace {

const char* const szFuzzer = "expressionReaders";

class expressionReadersReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(expressionReadersReplayTest, runsClean) {
    const std::string szData = qelFuzz::readCorpusFile(szFuzzer, GetParam());
    ASSERT_FALSE(szData.empty()) << GetParam();
    EXPECT_EQ(qelFuzz::runExpressionReaders(reinterpret_cast<const uint8_t*>(szData.data()),
                                            szData.size()),
              "")
        << GetParam();
}

INSTANTIATE_TEST_SUITE_P(corpus, expressionReadersReplayTest,
                         ::testing::ValuesIn(qelFuzz::corpusFiles(szFuzzer)),
                         qelFuzz::corpusTestName);

// The corpus keeps a seed for every reader, so that none drops out of the replay.
TEST(expressionReadersCorpus, holdsAnInputForEveryReader) {
    std::set<unsigned int> setReaders;
    for (const std::string& szName : qelFuzz::corpusFiles(szFuzzer)) {
        const std::string szData = qelFuzz::readCorpusFile(szFuzzer, szName);
        if (!szData.empty()) {
            setReaders.insert(static_cast<unsigned char>(szData[0]) %
                              qelFuzz::EXPRESSION_READER_COUNT);
        }
    }
    EXPECT_EQ(setReaders.size(), static_cast<size_t>(qelFuzz::EXPRESSION_READER_COUNT));
}

}  // namespace
