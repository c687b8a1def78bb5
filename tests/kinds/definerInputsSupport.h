// Small compressed objects whose set, matrix and external object elements
// ask for far more than their bits hold: counts of variables, entries and
// subobjects that cost no bits, siblings side by side and elements nested in
// each other. The root comes from the writer (its domains give the counts
// their widths); its main object is written here field by field.
#ifndef QEL_TESTS_KINDS_DEFINERINPUTSSUPPORT_H
#define QEL_TESTS_KINDS_DEFINERINPUTSSUPPORT_H

#include <sstream>
#include <string>

#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "tests/elements/rootTestSupport.h"
#include "tests/values/valueTestSupport.h"
#include "values/cDomainIntegerBit.h"
#include "values/cTypeExtObject.h"
#include "values/cTypeQelMatrix.h"
#include "values/cTypeQelSet.h"

namespace qelTest {

// The widths of the counts in the declared domains.
constexpr unsigned char uiDefinerCountBits = 17;
constexpr unsigned char uiSubobjectCountBits = 16;

// The fields of a main object, written least significant bit first.
class MainObjectBits {
public:
    MainObjectBits& field(unsigned long long ulValue, unsigned char uiBits) {
        writer.put(ulValue, uiBits);
        return *this;
    }
    // A list with a 64-bit count of entries.
    MainObjectBits& list(unsigned long long ulEntries) { return field(6, 4).field(ulEntries, 64); }
    // A point without position: the code 2 and the bit 1.
    MainObjectBits& point() { return field(2, 4).field(1, 1); }
    // A set of that many variables and, only when it has none, that many
    // value vectors (without entries, they take no bits); its subobject follows.
    MainObjectBits& set(unsigned long long ulVariables, unsigned long long ulVectors = 0) {
        field(15, 4).field(1, 12).field(0, 1);
        return field(ulVariables, uiDefinerCountBits).field(ulVectors, uiDefinerCountBits);
    }
    // A matrix of one dimension (its area takes two bits) and that many
    // vector elements, without value vectors; its subobject follows.
    MainObjectBits& matrix(unsigned long long ulElements) {
        field(15, 4).field(2, 12).field(0, 1);
        field(1, uiDefinerCountBits).field(ulElements, uiDefinerCountBits);
        return field(0, uiDefinerCountBits).field(0, 1).field(0, 1);
    }
    // An external object without input values over that many subobjects,
    // each a point without output variables.
    MainObjectBits& externalObject(unsigned long long ulSubobjects) {
        field(13, 4).field(0, 1).field(0, 1).field(ulSubobjects, uiSubobjectCountBits);
        for (unsigned long long ulSubobject = 0; ulSubobject < ulSubobjects; ++ulSubobject) {
            field(0, 1).point();
        }
        return *this;
    }
    std::string finish() { return writer.finish(); }

private:
    Writer writer;
};

// A root whose domains give the counts the widths above, over the main
// object given, in the compressed form.
inline std::string definerRoot(MainObjectBits& mainObject) {
    RootPtr root(new qel::cRoot(new qel::cPoint(nullptr, nullptr)));
    qel::cDomains& domains = *root->getValueDomains();
    declare(domains, qel::cTypeQelSet(0),
            vectorOf({natural(uiDefinerCountBits), natural(uiDefinerCountBits),
                      vectorOf({new qel::cDomainIntegerBit(8)}, true)}));
    declare(domains, qel::cTypeQelMatrix(0),
            vectorOf({natural(uiDefinerCountBits), natural(uiDefinerCountBits),
                      vectorOf({natural(0), natural(0)}),
                      vectorOf({new qel::cDomainIntegerBit(8)}, true)}));
    declare(domains, qel::cTypeExtObject(),
            vectorOf({natural(1), natural(1), natural(uiSubobjectCountBits), natural(1)}));
    std::ostringstream out;
    EXPECT_TRUE(root->store(out));
    std::string data = out.str();
    // "qel", the flags (domains only), then the offsets from the flags of
    // the domains, the main object and the end; the main object comes last.
    const size_t uiFlags = 3;
    const size_t uiMainOffset = uiFlags + 2 + 8;
    const size_t uiEndOffset = uiMainOffset + 8;
    EXPECT_EQ(static_cast<unsigned char>(data[uiFlags]), 0x20);
    const unsigned long long ulMain = bitsAt(data, uiMainOffset * 8, 64);
    const std::string main = mainObject.finish();
    data.resize(uiFlags + ulMain);
    data += main;
    data.replace(uiEndOffset, 8, le64(ulMain + main.size()));
    return data;
}

// The inputs: sets and matrices side by side or nested, and an external
// object under nested sets.
inline std::string siblingSets(unsigned int uiSets, unsigned long long ulVariables,
                               unsigned long long ulVectors = 0) {
    MainObjectBits bits;
    bits.list(uiSets);
    for (unsigned int i = 0; i < uiSets; ++i) bits.set(ulVariables, ulVectors).point();
    return definerRoot(bits);
}

inline std::string nestedSets(unsigned int uiSets, unsigned long long ulVariables) {
    MainObjectBits bits;
    for (unsigned int i = 0; i < uiSets; ++i) bits.set(ulVariables);
    bits.point();
    return definerRoot(bits);
}

// Sets of ulVariables nested in each other over a list of chains, each of
// uiLength nested sets of one variable.
inline std::string setChainsUnderSets(unsigned int uiSets, unsigned long long ulVariables,
                                      unsigned int uiChains, unsigned int uiLength) {
    MainObjectBits bits;
    for (unsigned int i = 0; i < uiSets; ++i) bits.set(ulVariables);
    bits.list(uiChains);
    for (unsigned int uiChain = 0; uiChain < uiChains; ++uiChain) {
        for (unsigned int i = 0; i < uiLength; ++i) bits.set(1);
        bits.point();
    }
    return definerRoot(bits);
}

// Sets of ulVariables nested in each other over a list of uiSiblings sets
// of one variable, each over a set whose one value vector refers to the
// variable numbered 1.
inline std::string setsReferringUnderSets(unsigned int uiSets, unsigned long long ulVariables,
                                          unsigned int uiSiblings) {
    MainObjectBits bits;
    for (unsigned int i = 0; i < uiSets; ++i) bits.set(ulVariables);
    bits.list(uiSiblings);
    for (unsigned int uiSibling = 0; uiSibling < uiSiblings; ++uiSibling) {
        // The entry: the variable flag, then the number in the 8 bits of the
        // standard variable domain.
        bits.set(1).set(1, 1).field(1, 1).field(1, 8).point();
    }
    return definerRoot(bits);
}

inline std::string siblingMatrices(unsigned int uiMatrices, unsigned long long ulElements) {
    MainObjectBits bits;
    bits.list(uiMatrices);
    for (unsigned int i = 0; i < uiMatrices; ++i) bits.matrix(ulElements).point();
    return definerRoot(bits);
}

inline std::string externalObjectUnderSets(unsigned int uiSets, unsigned long long ulVariables,
                                           unsigned long long ulSubobjects) {
    MainObjectBits bits;
    for (unsigned int i = 0; i < uiSets; ++i) bits.set(ulVariables);
    bits.externalObject(ulSubobjects);
    return definerRoot(bits);
}

}  // namespace qelTest

#endif
