// The elements of a size bucket: read colour by colour in colour order,
// each colour's elements in the order they came, however the colours came.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "converter/cColorElements.h"
#include "converter/nPixelPoint.h"
#include "elements/cPoint.h"
#include "tests/converter/reducedTestSupport.h"

namespace {

using nConvertToQel::nConvertReduced::cColorElements;
using qelTest::greyColor;
using qelTest::redColor;
using qelTest::rgbColor;

// Point elements known by their numbers, deleted with the test.
struct Elements {
    std::vector<qel::cQelElement*> vecElements;
    Elements() {
        for (unsigned long i = 0; i < 64; ++i)
            vecElements.push_back(nConvertToQel::newPixelPoint(i, 0));
    }
    ~Elements() {
        for (qel::cQelElement* pElement : vecElements) qel::cQelElement::deleteObject(pElement);
    }
    long numberOf(const qel::cQelElement* pElement) const {
        return std::find(vecElements.begin(), vecElements.end(), pElement) - vecElements.begin();
    }
};

// "r,g,b=elements" per colour, the elements by their numbers.
std::string text(const cColorElements& bucket, const Elements& elements) {
    std::string szText;
    bucket.forEachColor(
        [&](const qel::cVectorProperty& color, const cColorElements::tElements& vecElements) {
            szText += std::to_string(static_cast<int>(color.getValue(1))) + "," +
                      std::to_string(static_cast<int>(color.getValue(2))) + "," +
                      std::to_string(static_cast<int>(color.getValue(3))) + "=";
            for (const qel::cQelElement* pElement : vecElements) {
                szText += std::to_string(elements.numberOf(pElement)) + ".";
            }
            szText += " ";
        });
    return szText;
}

TEST(cColorElementsTest, ColoursComeInOrderWithTheirElementsAsAdded) {
    const Elements elements;
    auto element = [&](int iNumber) {
        return elements.vecElements[static_cast<std::size_t>(iNumber)];
    };
    struct Case {
        const char* szName;
        std::vector<std::pair<qel::cVectorProperty, int>> vecAdded;
        std::string szExpected;
    };
    const qel::cVectorProperty low = rgbColor(1, 9, 9);
    const qel::cVectorProperty middle = rgbColor(2, 0, 0);
    const qel::cVectorProperty high = rgbColor(2, 0, 1);
    for (const Case& testCase :
         std::vector<Case>{{"none", {}, ""},
                           {"ascending",
                            {{low, 0}, {low, 1}, {middle, 2}, {high, 3}},
                            "1,9,9=0.1. 2,0,0=2. 2,0,1=3. "},
                           {"descending",
                            {{high, 0}, {middle, 1}, {middle, 2}, {low, 3}},
                            "1,9,9=3. 2,0,0=1.2. 2,0,1=0. "},
                           {"a colour again later",
                            {{middle, 5}, {low, 4}, {middle, 1}, {high, 0}, {middle, 3}, {low, 2}},
                            "1,9,9=4.2. 2,0,0=5.1.3. 2,0,1=0. "}}) {
        cColorElements bucket;
        for (const auto& added : testCase.vecAdded) bucket.add(added.first, element(added.second));
        EXPECT_EQ(text(bucket, elements), testCase.szExpected) << testCase.szName;
        EXPECT_EQ(bucket.size(), testCase.vecAdded.size());
        // Added to after a reading, it reads in order again.
        bucket.add(rgbColor(0, 0, 0), element(9));
        EXPECT_EQ(text(bucket, elements), "0,0,0=9. " + testCase.szExpected) << testCase.szName;
        bucket.clear();
        EXPECT_TRUE(bucket.empty());
        EXPECT_EQ(text(bucket, elements), "");
    }
    // Many colours in random order, read after every addition: each
    // colour's elements in their order.
    std::mt19937 random(3);
    cColorElements bucket;
    std::vector<std::vector<int>> vecExpected(5);
    for (int i = 0; i < 60; ++i) {
        const int iColor = static_cast<int>(random() % 5);
        bucket.add(rgbColor(iColor, 0, 0), element(i));
        vecExpected[static_cast<std::size_t>(iColor)].push_back(i);
        std::string szExpected;
        for (std::size_t uiColor = 0; uiColor < vecExpected.size(); ++uiColor) {
            if (vecExpected[uiColor].empty()) continue;
            szExpected += std::to_string(uiColor) + ",0,0=";
            for (const int iElement : vecExpected[uiColor]) {
                szExpected += std::to_string(iElement) + ".";
            }
            szExpected += " ";
        }
        EXPECT_EQ(text(bucket, elements), szExpected) << i;
    }
    // A long run of colours descending, as a bucket is built, then single
    // colours in random order, as missing pixels come, read once.
    cColorElements longRun;
    std::vector<std::vector<int>> vecLongExpected(40);
    for (int i = 0; i < 64; ++i) {
        const int iColor = i < 40 ? 39 - i : static_cast<int>(random() % 40);
        longRun.add(rgbColor(iColor, 0, 0), element(i));
        vecLongExpected[static_cast<std::size_t>(iColor)].push_back(i);
    }
    std::string szLongExpected;
    for (std::size_t uiColor = 0; uiColor < vecLongExpected.size(); ++uiColor) {
        szLongExpected += std::to_string(uiColor) + ",0,0=";
        for (const int iElement : vecLongExpected[uiColor]) {
            szLongExpected += std::to_string(iElement) + ".";
        }
        szLongExpected += " ";
    }
    EXPECT_EQ(text(longRun, elements), szLongExpected);
}

// Read, then added to and read again: the entries already read and the
// new ones go together by colour, each colour's elements as they came,
// whether the new colours come below, between, above or equal to the old.
TEST(cColorElementsTest, AdditionsAfterAReadingJoinTheColoursInOrder) {
    const Elements elements;
    auto element = [&](int iNumber) {
        return elements.vecElements[static_cast<std::size_t>(iNumber)];
    };
    struct Case {
        const char* szName;
        std::vector<std::pair<int, int>> vecFirst;
        std::vector<std::pair<int, int>> vecThen;
        std::string szExpected;
    };
    for (const Case& testCase : std::vector<Case>{
             {"above, in order", {{2, 0}, {1, 1}}, {{3, 2}, {4, 3}}, "1=1. 2=0. 3=2. 4=3. "},
             {"below and between",
              {{5, 0}, {1, 1}, {3, 2}},
              {{2, 3}, {0, 4}, {4, 5}},
              "0=4. 1=1. 2=3. 3=2. 4=5. 5=0. "},
             {"equal to old ones",
              {{3, 0}, {1, 1}, {3, 2}, {1, 3}},
              {{1, 4}, {3, 5}, {3, 6}, {1, 7}},
              "1=1.3.4.7. 3=0.2.5.6. "},
             {"the last colour again, in order",
              {{5, 0}, {1, 1}},
              {{5, 2}, {6, 3}},
              "1=1. 5=0.2. 6=3. "},
             {"the last colour again, then lower",
              {{2, 0}, {4, 1}},
              {{4, 2}, {2, 3}, {4, 4}},
              "2=0.3. 4=1.2.4. "}}) {
        cColorElements bucket;
        for (const auto& added : testCase.vecFirst) {
            bucket.add(rgbColor(added.first, 0, 0), element(added.second));
        }
        EXPECT_FALSE(text(bucket, elements).empty());
        for (const auto& added : testCase.vecThen) {
            bucket.add(rgbColor(added.first, 0, 0), element(added.second));
        }
        std::string szText;
        bucket.forEachColor(
            [&](const qel::cVectorProperty& color, const cColorElements::tElements& vecElements) {
                szText += std::to_string(static_cast<int>(color.getValue(1))) + "=";
                for (const qel::cQelElement* pElement : vecElements) {
                    szText += std::to_string(elements.numberOf(pElement)) + ".";
                }
                szText += " ";
            });
        EXPECT_EQ(szText, testCase.szExpected) << testCase.szName;
        EXPECT_EQ(bucket.size(), testCase.vecFirst.size() + testCase.vecThen.size());
    }
}

// Colours of every kind come in the order the colours compare, equal ones
// together: whole ones (which the bucket orders by keys), halves, entries
// beyond the keys' range, and colours of other types or numbers of entries,
// each set added in a scrambled order and read once and again after more.
TEST(cColorElementsTest, ColoursOfEveryKindComeAsTheyCompare) {
    const Elements elements;
    const auto sameColor = [](const qel::cVectorProperty& first,
                              const qel::cVectorProperty& second) {
        return !(first < second) && !(second < first);
    };
    struct Case {
        const char* szName;
        std::vector<qel::cVectorProperty> vecColors;
    };
    for (const Case& testCase : std::vector<Case>{
             {"whole, negative too",
              {rgbColor(3, 1, 2), rgbColor(-3, 1, 2), rgbColor(3, 1, 1), rgbColor(0, 255, 7),
               rgbColor(-1, -1, -1)}},
             {"halves", {rgbColor(1.5, 0, 0), rgbColor(1, 0, 0), rgbColor(1, 0.5, 0), redColor(2)}},
             {"beyond the keys",
              {rgbColor(2e6, 0, 0), rgbColor(-2e6, 1, 0), rgbColor(1048576, 0, 0),
               rgbColor(1048575, 0, 0), rgbColor(0, 0, 0)}},
             {"other types and entries",
              {greyColor(5), rgbColor(5, 0, 0), greyColor(2), qel::cVectorProperty(1, 2),
               rgbColor(0, 0, 1)}}}) {
        cColorElements bucket;
        // Added colour by colour as the numbers 0 to 63 scramble them, twice
        // each; the reference keeps (colour, element) pairs.
        std::vector<std::pair<const qel::cVectorProperty*, int>> vecAdded;
        const auto addUpTo = [&](int iEnd) {
            for (int i = static_cast<int>(vecAdded.size()); i < iEnd; ++i) {
                const auto& color = testCase.vecColors[static_cast<std::size_t>(i * 7 % 11) %
                                                       testCase.vecColors.size()];
                bucket.add(color, elements.vecElements[static_cast<std::size_t>(i)]);
                vecAdded.emplace_back(&color, i);
            }
        };
        for (const int iEnd : {40, 64}) {
            addUpTo(iEnd);
            std::vector<std::pair<const qel::cVectorProperty*, int>> vecExpected = vecAdded;
            std::stable_sort(
                vecExpected.begin(), vecExpected.end(),
                [](const auto& first, const auto& second) { return *first.first < *second.first; });
            std::size_t uiNext = 0;
            bucket.forEachColor([&](const qel::cVectorProperty& color,
                                    const cColorElements::tElements& vecElements) {
                ASSERT_LT(uiNext, vecExpected.size()) << testCase.szName;
                EXPECT_TRUE(sameColor(color, *vecExpected[uiNext].first)) << testCase.szName;
                for (const qel::cQelElement* pElement : vecElements) {
                    ASSERT_LT(uiNext, vecExpected.size()) << testCase.szName;
                    EXPECT_TRUE(sameColor(color, *vecExpected[uiNext].first)) << testCase.szName;
                    EXPECT_EQ(elements.numberOf(pElement), vecExpected[uiNext].second)
                        << testCase.szName << " " << iEnd;
                    ++uiNext;
                }
                // The next colour differs.
                if (uiNext < vecExpected.size()) {
                    EXPECT_FALSE(sameColor(color, *vecExpected[uiNext].first)) << testCase.szName;
                }
            });
            EXPECT_EQ(uiNext, vecExpected.size()) << testCase.szName;
        }
    }
}

}  // namespace
