// The budget of one read: entries that the input does not hold (vector
// entries skipped by "number", directions of no bits, inflated bytes) may
// take a small multiple of the input's size plus a base, for the whole read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "elements/cOptionalPart.h"
#include "elements/cQelElement.h"
#include "rootTestSupport.h"
#include "values/cDomains.h"
#include "values/cReadBits.h"
#include "values/cReadBudget.h"
#include "values/qelLimits.h"
#include "zlibBomb.h"

using namespace qel;
using namespace qelTest;

namespace {

ElementPtr readXml(const std::string& text, int& iStatus) {
    std::istringstream in(text);
    return ElementPtr(cQelElement::restoreXml(in, &iStatus));
}

// A root over points (a list of them, or one alone) whose positions each
// name the entry number.
std::string pointsAt(unsigned int uiPoints, unsigned long long ulNumber) {
    std::string text;
    for (unsigned int i = 0; i < uiPoints; ++i) {
        text += "<point><vector type=\"position\"><value number=\"" + std::to_string(ulNumber) +
                "\">1</value></vector></point>";
    }
    if (uiPoints > 1) text = "<list>" + text + "</list>";
    return "<root><main_qel_object>" + text + "</main_qel_object></root>";
}

TEST(readBudget, SkippedEntriesAreBoundedForTheWholeRead) {
    // About 8 KB asking for 2^20 entries a hundred times over.
    const std::string hostile = pointsAt(100, 1ULL << 20);
    ASSERT_LT(hostile.size(), 10000u);
    int iStatus = 0;
    EXPECT_EQ(readXml(hostile, iStatus), nullptr);
    EXPECT_EQ(iStatus, -2);

    // Ordinary repeat counts, and one vector of 2^20 entries alone.
    for (const auto& [uiPoints, ulNumber] : {std::pair{100u, 1000ULL}, std::pair{1u, 1ULL << 20}}) {
        ElementPtr read = readXml(pointsAt(uiPoints, ulNumber), iStatus);
        EXPECT_EQ(iStatus, 0) << ulNumber;
        ASSERT_NE(read, nullptr) << ulNumber;
        EXPECT_EQ(read->getNumberOfElements('p'), uiPoints);
    }
}

TEST(readBudget, NestedReadersShareTheOutermostBudget) {
    EXPECT_FALSE(cReadBudget::isOpen());
    // Without an open read each spending has the base.
    EXPECT_TRUE(cReadBudget::spend(limits::ulReadBudgetBase));
    EXPECT_FALSE(cReadBudget::spend(limits::ulReadBudgetBase + 1));
    {
        const cReadBudget outer(1000);
        const unsigned long long ulBudget =
            limits::ulReadBudgetBase + 1000 * limits::ulReadBudgetPerInputByte;
        {
            const cReadBudget inner(1ULL << 40);
            EXPECT_TRUE(cReadBudget::isOpen());
            EXPECT_TRUE(cReadBudget::spend(ulBudget - 10));
        }
        EXPECT_TRUE(cReadBudget::isOpen());
        EXPECT_FALSE(cReadBudget::spend(11));
        EXPECT_TRUE(cReadBudget::spend(2, 5));
        EXPECT_FALSE(cReadBudget::spend(1));
        EXPECT_FALSE(cReadBudget::spend(~0ULL, 2));
    }
    EXPECT_FALSE(cReadBudget::isOpen());
    // A size without bound saturates.
    const cReadBudget huge(~0ULL);
    EXPECT_TRUE(cReadBudget::spend(~0ULL - limits::ulReadBudgetBase));
}

TEST(readBudget, DirectionsOfNoBitsSpendTheBudget) {
    // Dimension records of 1024 directions of 0 bits each, five bytes apiece,
    // each with a domain of two bytes.
    const unsigned int uiRecords = 10000;
    std::string data = le64(uiRecords);
    const std::string record = std::string("\x0E\x02\x00\x00\x04", 5) + std::string("\x00\x08", 2);
    for (unsigned int i = 0; i < uiRecords; ++i) data += record;
    std::istringstream in(data);
    const cReadBudget budget(data.size());
    cReadBits reader(in, 256);
    cDomains domains;
    EXPECT_EQ(domains.restore(reader), -2);
}

TEST(readBudget, InflatedBytesSpendTheBudget) {
    // Below the optional part's own cap, above the base of a read.
    const std::string bomb = makeBomb(limits::ulReadBudgetBase + (8 << 20));
    ASSERT_LT(bomb.size() * limits::ulReadBudgetPerInputByte, 8u << 20);
    ASSERT_LT(limits::ulReadBudgetBase + (8 << 20), limits::ulMaxOptionalPartBytes);
    const std::string data = std::string("\x01\x00", 2) + bomb;
    std::istringstream in(data);
    cReadBits reader(in, 256);
    cOptionalPart part;
    EXPECT_EQ(part.restore(reader, static_cast<unsigned int>(data.size())), -2);
    EXPECT_EQ(part.getNumberOfEntries(), 0u);
}

}  // namespace
