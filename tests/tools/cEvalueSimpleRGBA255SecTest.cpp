// The fast path's image receiver: the time limit, intermediate images and
// the image built from the buffer.
#include <gtest/gtest.h>

#include <ctime>
#include <iostream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/objectTestSupport.h"
#include "tests/tools/toolsTestSupport.h"
#include "tools/cEvalueDeadline.h"
#include "tools/cEvalueSimpleRGBA255Sec.h"
#include "tools/fipImage.h"

namespace {

using namespace qelTest;
using tProperties = std::list<qel::cVectorProperty>;

// Checks the receiver that paints points into an RGBA buffer, from which convertToFipImage() makes
// the image. evaluePosition() paints the point, saves an intermediate image when a file name is
// given and the interval has passed, and returns false once the deadline is past. Saving must not
// disturb the buffer, the evaluation or a pipe given as output. The returned image belongs to the
// caller, so the tests keep it in a unique_ptr. Pixels are compared as red, green, blue and alpha,
// and a pixel that can't be read gives an empty vector.
std::vector<int> pixel(const fipImage& image, unsigned long ulX, unsigned long ulY) {
    tagRGBQUAD color{};
    if (!image.getPixelColor(ulX, ulY, &color)) return {};
    return {color.rgbRed, color.rgbGreen, color.rgbBlue, color.rgbReserved};
}

// Lists the pixels column by column, with y running fastest. The size is not part of the list, so
// only images of the same width and height should be compared this way.
std::vector<std::vector<int>> pixels(const fipImage& image) {
    std::vector<std::vector<int>> all;
    for (unsigned long ulX = 0; ulX < image.getWidth(); ++ulX) {
        for (unsigned long ulY = 0; ulY < image.getHeight(); ++ulY) {
            all.push_back(pixel(image, ulX, ulY));
        }
    }
    return all;
}

const tProperties red{propertyOf(uiKindColor, {255, 0, 0})};

TEST(cEvalueSimpleRGBA255SecTest, StopsOncePastTheDeadlineWithThePointPainted) {
    const cEvalueDeadline past(1, std::time(nullptr) - 5);
    cEvalueSimpleRGBA255Sec late(3, 2, past, nullptr);
    // False asks the evaluation to stop, but the point of this very call must already be in the
    // buffer, or the final image would lack it.
    EXPECT_FALSE(late.evaluePosition(positionOf({1, 1}), red));
    std::unique_ptr<fipImage> pImage(late.convertToFipImage());
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pixel(*pImage, 1, 1), (std::vector<int>{255, 0, 0, 255}));

    const cEvalueDeadline none(0, std::time(nullptr) - 5);
    cEvalueSimpleRGBA255Sec onTime(3, 2, none, nullptr);
    EXPECT_TRUE(onTime.evaluePosition(positionOf({1, 1}), red));
}

