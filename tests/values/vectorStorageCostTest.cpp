// What reading a vector costs in heap blocks (this program counts every call
// of the global operator new): a position or a colour of small whole numbers
// is read into the vector itself, from either stored form; other entries
// take a list on the heap.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/elements/allocationCounter.h"
#include "valueTestSupport.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"

namespace qel {
namespace {

using qelTest::Reader;
using qelTest::Writer;
using qelTest::Xml;

struct tCase {
    const char* szName;
    std::vector<double> vecValues;
    // True when reading or copying these values must take at least one heap block. The test
    // compares only whether blocks were taken, not how many.
    bool bHeap;
};

const std::vector<tCase>& cases() {
    // Each heap case breaks one condition for storage inside the vector. The bounds are those of a
    // signed 20-bit number: 524287 is 2^19 - 1 and -524288 is -2^19, so 524288 and -524289 are the
    // first values past them.
    static const std::vector<tCase> vecCases = {
        {"no entries", {}, false},
        {"a position", {1023, 0}, false},
        {"a colour", {255, 128, 0}, false},
        {"the bounds of small numbers", {524287, -524288, -1}, false},
        {"past the upper bound", {524288, 1}, true},
        {"past the lower bound", {-524289}, true},
        {"a fraction", {1, 0.5}, true},
        {"four entries", {1, 2, 3, 4}, true},
    };
    return vecCases;
}

std::string xmlOf(const std::vector<double>& vecValues, const char* szType) {
    std::string szText = std::string("<vector type=\"") + szType + "\">";
    for (double dValue : vecValues) {
        std::ostringstream value;
        // A stream writes six significant digits by default. The largest entries here have six
        // digits and come out exact; a seven-digit one would be rounded and the XML would hold
        // another number.
        value << dValue;
        szText += "<value>" + value.str() + "</value>";
    }
    return szText + "</vector>";
}

// Entries of 24 bits in halves: every number of the cases, past 2^20.
std::unique_ptr<cDomainVector> domainFor(std::size_t uiEntries) {
    std::vector<cDomain*> vecElements;
    for (std::size_t i = 0; i < uiEntries; ++i)
        vecElements.push_back(new cDomainIntegerBit(24, 0.5));
    auto pDomain = std::make_unique<cDomainVector>(vecElements);
    // The elements are deleted before the domain is used, so this relies on the vector domain
    // holding its own copies of them.
    for (cDomain* pElement : vecElements) delete pElement;
    return pDomain;
}

std::vector<double> valuesOf(const cQelVector& vector) {
    std::vector<double> vecValues;
    // Entries are numbered from 1, so the last index is the number of elements itself.
    for (unsigned int i = 1; i <= vector.getNumberOfElements(); ++i) {
        vecValues.push_back(vector.getValue(i));
    }
    return vecValues;
}

TEST(vectorStorageCost, SmallWholeNumbersAreReadWithoutAHeapBlock) {
    const cDomainNaturalNumberBit variableDomain(3);
    std::list<cQelVariable*> liVariables;
    // The table of property kinds is built on first use, once per program.
    int iFirstStatus = 0;
    // Reading one property ahead of the loop keeps the table's blocks out of the counts. Otherwise
    // they would be charged to the first case, which must take none.
    const cVectorProperty first(Xml(xmlOf({}, "property.colorRGB")).root(), iFirstStatus,
                                liVariables);
    for (const tCase& c : cases()) {
        SCOPED_TRACE(c.szName);
        // Documents, domain and written bits are all built before the first count is taken,
        // because building them allocates too.
        const Xml position(xmlOf(c.vecValues, "position"));
        const Xml colour(xmlOf(c.vecValues, "property.colorRGB"));
        const std::unique_ptr<cDomainVector> pDomain = domainFor(c.vecValues.size());
        cVectorPosition written(static_cast<unsigned int>(c.vecValues.size()));
        for (unsigned int i = 1; i <= c.vecValues.size(); ++i) {
            written.setValue(i, c.vecValues[i - 1]);
        }
        Writer writer;
        ASSERT_TRUE(
            written.store(writer.out, writer.cRest, writer.uiRestBits, *pDomain, variableDomain));
        // The compressed form is finished and handed to the reader here, so that only the vector's
        // constructor runs between the counts further down.
        Reader reader(writer.finish());

        // All three readers share this status. It is checked once after the last of them, and a
        // failure in any that leaves it nonzero shows there.
        int iStatus = 0;
        unsigned long long ulBefore = qelTest::ulAllocations;
        const cVectorPosition fromXml(position.root(), iStatus, liVariables);
        EXPECT_EQ(c.bHeap, qelTest::ulAllocations != ulBefore) << "position from XML";
        // The count is taken afresh before every construction, since a failing check may allocate
        // for its message and would otherwise be charged to the next reader.
        ulBefore = qelTest::ulAllocations;
        const cVectorProperty colourFromXml(colour.root(), iStatus, liVariables);
        EXPECT_EQ(c.bHeap, qelTest::ulAllocations != ulBefore) << "property from XML";
        ulBefore = qelTest::ulAllocations;
        const cVectorPosition compressed(reader, iStatus, liVariables, pDomain.get(),
                                         &variableDomain);
        EXPECT_EQ(c.bHeap, qelTest::ulAllocations != ulBefore) << "position compressed";
        EXPECT_EQ(0, iStatus);

        // A copy follows the same rule as its source: entries held in the vector itself are copied
        // without a block, a list on the heap needs a new one.
        ulBefore = qelTest::ulAllocations;
        const cVectorPosition copy(compressed);
        EXPECT_EQ(c.bHeap, qelTest::ulAllocations != ulBefore) << "copy";
        // The values are compared only after the last count, as the lists built here allocate.
        // Without this check a reader that dropped its entries would pass as one that needs no
        // heap.
        for (const cQelVector* pVector :
             std::vector<const cQelVector*>{&fromXml, &colourFromXml, &compressed, &copy}) {
            EXPECT_EQ(c.vecValues, valuesOf(*pVector));
        }
    }
}

}  // namespace
}  // namespace qel
