// The one point correction of both conversions: the colour that the image
// output shows over a pixel, or the background, shows it right within the
// tolerance; the others get points of their own colours, by colour and in
// pixel order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "converter/cPixelColors.h"
#include "converter/cShownPixels.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "tests/converter/conversionTestSupport.h"
#include "tests/converter/reducedTestSupport.h"
#include "values/cVectorPosition.h"

namespace {

using namespace qelTest;

// The correction points as "red:x,y ...", colours ascending.
std::string correctionsText(nConvertToQel::cShownPixels::tPoints& mapPoints) {
    std::string szText;
    for (auto& entry : mapPoints) {
        for (qel::cQelElement* pPoint : entry.second) {
            for (const std::string& szPoint : pointsOf(*pPoint)) {
                if (!szText.empty()) szText += " ";
                szText += std::to_string(static_cast<int>(entry.first.getValue(1))) + ":" +
                          szPoint.substr(0, szPoint.find(':'));
            }
            qel::cQelElement::deleteObject(pPoint);
        }
    }
    return szText;
}

// Colour pictures are shown by the colour painted last over a pixel,
// greyscale ones by the colour painted first.
TEST(cShownPixelsTest, TheShownPainterOrTheBackgroundShowsAPixelWithinTheTolerance) {
    // Values 100, 103, 120, 100, 98 in a row.
    const std::vector<int> vecValues{100, 103, 120, 100, 98};
    struct Picture {
        const char* szName;
        ImagePtr pImage;
        std::function<qel::cVectorProperty(double)> color;
        bool bLastPainterShown;
    };
    std::vector<Picture> vecPictures;
    vecPictures.push_back({"colour", redRow(vecValues), redColor, true});
    vecPictures.push_back({"grey", greyRow(vecValues), greyColor, false});
    struct Case {
        const char* szName;
        unsigned long long ulTolerance;
        bool bBackground;
        const char* szLastShown;
        const char* szFirstShown;
    };
    // 100 paints x 0 (under a property) and x 1 and 2 (bare points), then
    // 0 paints x 2, 3 and a position outside the image. Pixel 4 is left to
    // the background.
    const std::vector<Case> vecCases{
        {"same colour", 0, true, "98:4,0 100:3,0 103:1,0 120:2,0",
         "98:4,0 100:3,0 103:1,0 120:2,0"},
        {"same colour, no background", 0, false, "98:4,0 100:3,0 103:1,0 120:2,0",
         "98:4,0 100:3,0 103:1,0 120:2,0"},
        {"within 3", 3, true, "100:3,0 120:2,0", "100:3,0 120:2,0"},
        {"within 3, no background", 3, false, "98:4,0 100:3,0 120:2,0", "98:4,0 100:3,0 120:2,0"},
        {"within 100, no background", 100, false, "98:4,0 120:2,0", "98:4,0"},
        {"within 255", 255, true, "", ""}};
    for (const Picture& picture : vecPictures) {
        const nConvertToQel::cPixelColors colors(*picture.pImage);
        const qel::cVectorProperty light = picture.color(100);
        const qel::cVectorProperty dark = picture.color(0);
        for (const Case& testCase : vecCases) {
            const std::string szCase = std::string(picture.szName) + ", " + testCase.szName;
            nConvertToQel::cShownPixels shown(
                *picture.pImage, nConvertToQel::cShownPixels::readerOf(colors),
                testCase.ulTolerance, testCase.bBackground ? &light : nullptr);
            EXPECT_EQ(shown.isLastPainterShown(), picture.bLastPainterShown) << szCase;
            ObjectPtr property(new qel::cProperty(light, pointAt(0, 0)));
            shown.paint(*property->getNextQelElement(), light, true);
            for (const double dX : {1.0, 2.0}) {
                ObjectPtr point(pointAt(dX, 0));
                shown.paint(*point, light, false);
            }
            for (const double dX : {2.0, 3.0, 7.0}) {
                ObjectPtr point(pointAt(dX, 0));
                shown.paint(*point, dark, false);
            }
            nConvertToQel::cShownPixels::tPoints mapPoints = shown.correctionPoints();
            EXPECT_EQ(correctionsText(mapPoints),
                      picture.bLastPainterShown ? testCase.szLastShown : testCase.szFirstShown)
                << szCase;
        }
    }
}

}  // namespace
