// Replays the stored inputs of the value readers' fuzzer: seeds written from
// real objects and every input that once showed a fault. Each must run clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "valueReadersFuzzBody.h"

namespace {

// The path is built on the first call and kept. Listing and reading both go through it, so they
// agree on the folder.
const std::filesystem::path& corpusDirectory() {
    static const std::filesystem::path directory =
        std::filesystem::path(QEL_TEST_DATA_DIR) / "fuzz" / "valueReaders";
    return directory;
}

std::vector<std::string> corpusFiles() {
    std::vector<std::string> vecNames;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(corpusDirectory(), error)) {
        if (entry.is_regular_file()) vecNames.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. Sorting keeps the order of the tests stable.
    std::sort(vecNames.begin(), vecNames.end());
    return vecNames;
}

std::string readCorpusFile(const std::string& szName) {
    std::ifstream in(corpusDirectory() / szName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class valueReadersReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(valueReadersReplayTest, runsClean) {
    const std::string szData = readCorpusFile(GetParam());
    // An empty input makes runValueReaders return no fault at once, and an unreadable file also
    // reads as empty, so either would pass untested.
    ASSERT_FALSE(szData.empty()) << GetParam();
    EXPECT_EQ(
        qelFuzz::runValueReaders(reinterpret_cast<const uint8_t*>(szData.data()), szData.size()),
        "")
        << GetParam();
}

// Test names may hold only letters, digits and underscores, and must differ: "a-b" and "a.b" would
// both become "a_b".
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string szName = info.param;
    for (char& c : szName) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return szName;
}

INSTANTIATE_TEST_SUITE_P(corpus, valueReadersReplayTest, ::testing::ValuesIn(corpusFiles()),
                         testName);

// The corpus keeps a seed for every reader, so that none drops out of the replay.
TEST(valueReadersCorpus, holdsAnInputForEveryReader) {
    std::set<unsigned int> setReaders;
    for (const std::string& szName : corpusFiles()) {
        const std::string szData = readCorpusFile(szName);
        if (!szData.empty()) {
            // The cast matches the runner's unsigned byte: 200 % 6 is 2, where a signed char would
            // give -56 % 6 = -2.
            setReaders.insert(static_cast<unsigned char>(szData[0]) % qelFuzz::READER_COUNT);
        }
    }
    EXPECT_EQ(setReaders.size(), static_cast<size_t>(qelFuzz::READER_COUNT));
}

}  // namespace
