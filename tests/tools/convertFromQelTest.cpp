// The object-to-image program, run as built: objects rendered into image
// files read back pixel by pixel, its arguments, unreadable inputs,
// objects that give no image and images that cannot be saved.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/objectTestSupport.h"
#include "tests/tools/toolsTestSupport.h"
#include "tools/fipImage.h"

namespace {

using namespace qelTest;

// Runs the built converter in a scratch folder and checks its exit code, its two output streams
// and the files it leaves. The fixture stores one small picture in both Qel forms before each
// test, and the tests pass these files, or altered copies of them, to the program by name.
// Expected console text is put together from readLine and szConversionLines, and expected colours
// are checked by loading the written image again. The exit codes tell the stages apart: 1 for
// usage or reading, 3 for an object that gives no image, 4 for an image that could not be saved.
const std::string szProgram = QEL_CONVERT_FROM_QEL;

// Compared as a whole with the program's output, so wording, spelling and tabs here must change
// together with the program's text.
const std::string szUsage =
    "No input file and output file specified.\n"
    "\n"
    "This program is for converting multimedia objects in the Qel\n"
    "multimedia formats into other multimedia formats.\n"
    "\n"
    "call: convertFromQel FILE_MULTIMEDIADATA FILE_OUTPUT [MAX_EVALUE_TIME]\n"
    "\n"
    "parameters:\n"
    "\tPATH_QEL_MULTIMEDIADATA\n"
    "\t\tthe path to the to load Qel multimedia data\n"
    "\tFILE_OUTPUT\n"
    "\t\tThe name of the file where the converted multimedia data would be\n"
    "\t\tstored to. The file ending will determine the output format.\n"
    "\tMAX_EVALUE_TIME\n"
    "\t\tif given and not 0, the maximal time in seconds for evaluing the\n"
    "\t\tQel object;\n"
    "\t\tif not given or 0, no time limit for evaluing the Qel object is set\n"
    "\n"
    "examples:\n"
    "\t> convertFromQel inputQel.xml output.png\n"
    "\t> convertFromQel inputQel.qel output.bmp\n"
    "\n";

// Gives the line without its ending, because callers append either " successfull. " or " not
// successfull." with a status. The form is "Xml" or "compressed".
std::string readLine(const std::string& szForm, const std::string& szName) {
    return "Restoring Qel object in the " + szForm + " format from the file \"" + szName + "\"";
}

// An empty result stands for a colour that could not be read; it never equals the three expected
// values, so the comparison fails instead of passing on zeros. Alpha is left out, which lets
// formats with and without it share the same expectations.
std::vector<int> pixel(const fipImage& image, unsigned long ulX, unsigned long ulY) {
    tagRGBQUAD color{};
    if (!image.getPixelColor(ulX, ulY, &color)) return {};
    return {color.rgbRed, color.rgbGreen, color.rgbBlue};
}

// Coloured points on a 5 x 4 grid over a grey background.
RootObjectPtr newSample() {
    // The 4 and 3 are the largest coordinates, not the size, so the image becomes 5 x 4. The point
    // with the empty position is the background; it stands last, and the expected pixels show that
    // the points listed before it keep their own colours.
    return newPicture(
        newList({newColoredPoint({0, 0}, 255, 0, 0), newColoredPoint({4, 3}, 0, 0, 255),
                 newColoredPoint({2, 1}, 1, 2, 3), newColoredPoint({}, 50, 50, 50)}),
        4, 3);
}

// The size is worked out as (max - min) / 1 + 1, so the maxima 4 and 3 of newSample give 5 and 4.
// Changing the sample's area means changing these lines and expectSamplePixels as well.
const std::string szConversionLines =
    "nConvertFromQel::convertToFipImage() started\n"
    "image size width=5 (= (4 - 0) /1 + 1) height=4 (= (3 - 0) /1 + 1)\n"
    "color red used with min=0 max=255 and count values=256 (scaling=1)\n"
    "color green used with min=0 max=255 and count values=256 (scaling=1)\n"
    "color blue used with min=0 max=255 and count values=256 (scaling=1)\n"
    "Using cEvalueSimpleRGBA255Sec to evalue image data\n"
    "nConvertFromQel::convert() ended correctly (valueSimpleRGBA255Sec.convertToFipImage())\n";

// A failed ASSERT leaves this helper but not the test that called it, so the caller's later checks
// still run. Size and loading are asserted first because the pixel reads make no sense without
// them.
void expectSamplePixels(const std::string& szFile) {
    fipImage image;
    ASSERT_TRUE(image.load(szFile.c_str())) << szFile;
    ASSERT_EQ(image.getWidth(), 5u);
    ASSERT_EQ(image.getHeight(), 4u);
    EXPECT_EQ(pixel(image, 0, 0), (std::vector<int>{255, 0, 0})) << szFile;
    EXPECT_EQ(pixel(image, 4, 3), (std::vector<int>{0, 0, 255})) << szFile;
    EXPECT_EQ(pixel(image, 2, 1), (std::vector<int>{1, 2, 3})) << szFile;
    // No point of the sample lies at (3, 3), so this pixel must show the background.
    EXPECT_EQ(pixel(image, 3, 3), (std::vector<int>{50, 50, 50})) << szFile;
}

// GoogleTest builds a new fixture object for each test, so files left by one test are not seen by
// another.
class convertFromQelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both files come from the same object, so either input must lead to the same image. A
        // failed assertion here keeps the test body from running on half-made inputs.
        RootObjectPtr pSample = newSample();
        szXml = xmlOf(*pSample);
        writeFile(folder.file("sample.xml"), szXml);
        std::ostringstream compressed;
        ASSERT_TRUE(pSample->store(compressed));
        writeFile(folder.file("sample.qel"), compressed.str());
    }
    // File names in the arguments are relative to the scratch folder; the tests find the results
    // again through folder.file().
    RunResult run(const std::vector<std::string>& vecArguments) {
        return runProgram(folder, szProgram, vecArguments);
    }
    // The folder holds the inputs and these outputs only.
    void expectOutputs(std::vector<std::string> vecOutputs) {
        // Taken by value, so the two inputs from SetUp can be added to the caller's list. Sorting
        // then lets callers name their outputs in any order; capitals come before small letters,
        // so "sample.XML" stands before "sample.qel".
        vecOutputs.push_back("sample.qel");
        vecOutputs.push_back("sample.xml");
        std::sort(vecOutputs.begin(), vecOutputs.end());
        EXPECT_EQ(folder.entries(), vecOutputs);
    }

    ScratchFolder folder;
    // The stored text of the sample, kept so that tests can cut it, rename it or insert into it.
    std::string szXml;
};