TEST(cEvalueSimpleRGBA255SecTest, ImageOfTheBuffer) {
    const cEvalueDeadline deadline(0);
    cEvalueSimpleRGBA255Sec evaluator(3, 2, deadline, nullptr);
    evaluator.evaluePosition(positionOf({2, 1}), {propertyOf(uiKindColor, {1, 2, 3})});
    std::unique_ptr<fipImage> pImage(evaluator.convertToFipImage());
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->getWidth(), 3u);
    EXPECT_EQ(pImage->getHeight(), 2u);
    EXPECT_EQ(pImage->getBitsPerPixel(), 32u);
    EXPECT_TRUE(pImage->isTransparent());
    EXPECT_FALSE(pImage->hasFileBkColor());
    EXPECT_EQ(pixel(*pImage, 2, 1), (std::vector<int>{1, 2, 3, 255}));
    // A pixel that no point touched stays 0 in all four channels and is thus fully transparent,
    // while a colour painted without a transparency gets alpha 255.
    EXPECT_EQ(pixel(*pImage, 0, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST(cEvalueSimpleRGBA255SecTest, IntermediateImagesAreSavedWhenDue) {
    ScratchFolder folder;
    const std::string szFile = folder.file("intermediate.png");
    const cEvalueDeadline deadline(0);
    {
        // There are two ways to get no file: no name, although interval 0 would make an image due,
        // and a name with the default interval, which has not passed at the first point.
        cEvalueSimpleRGBA255Sec never(3, 2, deadline, nullptr, 0);
        cEvalueSimpleRGBA255Sec notYet(3, 2, deadline, szFile.c_str());
        EXPECT_TRUE(never.evaluePosition(positionOf({0, 0}), red));
        EXPECT_TRUE(notYet.evaluePosition(positionOf({0, 0}), red));
        EXPECT_TRUE(folder.entries().empty());
    }
    // With interval 0 an image is due at the first point already.
    cEvalueSimpleRGBA255Sec due(3, 2, deadline, szFile.c_str(), 0);
    EXPECT_TRUE(due.evaluePosition(positionOf({0, 1}), red));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"intermediate.png"});
    fipImage saved;
    ASSERT_TRUE(saved.load(szFile.c_str()));
    // The point lies at y = 1 in an image 2 high, so a file saved upside down would show it at (0,
    // 0) instead.
    EXPECT_EQ(pixel(saved, 0, 1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(saved, 2, 1), (std::vector<int>{0, 0, 0, 0}));
}

TEST(cEvalueSimpleRGBA255SecTest, AFailedIntermediateSaveIsReportedAndEvaluationGoesOn) {
    ScratchFolder folder;
    // The folder "missing" is never made, so the save has to fail.
    const std::string szFile = folder.file("missing/intermediate.png");
    const cEvalueDeadline deadline(0);
    cEvalueSimpleRGBA255Sec evaluator(3, 2, deadline, szFile.c_str(), 0);
    CaughtStream err(std::cerr);
    // A lost intermediate image is no reason to give up the evaluation, so the call still returns
    // true.
    EXPECT_TRUE(evaluator.evaluePosition(positionOf({0, 1}), red));
    EXPECT_EQ(err.text(), "Error: Couldn't save to the file \"" + szFile + "\" .\n");
    EXPECT_TRUE(folder.entries().empty());
}

TEST(cEvalueSimpleRGBA255SecTest, APipeGetsNoIntermediateImage) {
    ScratchFolder folder;
    const std::string szPipe = folder.file("pipe.png");
    const PipeWithReader pipe(szPipe);
    ASSERT_TRUE(pipe.good());
    const cEvalueDeadline deadline(0);
    cEvalueSimpleRGBA255Sec evaluator(3, 2, deadline, szPipe.c_str(), 0);
    CaughtStream err(std::cerr);
    EXPECT_TRUE(evaluator.evaluePosition(positionOf({0, 1}), red));
    // Data sent here would reach the reader ahead of the final image and mix with it. The pipe is
    // passed over without an error message, and it must not be replaced by a file either.
    EXPECT_EQ(pipe.readAll(), "");
    EXPECT_EQ(err.text(), "");
    EXPECT_TRUE(pipe.isStillAPipe());
}

TEST(cEvalueSimpleRGBA255SecTest, IntermediateImagesLeaveTheFinalImageAsItIs) {
    // Half-transparent points over a half-transparent background: blending
    // twice would change them.
    const tProperties halfRed{propertyOf(uiKindTransparency, {128}),
                              propertyOf(uiKindColor, {200, 0, 0})};
    const tProperties halfBlue{propertyOf(uiKindTransparency, {128}),
                               propertyOf(uiKindColor, {0, 0, 200})};
    ScratchFolder folder;
    const std::string szFile = folder.file("intermediate.png");
    const cEvalueDeadline deadline(0);
    cEvalueSimpleRGBA255Sec withSaves(2, 2, deadline, szFile.c_str(), 0);
    cEvalueSimpleRGBA255Sec withoutSaves(2, 2, deadline, nullptr);
    // Both receivers get the same points in the same order, so the saves in between are the only
    // difference. The position without elements lays the background, and so it has to come first.
    for (cEvalueSimpleRGBA255Sec* pEvaluator : {&withSaves, &withoutSaves}) {
        pEvaluator->evaluePosition(positionOf({}), halfBlue);
        pEvaluator->evaluePosition(positionOf({0, 0}), halfRed);
        pEvaluator->evaluePosition(positionOf({1, 1}), halfRed);
    }
    std::unique_ptr<fipImage> pWith(withSaves.convertToFipImage());
    std::unique_ptr<fipImage> pWithout(withoutSaves.convertToFipImage());
    ASSERT_NE(pWith, nullptr);
    ASSERT_NE(pWithout, nullptr);
    EXPECT_EQ(pixels(*pWith), pixels(*pWithout));
    // Guards the comparison above: (0, 0) has red over the blue background and (0, 1) the
    // background alone. Were they equal, nothing would have been blended and equal images would
    // prove little.
    EXPECT_NE(pixel(*pWith, 0, 0), pixel(*pWith, 0, 1));
}

}  // namespace
