// The stored inputs of a fuzzer, replayed by its replay test: seeds written
// from real objects and every input that once showed a fault.
#ifndef QEL_TESTS_FUZZ_CORPUSREPLAY_H
#define QEL_TESTS_FUZZ_CORPUSREPLAY_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qelFuzz {

inline std::filesystem::path corpusDirectory(const std::string& szFuzzer) {
    return std::filesystem::path(QEL_TEST_DATA_DIR) / "fuzz" / szFuzzer;
}

// The file names of a fuzzer's corpus, sorted.
inline std::vector<std::string> corpusFiles(const std::string& szFuzzer) {
    std::vector<std::string> vecNames;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(corpusDirectory(szFuzzer), error)) {
        if (entry.is_regular_file()) vecNames.push_back(entry.path().filename().string());
    }
    std::sort(vecNames.begin(), vecNames.end());
    return vecNames;
}

inline std::string readCorpusFile(const std::string& szFuzzer, const std::string& szName) {
    std::ifstream in(corpusDirectory(szFuzzer) / szName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A test name made of the file name.
inline std::string corpusTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string szName = info.param;
    for (char& c : szName) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return szName;
}

}  // namespace qelFuzz

#endif