TEST_F(convertFromQelTest, TooFewArgumentsPrintTheUsage) {
    // An input without an output name is as incomplete as no argument at all. The usage goes to
    // the standard output even though the exit code reports a failure.
    for (const std::vector<std::string>& vecArguments :
         {std::vector<std::string>{}, std::vector<std::string>{"sample.xml"}}) {
        const RunResult result = run(vecArguments);
        EXPECT_EQ(result.iExitCode, 1);
        EXPECT_EQ(result.szOut, szUsage);
        EXPECT_EQ(result.szErr, "");
    }
    expectOutputs({});
}

TEST_F(convertFromQelTest, RendersColouredPointsToAPng) {
    // Both passes name the same out.png, so the second run also meets an output file that already
    // exists.
    for (const char* szInput : {"sample.xml", "sample.qel"}) {
        const RunResult result = run({szInput, "out.png"});
        EXPECT_EQ(result.iExitCode, 0) << szInput;
        EXPECT_EQ(result.szErr, "") << szInput;
        EXPECT_EQ(result.szOut,
                  readLine(std::string(szInput) == "sample.xml" ? "Xml" : "compressed", szInput) +
                      " successfull. \n" + szConversionLines +
                      "Saving the converted multimedia object to the file \"out.png\" . \n")
            << szInput;
        expectSamplePixels(folder.file("out.png"));
    }
    expectOutputs({"out.png"});
}

