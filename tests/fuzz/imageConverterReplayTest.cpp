// Replays the stored inputs of the image converter's fuzzer: seeds of many
// image kinds and every input that once showed a fault. Each must run clean.
#include <gtest/gtest.h>

#include <string>

#include "corpusReplay.h"
#include "imageConverterFuzzBody.h"

namespace {

const char* const szFuzzer = "imageConverter";

class imageConverterReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(imageConverterReplayTest, runsClean) {
    const std::string szData = qelFuzz::readCorpusFile(szFuzzer, GetParam());
    ASSERT_FALSE(szData.empty()) << GetParam();
    EXPECT_EQ(
        qelFuzz::runImageConverter(reinterpret_cast<const uint8_t*>(szData.data()), szData.size()),
        "")
        << GetParam();
}

INSTANTIATE_TEST_SUITE_P(corpus, imageConverterReplayTest,
                         ::testing::ValuesIn(qelFuzz::corpusFiles(szFuzzer)),
                         qelFuzz::corpusTestName);

}  // namespace
