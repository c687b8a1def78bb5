// What the general path's point list is handed of each point: the one
// property vector that can still decide its pixel, and the receiver's
// answers.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "elements/cEvaluePositionList.h"
#include "elements/cEvaluePositionListLimit.h"
#include "tests/tools/objectTestSupport.h"
#include "tools/cEvalueDrawnColour.h"

namespace {

using namespace qelTest;
using qel::cVectorProperty;

// Checks a filter that stands between an evaluation and a position list and passes each point on
// with at most one of its property vectors. The choice is made by the static keptProperties(),
// from the properties in their order and the kind of colour that is drawn. It is tested alone
// first and then through evaluePosition(). The return value of evaluePosition() and the stop state
// come from the receiver the filter wraps, so the last test uses receivers that refuse or stop.
constexpr unsigned int uiKindLayer = 100;
constexpr unsigned int uiKindSound = 300;

// A property list as kind and values of each vector.
std::vector<std::vector<double>> described(const std::list<cVectorProperty>& liProperties) {
    std::vector<std::vector<double>> vecDescribed;
    for (const cVectorProperty& property : liProperties) {
        // The kind goes in front, so a grey of 200 becomes {2, 200} and vectors of different kinds
        // never compare equal.
        std::vector<double> vecVector{double(property.getPropertyType())};
        // The elements of a property are numbered from 1, so the last one is included.
        for (unsigned int i = 1; i <= property.getNumberOfElements(); ++i) {
            vecVector.push_back(property.getValue(i));
        }
        vecDescribed.push_back(vecVector);
    }
    return vecDescribed;
}

TEST(cEvalueDrawnColourTest, KeepsTheVectorThatDecidesThePixel) {
    struct Case {
        std::string szName;
        unsigned int uiDrawnKind;
        std::list<cVectorProperty> liProperties;
        std::vector<std::vector<double>> kept;  // kind, then values
    };
    // Among vectors of the drawn kind the greatest is kept, wherever it stands: {1, 2, 9} beats
    // {1, 2, 3} at the third entry, and {0, 255, 255} loses at the first. More entries win before
    // any value is compared, so {7, 1} beats {200}. If the drawn kind is absent, the first colour
    // of the other kind is kept, here {1, 2, 3} and not the greater {9, 9, 9}. Transparency, layer
    // and sound are dropped, so the result may be empty.
    const std::vector<Case> cases = {
        {"the greatest of nested greys",
         uiKindGrey,
         {propertyOf(uiKindGrey, {5}), propertyOf(uiKindGrey, {200}), propertyOf(uiKindGrey, {17})},
         {{2, 200}}},
        {"colours compared entry by entry",
         uiKindColor,
         {propertyOf(uiKindColor, {1, 2, 3}), propertyOf(uiKindGrey, {9}),
          propertyOf(uiKindTransparency, {4}), propertyOf(uiKindColor, {1, 2, 9}),
          propertyOf(uiKindLayer, {1}), propertyOf(uiKindColor, {0, 255, 255})},
         {{1, 1, 2, 9}}},
        {"more entries come later",
         uiKindGrey,
         {propertyOf(uiKindGrey, {7, 1}), propertyOf(uiKindGrey, {200})},
         {{2, 7, 1}}},
        {"a colour of the other kind keeps later colours out",
         uiKindGrey,
         {propertyOf(uiKindTransparency, {4}), propertyOf(uiKindColor, {1, 2, 3}),
          propertyOf(uiKindColor, {9, 9, 9})},
         {{1, 1, 2, 3}}},
        {"a drawn colour stands for the other kind too",
         uiKindColor,
         {propertyOf(uiKindGrey, {9}), propertyOf(uiKindColor, {1, 2, 3})},
         {{1, 1, 2, 3}}},
        {"other kinds change no pixel",
         uiKindColor,
         {propertyOf(uiKindTransparency, {4}), propertyOf(uiKindLayer, {2}),
          propertyOf(uiKindSound, {1, 2, 3, 4})},
         {}},
        {"no properties", uiKindColor, {}, {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(
            described(cEvalueDrawnColour::keptProperties(test.liProperties, test.uiDrawnKind)),
            test.kept)
            << test.szName;
    }
}

TEST(cEvalueDrawnColourTest, HandsEveryPointOnWithWhatIsKept) {
    qel::cEvaluePositionList list;
    cEvalueDrawnColour drawn(list, uiKindGrey);
    std::list<cVectorProperty> liInForce;
    // 300 greys from 0 to 299 are in force at one point, and the receiver must get just the
    // greatest, {2, 299}.
    for (double dGrey = 0; dGrey < 300; ++dGrey)
        liInForce.push_back(propertyOf(uiKindGrey, {dGrey}));
    EXPECT_TRUE(drawn.evaluePosition(positionOf({1, 2}), liInForce));
    // The point is handed on even though it has no elements and its only property is dropped.
    EXPECT_TRUE(drawn.evaluePosition(positionOf({}), {propertyOf(uiKindLayer, {3})}));
    ASSERT_EQ(list.positionData.size(), 2u);
    EXPECT_EQ(list.positionData.front().first.getValue(2), 2.0);
    EXPECT_EQ(described(list.positionData.front().second),
              (std::vector<std::vector<double>>{{2, 299}}));
    EXPECT_EQ(list.positionData.back().first.getNumberOfElements(), 0u);
    EXPECT_TRUE(list.positionData.back().second.empty());
}

// A receiver whose loops are told to stop.
class StoppedList : public qel::cEvaluePositionList {
public:
    bool isEvaluationStopped() const override { return true; }
};

TEST(cEvalueDrawnColourTest, AnswersAsTheReceiver) {
    // At most one call.
    qel::cEvaluePositionListLimit limited(0, nullptr, false, 0, 1);
    cEvalueDrawnColour drawn(limited, uiKindColor);
    const std::list<cVectorProperty> liRed{propertyOf(uiKindColor, {255, 0, 0})};
    EXPECT_TRUE(drawn.evaluePosition(positionOf({1, 1}), liRed));
    // The receiver takes one call and refuses the second; the filter must give back that refusal.
    EXPECT_FALSE(drawn.evaluePosition(positionOf({1, 2}), liRed));
    // A refused point is not a stop: the two answers are asked of the receiver separately.
    EXPECT_FALSE(drawn.isEvaluationStopped());

    StoppedList stopped;
    EXPECT_TRUE(cEvalueDrawnColour(stopped, uiKindColor).isEvaluationStopped());
}

}  // namespace