TEST_F(convertFromQelTest, FormatsWithoutAlphaGetTheColours) {
    for (const char* szOutput : {"out.ppm", "out.bmp", "out.jpg"}) {
        const RunResult result = run({"sample.xml", szOutput});
        EXPECT_EQ(result.iExitCode, 0) << szOutput << result.szErr;
        // PPM and BMP keep colours exactly and can be compared pixel by pixel. JPEG is lossy, so
        // for it the test goes no further than loading the file.
        if (std::string(szOutput) != "out.jpg") expectSamplePixels(folder.file(szOutput));
    }
    fipImage jpeg;
    EXPECT_TRUE(jpeg.load(folder.file("out.jpg").c_str()));
    expectOutputs({"out.bmp", "out.jpg", "out.ppm"});
}

TEST_F(convertFromQelTest, TheTimeLimitArgument) {
    struct Case {
        std::string szArgument;
        std::string szLine;
    };
    // The reported limit is the number at the start of the argument: "12s" gives 12 and "abc",
    // having no digits, gives 0. A negative value is reported as 0, and one too large for 64 bits
    // stops at 2^63 - 1. None of these is an error; the image is still made.
    const std::vector<Case> cases = {
        {"7", "The specified maximal evalue time is: 7 s\n"},
        {"0", "The specified maximal evalue time is: 0 s\n"},
        {"abc", "The specified maximal evalue time is: 0 s\n"},
        {"-5", "The specified maximal evalue time is: 0 s\n"},
        {"12s", "The specified maximal evalue time is: 12 s\n"},
        {"99999999999999999999999",
         "The specified maximal evalue time is: 9223372036854775807 s\n"},
    };
    for (const Case& test : cases) {
        const RunResult result = run({"sample.xml", "out.png", test.szArgument});
        EXPECT_EQ(result.iExitCode, 0) << test.szArgument;
        // Searching backwards from position 0 can match at the very start only, so a result of 0
        // means "begins with". The limit has to be reported before the line about reading.
        EXPECT_EQ(result.szOut.rfind(test.szLine + readLine("Xml", "sample.xml"), 0), 0u)
            << test.szArgument << ": " << result.szOut;
    }
}

TEST_F(convertFromQelTest, UnreadableInputsEndWithoutImage) {
    // The inputs cover a text cut in half, whole XML under names that do not end in ".xml", and
    // cut compressed data. The ending is compared with its case: "sample.XML" holds good XML but
    // is read as compressed and fails.
    writeFile(folder.file("half.xml"), szXml.substr(0, szXml.size() / 2));
    writeFile(folder.file("sample.XML"), szXml);
    writeFile(folder.file("abc"), szXml);
    const std::string szCompressed = readFile(folder.file("sample.qel"));
    writeFile(folder.file("cut.qel"), szCompressed.substr(0, szCompressed.size() / 2));
    // A folder opens as a stream, but every read of it fails.
    std::filesystem::create_directory(folder.file("dir.xml"));
    std::filesystem::create_directory(folder.file("dir.qel"));
    struct Case {
        std::string szName;
        std::string szForm;
    };
    const std::vector<Case> cases = {
        {"half.xml", "Xml"},       {"sample.XML", "compressed"}, {"abc", "compressed"},
        {"cut.qel", "compressed"}, {"dir.xml", "Xml"},           {"dir.qel", "compressed"},
    };
    for (const Case& test : cases) {
        const RunResult result = run({test.szName, "out.png"});
        EXPECT_EQ(result.iExitCode, 1) << test.szName;
        EXPECT_EQ(result.szOut, "") << test.szName;
        // The expected text ends in the minus sign: the status must be negative, but its exact
        // number is left open.
        EXPECT_EQ(result.szErr.rfind("Error: " + readLine(test.szForm, test.szName) +
                                         " not successfull. (return status=-",
                                     0),
                  0u)
            << test.szName << ": " << result.szErr;
    }
    // A file that does not exist is reported by a message of its own, without the line about
    // reading.
    const RunResult result = run({"missing.xml", "out.png"});
    EXPECT_EQ(result.iExitCode, 1);
    EXPECT_EQ(result.szErr, "Error: Can't open file.\n");
    // The listing has no out.png, which proves for all runs above that a failed read creates no
    // output.
    expectOutputs({"abc", "cut.qel", "dir.qel", "dir.xml", "half.xml", "sample.XML"});
}

