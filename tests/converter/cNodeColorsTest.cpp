// The colours of an area node: questions and changes answered as by an
// ordered map from colour number to its count and small flag.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "converter/cNodeColors.h"

namespace {

using nConvertToQel::nConvertReduced::cNodeColors;
using tColor = cNodeColors::tColor;

void expectSame(const cNodeColors& colors,
                const std::map<tColor, cNodeColors::tColorCount>& reference) {
    ASSERT_EQ(colors.size(), reference.size());
    EXPECT_EQ(colors.empty(), reference.empty());
    auto itReference = reference.begin();
    for (const auto& entry : colors) {
        EXPECT_EQ(entry.first, itReference->first);
        EXPECT_EQ(entry.second, itReference->second);
        ++itReference;
    }
}

TEST(cNodeColorsTest, ChangesAndQuestionsAreThoseOfAnOrderedMap) {
    std::mt19937 random(7);
    // Few colours, so that each is found, added and taken out often; the
    // largest number too.
    auto randomColor = [&]() {
        const tColor uiColor = static_cast<tColor>(random() % 12);
        return uiColor == 11 ? ~tColor{0} : uiColor;
    };
    cNodeColors colors;
    std::map<tColor, cNodeColors::tColorCount> reference;
    for (int iStep = 0; iStep < 600; ++iStep) {
        const tColor color = randomColor();
        const cNodeColors::tColorCount count(random() % 50, random() % 2 == 0);
        switch (random() % 4) {
            case 0: {
                const auto inserted = colors.insert(cNodeColors::value_type(color, count));
                const auto expected = reference.insert(std::make_pair(color, count));
                EXPECT_EQ(inserted.second, expected.second);
                EXPECT_EQ(inserted.first->second, expected.first->second);
                break;
            }
            case 1:
                colors[color].first += count.first;
                reference[color].first += count.first;
                break;
            case 2: {
                const auto it = colors.find(color);
                ASSERT_EQ(it != colors.end(), reference.count(color) != 0);
                if (it != colors.end()) {
                    colors.erase(it);
                    reference.erase(color);
                }
                break;
            }
            default:
                if (iStep % 50 == 0) {
                    colors.clear();
                    reference.clear();
                }
        }
        if (iStep % 100 == 75) {
            // Emptied with its room kept, it answers as emptied from then on.
            colors.clearKeepingRoom();
            reference.clear();
        }
        EXPECT_EQ(colors.count(color), reference.count(color));
        expectSame(colors, reference);
        // A copy holds the entries itself, whether none, one or several.
        cNodeColors copy;
        copy[9];
        copy = colors;
        expectSame(copy, reference);
    }
    cNodeColors other;
    other[3] = cNodeColors::tColorCount(4, true);
    colors.swap(other);
    EXPECT_EQ(colors.size(), 1u);
    expectSame(other, reference);
}

}  // namespace
