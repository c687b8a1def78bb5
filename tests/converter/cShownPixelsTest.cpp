// The one point correction of both conversions: the colour painted last
// over a pixel, or the background, shows it right within the tolerance; the
// others get points of their own colours, by colour and in pixel order.
#include <gtest/gtest.h>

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

TEST(cShownPixelsTest, TheLastPainterOrTheBackgroundShowsAPixelWithinTheTolerance) {
    // Reds 100, 103, 120, 100, 98 in a row.
    const std::vector<int> vecReds{100, 103, 120, 100, 98};
    ImagePtr pImage = colorImage(
        5, 1, 24, [&](auto x, auto) { return rgb(static_cast<unsigned char>(vecReds[x]), 0, 0); });
    const nConvertToQel::cPixelColors colors(*pImage);
    const qel::cVectorProperty red = rgbColor(100, 0, 0);
    const qel::cVectorProperty black = rgbColor(0, 0, 0);
    struct Case {
        const char* szName;
        unsigned long long ulTolerance;
        bool bBackground;
        const char* szExpected;
    };
    // Red 100 paints x 0 (under a property) and x 1 and 2 (bare points),
    // then black x 2, 3 and a position outside the image. Pixel 4 is left
    // to the background.
    for (const Case& testCase : std::vector<Case>{
             {"same colour", 0, true, "98:4,0 100:3,0 103:1,0 120:2,0"},
             {"same colour, no background", 0, false, "98:4,0 100:3,0 103:1,0 120:2,0"},
             {"within 3", 3, true, "100:3,0 120:2,0"},
             {"within 3, no background", 3, false, "98:4,0 100:3,0 120:2,0"},
             {"within 100, no background", 100, false, "98:4,0 120:2,0"},
             {"within 255", 255, true, ""}}) {
        nConvertToQel::cShownPixels shown(*pImage, nConvertToQel::cShownPixels::readerOf(colors),
                                          testCase.ulTolerance,
                                          testCase.bBackground ? &red : nullptr);
        ObjectPtr property(new qel::cProperty(red, pointAt(0, 0)));
        shown.paint(*property->getNextQelElement(), red, true);
        for (const double dX : {1.0, 2.0}) {
            ObjectPtr point(pointAt(dX, 0));
            shown.paint(*point, red, false);
        }
        for (const double dX : {2.0, 3.0, 7.0}) {
            ObjectPtr point(pointAt(dX, 0));
            shown.paint(*point, black, false);
        }
        nConvertToQel::cShownPixels::tPoints mapPoints = shown.correctionPoints();
        EXPECT_EQ(correctionsText(mapPoints), testCase.szExpected) << testCase.szName;
    }
}

}  // namespace