TEST_F(convertFromQelTest, AWarningWhileReadingIsReportedAndTheImageMade) {
    std::string szWarning = szXml;
    // The insertion needs "<root" to be in the text; without it find() returns npos and insert()
    // throws. The positive status 2 marks a warning, after which this program goes on.
    szWarning.insert(szWarning.find("<root"), "<unknownElement/>\n");
    writeFile(folder.file("warning.xml"), szWarning);
    const RunResult result = run({"warning.xml", "out.png"});
    EXPECT_EQ(result.iExitCode, 0);
    EXPECT_EQ(result.szErr, "Warning: " + readLine("Xml", "warning.xml") +
                                " not successfull. (return status=2)\n");
    expectSamplePixels(folder.file("out.png"));
}

TEST_F(convertFromQelTest, ObjectsThatGiveNoImage) {
    // Three dimensions cannot be laid out as an image, so this object fails before its size
    // matters.
    RootObjectPtr pCube(new qel::cRoot(newPoint({1, 1, 1})));
    declare(*pCube, qel::cTypeDimension(3), vectorOf({bits(4), bits(4), bits(4)}));
    declareRgb(*pCube);
    writeFile(folder.file("cube.xml"), xmlOf(*pCube));
    // A maximum of 2^15 = 32768 gives 32769 values a side, or 1073807361 pixels, well above the
    // limit of 268435456.
    RootObjectPtr pHuge = newPicture(newPoint({1, 1}), 1u << 15, 1u << 15);
    writeFile(folder.file("huge.xml"), xmlOf(*pHuge));
    // An existing output shows whether a failed conversion touches the file; its content must
    // survive both runs.
    writeFile(folder.file("out.png"), "old content");
    struct Case {
        std::string szName;
        std::string szError;
    };
    const std::vector<Case> cases = {
        {"cube.xml", "Error: No 2 dimensional Qel object.\n"},
        {"huge.xml",
         "Error: The image of width=32769 and height=32769 is larger than the limit of "
         "268435456 pixels.\n"},
    };
    for (const Case& test : cases) {
        const RunResult result = run({test.szName, "out.png"});
        EXPECT_EQ(result.iExitCode, 3) << test.szName;
        EXPECT_NE(result.szOut.find("The output status is: -1\n"), std::string::npos)
            << test.szName;
        // The specific reason comes first and the general line second, both on the error stream,
        // while the status line goes to the standard output.
        EXPECT_EQ(result.szErr,
                  test.szError + "Error: Could not convert the data into a multimedia object.\n")
            << test.szName;
        EXPECT_EQ(readFile(folder.file("out.png")), "old content") << test.szName;
    }
    expectOutputs({"cube.xml", "huge.xml", "out.png"});
}

TEST_F(convertFromQelTest, ImagesThatCannotBeSavedLeaveNoFile) {
    std::filesystem::create_directory(folder.file("folder"));
    // Four reasons for a failed save: an ending that names no known format, no ending, a folder
    // that does not exist, and a name already taken by a folder.
    for (const char* szOutput : {"out.unknownending", "out", "missing/out.png", "folder"}) {
        const RunResult result = run({"sample.xml", szOutput});
        EXPECT_EQ(result.iExitCode, 4) << szOutput;
        EXPECT_EQ(result.szErr,
                  std::string("Error: Couldn't save to the file \"") + szOutput + "\" .\n");
        EXPECT_NE(result.szOut.find(std::string("Saving the converted multimedia object to the "
                                                "file \"") +
                                    szOutput + "\" . \n"),
                  std::string::npos);
    }
    // The listing does not look inside "folder", so the next check makes sure that nothing was
    // written there.
    expectOutputs({"folder"});
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("folder")));
}

}  // namespace
