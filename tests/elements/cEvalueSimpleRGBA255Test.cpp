// The RGBA image receiver: locating points, painting colour and
// transparency, the background and its blending, reading points back, the
// domains of the image and an image whose buffer cannot exist.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <vector>

#include "elements/cEvalueSimpleRGBA255.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeDimension.h"
#include "values/cTypeProperty.h"

namespace {

using namespace qelTest;
using qel::cDomainNaturalNumber;
using qel::cDomainNaturalNumberBit;
using qel::cDomains;
using qel::cDomainVectorBasis;
using qel::cEvalueSimpleRGBA255;
using qel::cList;
using qel::cPoint;
using qel::cProperty;
using qel::cQelElement;
using qel::cTypeDimension;
using qel::cTypeProperty;
using qel::cVectorPosition;
using qel::cVectorProperty;

using tProperties = std::list<cVectorProperty>;
using tPixel = std::array<int, 4>;  // alpha, red, green, blue

// The image reacts to these two property types. A property with another number, such as 305 or 2
// in the painting cases, leaves the pixel unchanged.
constexpr unsigned int uiColor = 1;
constexpr unsigned int uiTransparency = 200;
// As a coordinate it puts the point outside the image; as a colour entry it reads as 0.
const double dNaN = std::numeric_limits<double>::quiet_NaN();

// Opens the buffer and the background for the checks.
class Image : public cEvalueSimpleRGBA255 {
public:
    Image(unsigned int uiWidth, unsigned int uiHeight) : cEvalueSimpleRGBA255(uiWidth, uiHeight) {}

