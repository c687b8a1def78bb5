// Shared helpers of the expression tests: both stored forms of under-function
// and condition trees, read through their factories.
#ifndef QEL_TESTS_KINDS_EXPRESSIONTESTSUPPORT_H
#define QEL_TESTS_KINDS_EXPRESSIONTESTSUPPORT_H

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>

#include "../values/valueTestSupport.h"
#include "kinds/cCondition.h"
#include "kinds/cUnderFunction.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/qelLimits.h"

namespace qelTest {

// The domains a tree without defining element is written with: constants in
// the 16-bit standard domain, variable numbers in the 8-bit one.
struct StandardDomains {
    qel::cDomainNaturalNumberBit valueDomain{16};
    qel::cDomainNaturalNumberBit variableDomain{8};
};

// The bits of a record as a string of '0' and '1', least significant first.
inline std::string bitString(const Stored& stored) {
    std::string text;
    for (unsigned long long ul = 0; ul < stored.ulBits; ++ul) {
        text.push_back(bitsAt(stored.data, ul, 1) != 0 ? '1' : '0');
    }
    return text;
}

// A record given as such a string.
inline std::string fromBitString(const std::string& bits) {
    Writer writer;
    for (char c : bits) writer.put(static_cast<unsigned int>(c == '1' ? 1 : 0), 1);
    return writer.finish();
}

// The XML text of a tree, with the writer's answer.
template <class tTree>
std::string xmlOf(const tTree& tree, bool* pStored = nullptr) {
    std::ostringstream out;
    const bool bStored = tree.storeXml(out);
    if (pStored != nullptr) *pStored = bStored;
    return out.str();
}

template <class tTree>
std::unique_ptr<tTree> readXml(const std::string& text, int& outStatus,
                               std::list<qel::cQelVariable*> liVariables = {}) {
    const Xml xml(text);
    EXPECT_FALSE(xml.document.Error()) << text;
    outStatus = 0;
    return std::unique_ptr<tTree>(tTree::restoreXml(xml.root(), outStatus, liVariables));
}

// Reads a record with the standard domains; the bits read come back too.
template <class tTree>
std::unique_ptr<tTree> readBits(const std::string& data, int& outStatus,
                                unsigned int* pBitsRead = nullptr,
                                std::list<qel::cQelVariable*> liVariables = {}) {
    const StandardDomains domains;
    Reader reader(data);
    outStatus = 0;
    std::unique_ptr<tTree> tree(tTree::restore(reader, outStatus, liVariables, &domains.valueDomain,
                                               &domains.variableDomain));
    if (pBitsRead != nullptr) *pBitsRead = reader.getBitReadedCount();
    return tree;
}

// A tree written in both forms reads back equal, with status 0, and the
// compressed size is what was written.
template <class tTree>
void expectRoundTrips(const tTree& tree) {
    bool bStored = false;
    const std::string text = xmlOf(tree, &bStored);
    ASSERT_TRUE(bStored) << text;
    int iStatus = 0;
    std::unique_ptr<tTree> fromXml = readXml<tTree>(text, iStatus);
    EXPECT_EQ(iStatus, 0) << text;
    ASSERT_NE(fromXml, nullptr) << text;
    EXPECT_TRUE(*fromXml == tree) << text;

    const Stored stored = store(tree);
    ASSERT_TRUE(stored.bOk) << text;
    EXPECT_EQ(tree.getCompressedSize(), stored.ulBits) << text;
    unsigned int uiBitsRead = 0;
    std::unique_ptr<tTree> fromBits = readBits<tTree>(stored.data, iStatus, &uiBitsRead);
    EXPECT_EQ(iStatus, 0) << text;
    ASSERT_NE(fromBits, nullptr) << text;
    EXPECT_EQ(uiBitsRead, stored.ulBits) << text;
    EXPECT_TRUE(*fromBits == tree) << text;
}

// XML texts of trees: a constant, and a node around its children.
inline std::string value(const std::string& szText) {
    return "<value>" + szText + "</value>";
}

inline std::string node(const std::string& szName, const std::string& szFirst,
                        const std::string& szSecond = "") {
    return "<" + szName + ">" + szFirst + szSecond + "</" + szName + ">";
}

// Operands that evaluate to infinity and to not-a-number, since the number
// text of the XML form has no words for them.
inline std::string infinityValue() {
    return node("mult", value("1 * 2^(1000)"), value("1 * 2^(1000)"));
}

inline std::string notANumberValue() {
    return node("mult", infinityValue(), value("0"));
}

// A chain of uiLevels nodes of the XML element name around a leaf text.
inline std::string xmlChain(const std::string& szName, unsigned int uiLevels,
                            const std::string& szLeaf) {
    std::string text;
    for (unsigned int ui = 0; ui < uiLevels; ++ui) text += "<" + szName + ">";
    text += szLeaf;
    for (unsigned int ui = 0; ui < uiLevels; ++ui) text += "</" + szName + ">";
    return text;
}

// A chain of uiLevels copies of a code around a leaf record, as bits.
inline std::string bitChain(const std::string& szCode, unsigned int uiLevels,
                            const std::string& szLeaf) {
    std::string bits;
    bits.reserve(szCode.size() * uiLevels + szLeaf.size());
    for (unsigned int ui = 0; ui < uiLevels; ++ui) bits += szCode;
    return fromBitString(bits + szLeaf);
}

}  // namespace qelTest

#endif
