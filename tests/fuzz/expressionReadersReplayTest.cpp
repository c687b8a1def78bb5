// Replays the stored inputs of the expression readers' fuzzer. Each must run clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "corpusReplay.h"
#include "expressionReadersFuzzBody.h"

namespace {

// Runs each corpus file through the fuzzer's body as a test of its own, expecting an empty fault
// text, then checks the breadth of the corpus as a whole. One of those checks takes only byte 0 of
// each file, the other reads the trees and collects the element names they write. Each test reads
// the files anew.
const char* const szFuzzer = "expressionReaders";

// Collects the element names of a written tree.
class KindCollector : public TiXmlVisitor {
public:
    explicit KindCollector(std::set<std::string>& setNames) : setNames(setNames) {}
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute*) override {
        setNames.insert(element.ValueStr());
        // True lets TinyXML go on into the children, so nested expressions are collected too.
        return true;
    }

private:
    // Held by reference, so names from many trees gather in one set, which must outlive the
    // collector.
    std::set<std::string>& setNames;
};

class expressionReadersReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(expressionReadersReplayTest, runsClean) {
    const std::string szData = qelFuzz::readCorpusFile(szFuzzer, GetParam());
    // An unreadable file also yields an empty string, which the fuzz body accepts without a fault,
    // so it has to fail here.
    ASSERT_FALSE(szData.empty()) << GetParam();
    EXPECT_EQ(qelFuzz::runExpressionReaders(reinterpret_cast<const uint8_t*>(szData.data()),
                                            szData.size()),
              "")
        << GetParam();
}

// File names that differ only in punctuation, such as a-b and a.b, would give the same test name
// a_b, and googletest needs unique names.
INSTANTIATE_TEST_SUITE_P(corpus, expressionReadersReplayTest,
                         ::testing::ValuesIn(qelFuzz::corpusFiles(szFuzzer)),
                         qelFuzz::corpusTestName);

// The corpus keeps a seed for every reader, so that none drops out of the replay.
TEST(expressionReadersCorpus, holdsAnInputForEveryReader) {
    std::set<unsigned int> setReaders;
    for (const std::string& szName : qelFuzz::corpusFiles(szFuzzer)) {
        const std::string szData = qelFuzz::readCorpusFile(szFuzzer, szName);
        if (!szData.empty()) {
            // The same choice as in readExpression: byte 6 gives 6 % 4 = 2, the XML under-function
            // reader.
            setReaders.insert(static_cast<unsigned char>(szData[0]) %
                              qelFuzz::EXPRESSION_READER_COUNT);
        }
    }
    EXPECT_EQ(setReaders.size(), static_cast<size_t>(qelFuzz::EXPRESSION_READER_COUNT));
}

// Every kind of under-function and condition is read from a seed in both
// forms, so that the fuzzer starts from each of them.
TEST(expressionReadersCorpus, holdsEveryKindInBothForms) {
    const std::set<std::string> setKinds = {
        "value", "variable", "abs", "sin", "log",   "arcsin", "round", "add",  "sub",
        "mult",  "div",      "exp", "min", "max",   "if",     "mod",   "true", "false",
        "not",   "or",       "and", "xor", "eqInt", "lo",     "gr"};
    std::set<std::string> setRead[2];
    for (const std::string& szName : qelFuzz::corpusFiles(szFuzzer)) {
        const std::string szData = qelFuzz::readCorpusFile(szFuzzer, szName);
        qelFuzz::readExpression(
            reinterpret_cast<const uint8_t*>(szData.data()), szData.size(),
            [&setRead](auto* pTree, int iStatus, qelFuzz::ExpressionSetting&, bool bFromBits) {
                // The visitor owns the tree, so it is taken over before the early return below.
                const std::unique_ptr<std::remove_pointer_t<decltype(pTree)>> pOwned(pTree);
                std::ostringstream xml;
                if (iStatus < 0 || pOwned == nullptr || !pOwned->storeXml(xml)) return;
                TiXmlDocument document;
                document.Parse(xml.str().c_str());
                KindCollector collector(setRead[bFromBits ? 1 : 0]);
                document.Accept(&collector);
            });
    }
    for (const std::set<std::string>& setForm : setRead) {
        std::vector<std::string> vecMissing;
        // Both ranges must be sorted, which std::set ensures. Names found beyond the expected ones
        // are ignored.
        std::set_difference(setKinds.begin(), setKinds.end(), setForm.begin(), setForm.end(),
                            std::back_inserter(vecMissing));
        EXPECT_EQ(vecMissing, std::vector<std::string>());
    }
}

}  // namespace
