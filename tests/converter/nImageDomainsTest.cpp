// The domains a converted image declares, and what they make the image
// output show where elements overlap: the colour painted last where it
// paints the object into its pixel buffer, the one painted first elsewhere.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "converter/nImageDomains.h"
#include "elements/cRoot.h"
#include "tests/converter/conversionTestSupport.h"
#include "tools/cImageDomains.h"

namespace {

using namespace qelTest;

// Whether the image output takes the object of the image's domains to its
// pixel buffer; its lines on the standard output kept from the test's.
bool isPaintedIntoBuffer(const fipImage& image) {
    auto* pRoot = new qel::cRoot(pointAt(0, 0));
    ObjectPtr root(pRoot);
    nConvertToQel::addImageDomains(*pRoot, image);
    std::ostringstream out;
    std::streambuf* pOld = std::cout.rdbuf(out.rdbuf());
    cImageDomains domains;
    const bool bRead = domains.read(*root);
    std::cout.rdbuf(pOld);
    EXPECT_TRUE(bRead);
    return domains.isPixelGrid();
}

TEST(nImageDomainsTest, TheLastPainterIsShownExactlyWhereTheImageOutputPaintsABuffer) {
    struct Case {
        const char* szName;
        ImagePtr pImage;
        bool bLastShown;
    };
    const auto anyColor = [](auto x, auto y) { return rgb(x % 256, y % 256, 7); };
    const auto anyIndex = [](auto x, auto y) { return static_cast<unsigned char>((x + y) % 2); };
    std::vector<Case> vecCases;
    vecCases.push_back({"24 bits", colorImage(3, 2, 24, anyColor), true});
    vecCases.push_back({"32 bits", colorImage(3, 2, 32, anyColor), true});
    vecCases.push_back(
        {"colour palette", paletteImage(3, 2, 8, {rgb(9, 0, 0), rgb(0, 9, 0)}, anyIndex), true});
    vecCases.push_back({"grey palette", paletteImage(3, 2, 8, greyRamp(8), anyIndex), false});
    vecCases.push_back({"1-bit bitmap", paletteImage(5, 7, 1, greyRamp(1), anyIndex), false});
    vecCases.push_back({"32000 wide", colorImage(32000, 1, 24, anyColor), true});
    vecCases.push_back({"32001 wide", colorImage(32001, 1, 24, anyColor), false});
    vecCases.push_back({"32001 high", colorImage(1, 32001, 24, anyColor), false});
    for (const Case& testCase : vecCases) {
        EXPECT_EQ(nConvertToQel::showsLastPainter(*testCase.pImage), testCase.bLastShown)
            << testCase.szName;
        EXPECT_EQ(isPaintedIntoBuffer(*testCase.pImage), testCase.bLastShown) << testCase.szName;
    }
}

}  // namespace