    // The values are widened to int so that a failed comparison prints numbers. An image with a
    // buffer is needed, which is why the test of the oversized image uses the base class instead.
    std::vector<int> bytes() const {
        return std::vector<int>(pImageData, pImageData + uiWidth * uiHeight * 4);
    }
    // Pixels of one x lie together, so x is multiplied by the height: in a 2 by 3 image the point
    // (1, 2) starts at byte (1 * 3 + 2) * 4 = 20. The coordinates are not checked and must lie
    // inside the image.
    tPixel pixel(unsigned int uiX, unsigned int uiY) const {
        const unsigned char* p = pImageData + (uiX * uiHeight + uiY) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    tPixel background() const {
        return {backgroundColor[0], backgroundColor[1], backgroundColor[2], backgroundColor[3]};
    }
    // The colour alone cannot answer this: a fully transparent background adds nothing to a pixel,
    // yet it counts as set and blending then answers true.
    bool hasBackground() const { return bBackgroundColorExists; }
};

// Vector elements are numbered from 1, hence i + 1. An empty list gives a position without
// elements, which the image takes as the background and not as a point.
cVectorPosition positionOf(const std::vector<double>& values) {
    cVectorPosition vector(static_cast<unsigned int>(values.size()));
    for (unsigned int i = 0; i < values.size(); ++i) vector.setValue(i + 1, values[i]);
    return vector;
}

cVectorProperty color(double dRed, double dGreen, double dBlue) {
    return property(uiColor, {dRed, dGreen, dBlue});
}

// 0 is opaque and 255 fully transparent. The image stores the complement, so transparency 100
// becomes alpha 155.
cVectorProperty transparency(double dValue) {
    return property(uiTransparency, {dValue});
}

// Deletes the tree when the test ends, also when an ASSERT leaves it early. It must not be copied,
// since the destructor of each copy would delete the same tree.
struct ObjectOwner {
    cQelElement* pObject;
    explicit ObjectOwner(cQelElement* pObject) : pObject(pObject) {}
    ~ObjectOwner() { cQelElement::deleteObject(pObject); }
};

TEST(EvalueSimpleRGBA255Test, StartsEmpty) {
    Image image(2, 3);
    EXPECT_TRUE(image.hasImageBuffer());
    // 2 * 3 pixels of 4 bytes make 24, and alpha 0 marks a pixel as not yet painted.
    EXPECT_EQ(image.bytes(), std::vector<int>(24, 0));
    EXPECT_EQ(image.background(), (tPixel{0, 0, 0, 0}));
    EXPECT_FALSE(image.hasBackground());
    EXPECT_FALSE(image.colorWithBackgroundColor());
}

// Coordinates are rounded to the nearest pixel before the bounds are tested: 0.5 becomes 1 and
// lands at byte 12, -0.4 becomes 0, while -0.5 and 2.5 fall outside. A missing coordinate counts
// as 0, and elements after the second are ignored. The huge values and NaN have to be caught
// before a conversion to an integer, which C++ leaves undefined for values out of range.
TEST(EvalueSimpleRGBA255Test, LocatesPoints) {
    struct LocateCase {
        std::vector<double> position;
        int iOffset;  // -1: outside the image
    };
    // A 2 by 3 image: x is the outer index.
    const std::vector<LocateCase> cases = {
        {{1, 2}, 20},      {{0, 0}, 0},     {{0.5, 0}, 12},   {{-0.4, 0}, 0},    {{-0.5, 0}, -1},
        {{1}, 12},         {{0, 1.5}, 8},   {{0, 2.5}, -1},   {{2, 0}, -1},      {{1, 2, 99}, 20},
        {{dNaN, 0}, -1},   {{0, dNaN}, -1}, {{1e300, 0}, -1}, {{-1e300, 0}, -1}, {{0, 1e19}, -1},
        {{1.49, 1.5}, 20}, {{-1, 0}, -1},   {{0, -1}, -1},    {{0, 3}, -1},      {{1, 2.0}, 20},
    };
    for (const LocateCase& locateCase : cases) {
        SCOPED_TRACE(::testing::PrintToString(locateCase.position));
        // A new image for each case, so that the byte comparison sees a single painted point.
        Image image(2, 3);
        const bool bInside = locateCase.iOffset >= 0;
        EXPECT_EQ(image.setPoint(positionOf(locateCase.position), {color(1, 2, 3)}), bInside);
        std::vector<int> expected(24, 0);
        if (bInside) {
            // A colour without a transparency is painted opaque, hence alpha 255.
            expected[locateCase.iOffset] = 255;
            expected[locateCase.iOffset + 1] = 1;
            expected[locateCase.iOffset + 2] = 2;
            expected[locateCase.iOffset + 3] = 3;
        }
        // Comparing the whole buffer also catches a write to a wrong pixel, and for a point
        // outside it shows that nothing was written.
        EXPECT_EQ(image.bytes(), expected);
        // A position outside must not be mistaken for the position without elements that sets the
        // background.
        EXPECT_FALSE(image.hasBackground());
        // evaluePosition goes on past points outside the image.
        EXPECT_TRUE(image.evaluePosition(positionOf(locateCase.position), {color(1, 2, 3)}));
        EXPECT_EQ(image.getPointProperties(positionOf(locateCase.position)).empty(), !bInside);
    }
}

TEST(EvalueSimpleRGBA255Test, PaintsColourAndTransparency) {
    struct PaintCase {
        const char* szName;
        tProperties before;  // painted first, when not empty
        tProperties properties;
        tPixel expected;
    };
    // Transparency t gives alpha 255 - t, and a colour is stored weighted by that alpha: 200 * 155
    // / 255 is 121, with the fraction dropped. The old pixel stays with weight t, so 100 keeps 100
    // * 100 / 255 = 39 and red adds up to 121 + 39 = 160. The weight comes from the transparency
    // read before the colour; when it follows, as in the last case, red stays 255 while alpha
    // becomes 0. Entries are rounded and clamped to 0 to 255, so 12.5 becomes 13 and 300 becomes
    // 255.
    const std::vector<PaintCase> cases = {
        {"colour rounded and clamped", {}, {color(300, -5, 12.5)}, {255, 255, 0, 13}},
        {"whole colour clamped", {}, {color(300, -5, 12)}, {255, 255, 0, 12}},
        {"missing entries read 0", {}, {property(uiColor, {50})}, {255, 50, 0, 0}},
        {"saturated entries", {}, {color(dNaN, 1e300, -1e300)}, {255, 0, 255, 0}},
        {"transparency above colour", {}, {transparency(100), color(200, 0, 0)}, {155, 121, 0, 0}},
        {"transparency alone", {}, {transparency(100)}, {155, 0, 0, 0}},
        {"full transparency", {}, {transparency(300), color(255, 0, 0)}, {0, 0, 0, 0}},
        {"no transparency", {}, {transparency(-3), color(1, 2, 3)}, {255, 1, 2, 3}},
        {"other kinds ignored",
         {},
         {property(305, {7}), color(1, 2, 3), property(2, {9})},
         {255, 1, 2, 3}},
        {"no properties", {}, {}, {0, 0, 0, 0}},
        {"later opaque colour replaces",
         {color(10, 20, 30)},
         {color(40, 50, 60)},
         {255, 40, 50, 60}},
        {"transparent colour mixes",
         {color(100, 100, 100)},
         {transparency(100), color(200, 0, 0)},
         {255, 160, 39, 39}},
        {"transparency after colour", {}, {color(255, 0, 0), transparency(255)}, {0, 255, 0, 0}},
    };
    for (const PaintCase& paintCase : cases) {
        SCOPED_TRACE(paintCase.szName);
        Image image(2, 2);
        if (!paintCase.before.empty()) {
            EXPECT_TRUE(image.setPoint(positionOf({1, 0}), paintCase.before));
        }
        EXPECT_TRUE(image.setPoint(positionOf({1, 0}), paintCase.properties));
        EXPECT_EQ(image.pixel(1, 0), paintCase.expected);
        EXPECT_EQ(image.pixel(0, 0), (tPixel{0, 0, 0, 0}));
        // In a 2 by 2 image (1, 0) starts at byte 8, directly before (1, 1) at byte 12, so a write
        // running past the painted pixel would show here.
        EXPECT_EQ(image.pixel(1, 1), (tPixel{0, 0, 0, 0}));
    }
}

TEST(EvalueSimpleRGBA255Test, EvaluatesAnObject) {
    // list( colour(point (0, 0), point (5, 5)), transparency(colour(point (1, 1))), background )
    const cVectorPosition inside = positionOf({0, 0});
    // Outside the 2 by 2 image on purpose: the walk must pass this point and still reach the later
    // subobjects.
    const cVectorPosition outside = positionOf({5, 5});
    const cVectorPosition corner = positionOf({1, 1});
    const cVectorPosition empty = positionOf({});
    cProperty* pRed =
        new cProperty(color(255, 0, 0), new cList(new cPoint(&inside), new cPoint(&outside)));
    cProperty* pHalf =
        new cProperty(transparency(100), new cProperty(color(0, 200, 0), new cPoint(&corner)));
    cList* pList = new cList(pRed, pHalf);
    // Position 3 is behind the two subobjects that the constructor took.
    pList->addUnderobject(new cProperty(color(0, 0, 255), new cPoint(&empty)), 3);
    // Owns the tree through its top element. The elements created above were handed to their
    // parents and must not be deleted separately.
    ObjectOwner owner(pList);

    Image image(2, 2);
    EXPECT_TRUE(pList->evalueObjectSimple(image));
    EXPECT_EQ(image.pixel(0, 0), (tPixel{255, 255, 0, 0}));
    // The outer transparency reaches the point together with the inner colour: alpha is 255 - 100
    // = 155 and green 200 * 155 / 255 = 121.
    EXPECT_EQ(image.pixel(1, 1), (tPixel{155, 0, 121, 0}));
    // Setting the background leaves the pixels alone until colorWithBackgroundColor runs.
    EXPECT_EQ(image.pixel(0, 1), (tPixel{0, 0, 0, 0}));
    EXPECT_TRUE(image.hasBackground());
    EXPECT_EQ(image.background(), (tPixel{255, 0, 0, 255}));

    EXPECT_TRUE(image.colorWithBackgroundColor());
    EXPECT_EQ(image.pixel(0, 0), (tPixel{255, 255, 0, 0}));
    EXPECT_EQ(image.pixel(0, 1), (tPixel{255, 0, 0, 255}));
    // 155 + 100 opacity; the background's blue fills the free 100.
    EXPECT_EQ(image.pixel(1, 1), (tPixel{255, 0, 121, 100}));
}

// Blending fills the opacity a pixel still lacks, 255 - alpha, from the background. An opaque
// point therefore stays as it is, and one with alpha 0 takes the opaque blue in full. Channels are
// limited to 255: the point of the last case has alpha 0 but red 255, and adding the background's
// 255 leaves 255. Without a background the answer is false and the pixel is unchanged.
TEST(EvalueSimpleRGBA255Test, BlendsTheBackground) {
    struct BlendCase {
        const char* szName;
        tProperties background;
        tProperties point;
        bool bResult;
        tPixel expected;
    };
    const std::vector<BlendCase> cases = {
        {"transparent point",
         {color(0, 0, 255)},
         {transparency(255), color(255, 0, 0)},
         true,
         {255, 0, 0, 255}},
        {"opaque point kept", {color(0, 0, 255)}, {color(1, 2, 3)}, true, {255, 1, 2, 3}},
        {"half background", {transparency(155), color(200, 100, 0)}, {}, true, {100, 30, 15, 0}},
        {"background without opacity",
         {transparency(255)},
         {transparency(100)},
         true,
         {155, 0, 0, 0}},
        {"no background", {}, {transparency(100)}, false, {155, 0, 0, 0}},
        {"channels saturate",
         {color(255, 0, 0)},
         {color(255, 0, 0), transparency(255)},
         true,
         {255, 255, 0, 0}},
    };
    for (const BlendCase& blendCase : cases) {
        SCOPED_TRACE(blendCase.szName);
        Image image(1, 1);
        // Skipping the call is what leaves the image without a background in the case that expects
        // false.
        if (!blendCase.background.empty()) {
            EXPECT_TRUE(image.setPoint(positionOf({}), blendCase.background));
        }
        EXPECT_TRUE(image.setPoint(positionOf({0, 0}), blendCase.point));
        EXPECT_EQ(image.colorWithBackgroundColor(), blendCase.bResult);
        EXPECT_EQ(image.pixel(0, 0), blendCase.expected);
    }
}

// Reading returns what is stored: transparency as 255 - alpha, and the colour already weighted, so
// red 200 painted at transparency 100 reads as 121. An unpainted point inside the image is
// reported as fully transparent black. An empty list means a point outside or a background that
// was not set.
TEST(EvalueSimpleRGBA255Test, ReadsPointsBack) {
    struct ReadCase {
        std::vector<double> position;
        std::vector<double> transparency;  // empty: no properties
        std::vector<double> color;
    };
    Image image(2, 2);
    EXPECT_TRUE(image.setPoint(positionOf({0, 1}), {color(10, 20, 30)}));
    EXPECT_TRUE(image.setPoint(positionOf({1, 1}), {transparency(100), color(200, 0, 0)}));
    const std::vector<ReadCase> cases = {
        {{0, 1}, {0}, {10, 20, 30}},
        {{1, 1}, {100}, {121, 0, 0}},
        {{1, 0}, {255}, {0, 0, 0}},
        {{2, 0}, {}, {}},
        {{}, {}, {}},
    };
    for (const ReadCase& readCase : cases) {
        SCOPED_TRACE(::testing::PrintToString(readCase.position));
        const tProperties properties = image.getPointProperties(positionOf(readCase.position));
        // An empty list has no front or back to read, so such a case ends here.
        if (readCase.transparency.empty()) {
            EXPECT_TRUE(properties.empty());
            continue;
        }
        ASSERT_EQ(properties.size(), 2u);
        // The transparency comes before the colour, the same order in which painting gives the
        // colour its weight.
        EXPECT_EQ(properties.front().getPropertyType(), uiTransparency);
        EXPECT_EQ(valuesOf(properties.front()), readCase.transparency);
        EXPECT_EQ(properties.back().getPropertyType(), uiColor);
        EXPECT_EQ(valuesOf(properties.back()), readCase.color);
    }
    // The background once set, read through the image interface.
    qel::iImageData& data = image;
    // Has to follow the loop, whose last case expects the background to be unset.
    EXPECT_TRUE(data.setPoint(positionOf({}), {color(1, 2, 3)}));
    const tProperties background = data.getPointProperties(positionOf({}));
    ASSERT_EQ(background.size(), 2u);
    EXPECT_EQ(valuesOf(background.front()), std::vector<double>{0});
    EXPECT_EQ(valuesOf(background.back()), (std::vector<double>{1, 2, 3}));
}

TEST(EvalueSimpleRGBA255Test, ClearEmptiesImageAndBackground) {
    Image image(2, 3);
    EXPECT_TRUE(image.setPoint(positionOf({1, 2}), {color(1, 2, 3)}));
    EXPECT_TRUE(image.setPoint(positionOf({}), {color(4, 5, 6)}));
    static_cast<qel::iImageData&>(image).clear();
    // Clearing zeroes the pixels but keeps the buffer and its size.
    EXPECT_EQ(image.bytes(), std::vector<int>(24, 0));
    EXPECT_EQ(image.background(), (tPixel{0, 0, 0, 0}));
    EXPECT_FALSE(image.hasBackground());
    EXPECT_TRUE(image.getPointProperties(positionOf({})).empty());
}

TEST(EvalueSimpleRGBA255Test, DomainsOfTheImage) {
    Image image(4, 3);
    // The caller owns the returned domains, hence the unique_ptr.
    const std::unique_ptr<cDomains> pProperties(image.getPropertyDomains());
    ASSERT_EQ(pProperties->getNumberOfDomains(), 2u);
    // The domains come in the order in which getPointProperties returns the properties.
    const std::vector<std::pair<unsigned int, unsigned int>> kinds = {{uiTransparency, 1},
                                                                      {uiColor, 3}};
    for (unsigned int i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        // Types and domains are numbered from 1, hence i + 1.
        const qel::cTypeElement* pType = pProperties->getType(i + 1);
        const auto* pProperty = dynamic_cast<const cTypeProperty*>(pType);
        ASSERT_NE(pProperty, nullptr);
        EXPECT_EQ(pProperty->getNumberOfProperty(), kinds[i].first);
        const auto* pVector =
            dynamic_cast<const cDomainVectorBasis*>(pProperties->getDomain(i + 1));
        ASSERT_NE(pVector, nullptr);
        ASSERT_EQ(pVector->getNumberOfElements(), kinds[i].second);
        for (unsigned int j = 1; j <= kinds[i].second; ++j) {
            const auto* pByte =
                dynamic_cast<const cDomainNaturalNumberBit*>(pVector->getElementDomain(j));
            ASSERT_NE(pByte, nullptr);
            // 8 bits hold 0 to 255, the range of one stored channel.
            EXPECT_EQ(pByte->getNumberOfBits(), 8u);
        }
    }

    const std::unique_ptr<cDomains> pPosition(image.getPositionDomain());
    ASSERT_EQ(pPosition->getNumberOfDomains(), 1u);
    const qel::cTypeElement* pType = pPosition->getType(1);
    const auto* pDimension = dynamic_cast<const cTypeDimension*>(pType);
    ASSERT_NE(pDimension, nullptr);
    EXPECT_EQ(pDimension->getNumberOfDimensions(), 2u);
    EXPECT_EQ(pDimension->getDimensionMapping(1), 1u);
    EXPECT_EQ(pDimension->getDimensionMapping(2), 2u);
    const auto* pVector = dynamic_cast<const cDomainVectorBasis*>(pPosition->getDomain(1));
    ASSERT_NE(pVector, nullptr);
    ASSERT_EQ(pVector->getNumberOfElements(), 2u);
    const auto* pX = dynamic_cast<const cDomainNaturalNumber*>(pVector->getElementDomain(1));
    const auto* pY = dynamic_cast<const cDomainNaturalNumber*>(pVector->getElementDomain(2));
    ASSERT_NE(pX, nullptr);
    ASSERT_NE(pY, nullptr);
    // The highest coordinate is the size less one: 4 by 3 gives 3 and 2.
    EXPECT_EQ(pX->getMaxNumber(), 3u);
    EXPECT_EQ(pY->getMaxNumber(), 2u);

    // A width of 0 leaves no highest x, so there is no position domain, and even (0, 0) lies
    // outside.
    Image emptyImage(0, 5);
    const std::unique_ptr<cDomains> pNone(emptyImage.getPositionDomain());
    EXPECT_EQ(pNone->getNumberOfDomains(), 0u);
    EXPECT_FALSE(emptyImage.setPoint(positionOf({0, 0}), {color(1, 2, 3)}));
}

TEST(EvalueSimpleRGBA255Test, ImageTooLargeForMemoryHasNoBuffer) {
    const unsigned int uiMax = std::numeric_limits<unsigned int>::max();
    // Goes on where the byte count, four times the pixel count, is too large for size_t. The cast
    // has to come before the multiplication: with 32-bit ints the product (2^32 - 1)^2 still fits
    // into 64 bits, but not into an unsigned int.
    if (static_cast<unsigned long long>(uiMax) * uiMax >
        std::numeric_limits<std::size_t>::max() / 4) {
        cEvalueSimpleRGBA255 image(uiMax, uiMax);
        EXPECT_FALSE(image.hasImageBuffer());
        EXPECT_FALSE(image.setPoint(positionOf({0, 0}), {color(1, 2, 3)}));
        // Without a buffer the background is refused too, although its colour is not kept in the
        // buffer.
        EXPECT_FALSE(image.setPoint(positionOf({}), {color(1, 2, 3)}));
        // Unlike a position outside an existing image, this answers false and so stops the walk
        // over an object.
        EXPECT_FALSE(image.evaluePosition(positionOf({0, 0}), {color(1, 2, 3)}));
        EXPECT_TRUE(image.getPointProperties(positionOf({0, 0})).empty());
        EXPECT_FALSE(image.colorWithBackgroundColor());
        // Clearing must cope with the absent buffer; getting past this call is the check.
        image.clear();
    }
}

}  // namespace
