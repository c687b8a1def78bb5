// The image-to-object program, run as built: its options and their echoes,
// the help, the missing-input text, and the exit codes of its failures.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/converter/imageTestSupport.h"
#include "tests/tools/toolsTestSupport.h"
#include "tools/fipImage.h"

namespace {

using namespace qelTest;

// Starts the program named by the build macro as a child process and checks it from outside,
// through its exit code, its two output streams and the files it leaves. The fixture supplies a
// scratch folder, a starter and a small picture; the tests pass arguments, compare the captured
// text with literal strings and, where an object was written, load the image re-exported from it
// and compare pixels. The expected codes are 0 for success, 1 without an input, 2 for an input
// that does not load, 4 for an object that cannot be written and 5 for a failed re-export.
const std::string szProgram = QEL_CONVERT_TO_QEL;

// Compared in full, down to tabs and line ends, so a change of wording in the program has to be
// made here too. The option cases append it to their own echoes.
const std::string szMissingInput =
    "No inputfile with the originalmultimedia data given.\n"
    "\n"
    "This program is for converting multimedia objects in non Qel\n"
    "multimedia formats into Qel objects.\n"
    "\n"
    " call: convertToQel [PARAMETER] FILE_MULTIMEDIADATA [FILE_OUTPUT]\n"
    "\n"
    " parameters:\n"
    " \tPARAMETER\n"
    " \t\tThe parameter to convert the multimedia data.\n"
    " \t\tRun \">convertToQel -help\" for more info\n"
    " \tPATH_MULTIMEDIADATA\n"
    " \t\tThe path to the to load non Qel multimedia data.\n"
    " \tFILE_OUTPUT\n"
    " \t\tThe name of the file where the Qel multimedia data would be\n"
    " \t\tstored to. If the file ending is \".xml\" the data will be written\n"
    " \t\tin the Qel Xml format. If no parameter FILE_OUTPUT is given\n"
    " \t\tthe Qel object will be stored in the Qel Xml format to the\n"
    " \t\tstandard output.\n";

// GoogleTest builds a new fixture for each test, so tests share no files, while several runs
// within one test see what the earlier ones left.
class convertToQelTest : public ::testing::Test {
protected:
    // Relative names given to the program end up here: an argument out.qel is looked for
    // afterwards as folder.file("out.qel").
    ScratchFolder folder;

    RunResult run(const std::vector<std::string>& vecArguments) {
        return runProgram(folder, szProgram, vecArguments);
    }
    // A picture of two large areas and some scattered pixels, saved as PNG.
    std::string savePicture(const std::string& szName = "in.png") {
        // Three colours only. Yellow falls where 5x + 3y is divisible by 17, as at (1,4), and the
        // blue and red areas meet at a border that steps between y = 6 and y = 9 with x modulo 4:
        // at x = 3, y = 8 is blue and y = 9 is red.
        ImagePtr pImage = colorImage(24, 18, 24, [](auto x, auto y) {
            if ((x * 5 + y * 3) % 17 == 0) return rgb(250, 250, 0);
            return y < 6 + x % 4 ? rgb(0, 0, 200) : rgb(200, 0, 0);
        });
        const std::string szPath = folder.file(szName);
        // PNG keeps the pixels exactly, which the later comparisons rely on. The check is an
        // EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(pImage->save(szPath.c_str()));
        return szPath;
    }
    // Whether the two image files hold the same pixels.
    void expectSameImageFiles(const std::string& szFirst, const std::string& szSecond) {
        fipImage first;
        fipImage second;
        // A failed ASSERT leaves only this helper, not the test that called it; it keeps the
        // comparisons below from running on an image that did not load.
        ASSERT_TRUE(first.load(szFirst.c_str())) << szFirst;
        ASSERT_TRUE(second.load(szSecond.c_str())) << szSecond;
        EXPECT_EQ(second.getWidth(), first.getWidth());
        EXPECT_EQ(second.getHeight(), first.getHeight());
        EXPECT_EQ(rgbPixelsOf(second), rgbPixelsOf(first));
    }
};

TEST_F(convertToQelTest, WithoutArgumentsThePrograms) {
    const RunResult result = run({});
    EXPECT_EQ(result.iExitCode, 1);
    // The usage text belongs on the standard output even though the exit code reports a failure.
    EXPECT_EQ(result.szOut, szMissingInput);
    EXPECT_EQ(result.szErr, "");
}

TEST_F(convertToQelTest, TheHelpIsTheOnlyArgumentBeginningWithMinusH) {
    // Anything after the h is ignored as long as the argument stands alone; with further arguments
    // -h is an unknown parameter, as a later test shows.
    for (const std::string szArgument : {"-h", "-hello"}) {
        const RunResult result = run({szArgument});
        EXPECT_EQ(result.iExitCode, 0) << szArgument;
        const std::string szStart = "Printing parameter details.\n\nThis program is for converting";
        // Comparing just the first szStart.size() characters makes this a prefix check, and an
        // output shorter than the prefix fails too.
        EXPECT_EQ(result.szOut.compare(0, szStart.size(), szStart), 0) << result.szOut;
        // The 2 are the line ends after the opening "Printing parameter details.", the 105 those
        // of the help text itself, so adding or removing a help line changes this number.
        EXPECT_EQ(std::count(result.szOut.begin(), result.szOut.end(), '\n'), 2 + 105);
        EXPECT_NE(result.szOut.find("\n\t\t\t\t\t-max_area_diff=VALUE\n"), std::string::npos);
        EXPECT_NE(result.szOut.find("\n\t> convertToQel -mode=r -rl -max_area_diff=4 -min_points=3 "
                                    "-max_diff=64 -rfd -rpawp input.jpg outputQel.qel\n\n"),
                  std::string::npos);
    }
}

// Each option alone: what it echoes on the standard output or complains of
// on the standard error, before the missing-input text.
TEST_F(convertToQelTest, OptionsEchoWhatTheyStore) {
    struct Case {
        std::string szArgument;
        std::string szOut;
        std::string szErr;
    };
    // The values pin down the parsing. Many options are matched by their beginning, so -cpx and
    // -rlfoo pass, yet -bg=No fails on its capital letter. Numbers are read up to the first unfit
    // character: 64x gives 64 and abc gives 0. -max_area_diff=-1 wraps to 4294967295, the largest
    // unsigned 32-bit value, while -max_error is cut to a whole number and held at the int
    // maximum, printed with six digits as 2.14748e+09. -minFreeMemPc is held between 0 and 100.
    const std::vector<Case> vecCases = {
        {"-mode=s", "Converting in simple mode.\n", ""},
        {"-mode=compress", "Converting in compressed mode.\n", ""},
        {"-mode=cheap", "Converting in compressed mode.\n", ""},
        {"-mode=r", "Converting in reduced mode.\n", ""},
        {"-mode=", "", "unknown mode: -mode=\n"},
        {"-bg=yes", "Evaluing background.\n", ""},
        {"-bg=n", "Don't evaluating background.\n", ""},
        {"-bg=No", "", "Unknown background mode: -bg=No\n"},
        {"-cpx", "Wrong points will be corrected.\n", ""},
        {"-correct-points", "Wrong points will be corrected.\n", ""},
        {"-rlfoo", "The number of lists in the Qel object will be reduced.\n", ""},
        {"-addNeighborsXYZ", "Add to the areas their neighbors and remove not needed areas.\n", ""},
        {"-not_correct_missing_points",
         "Don't correct points, which are missing in the created area Qel objects.\n", ""},
        {"-rfd", "Reduce the bits to store the function (values).\n", ""},
        {"-rpawp",
         "Replace areas, which need more bits to store than their points, with their points.\n",
         ""},
        {"-max_area_diff=-1", "The maximal difference of color values in an areas is: 4294967295\n",
         ""},
        {"-min_points=3", "The minimum number of points for an area is: 3\n", ""},
        {"-max_diff=64x", "The maximal difference of color values for not areas points: 64\n", ""},
        {"-min_pfa=7",
         "The minimal number of points an area should have, to create an area object for it: 7\n",
         ""},
        {"-min_point_for_neighbor_area=12",
         "The minimal number of points an neighbor area should have: 12\n", ""},
        {"-min_pfna=12", "The minimal number of points an neighbor area should have: 12\n", ""},
        {"-max_error=2.7", "The maximal error for the area border polynomials to find: 2\n", ""},
        {"-max_error=-1", "The maximal error for the area border polynomials to find: -1\n", ""},
        {"-max_error=99999999999",
         "The maximal error for the area border polynomials to find: 2.14748e+09\n", ""},
        {"-minColDist=abc",
         "The minimal color distance, to which reduce the original picture data: 0\n", ""},
        {"-expColDistFactor=1.5",
         "The factor for reducing the color exponentially in the original picture data: 1.5\n", ""},
        {"-minFreeMemPc=150", "The minimum per cent of free memory from all memory: 100\n", ""},
        {"-minFreeMemPc=-3", "The minimum per cent of free memory from all memory: 0\n", ""},
        {"-sQelTo=png",
         "The ending of the (normal) image file to store the converted Qel object to: png\n", ""},
        {"-storeConvertedQelObjectTo=",
         "The ending of the (normal) image file to store the converted Qel object to: \n", ""},
        {"-unknown", "", "Unknown parameter: -unknown\n"},
    };
    for (const Case& testCase : vecCases) {
        const RunResult result = run({testCase.szArgument});
        // No case names an input, so even a valid option ends with code 1, and an unknown one does
        // not stop the program before the usage text.
        EXPECT_EQ(result.iExitCode, 1) << testCase.szArgument;
        EXPECT_EQ(result.szOut, testCase.szOut + szMissingInput) << testCase.szArgument;
        EXPECT_EQ(result.szErr, testCase.szErr) << testCase.szArgument;
    }
}

TEST_F(convertToQelTest, PlainArgumentsNameInputAndOutputThenAreUnknown) {
    // The first plain argument is the input and the second the output; a third has no role left.
    // With other arguments beside it, -h is no longer the help.
    const RunResult result = run({"-h", "missing.png", "out.qel", "third"});
    EXPECT_EQ(result.iExitCode, 2);
    EXPECT_EQ(result.szOut,
              "Name of picture file to convert: missing.png\n"
              "Name of converted output Qel picture file: out.qel\n");
    // Complaints about arguments come in argument order and do not end the run; the code 2 comes
    // from the loading that follows.
    EXPECT_EQ(result.szErr,
              "Unknown parameter: -h\n"
              "Unknown parameter: third\n"
              "The image from file missing.png couldn't be loaded.\n");
    EXPECT_FALSE(fileExists(folder.file("out.qel")));
}

TEST_F(convertToQelTest, EveryModeWritesTheObjectAndReExportsIt) {
    const std::string szInput = savePicture();
    for (const std::string szMode : {"-mode=s", "-mode=c", "-mode=r"}) {
        // -cp asks for wrong points to be corrected, and the pixels must then match exactly in
        // every mode, the reduced one included. Each run writes to the same names, replacing the
        // files of the mode before.
        const RunResult result = run({szMode, "-cp", "-sQelTo=png", szInput, "out.qel"});
        EXPECT_EQ(result.iExitCode, 0) << szMode << result.szErr;
        EXPECT_EQ(result.szErr, "") << szMode;
        EXPECT_NE(result.szOut.find("Storing Qel object in the compressedformat to the file "
                                    "out.qel . \n"),
                  std::string::npos);
        EXPECT_NE(result.szOut.find("Saving the converted multimedia object of the created Qel "
                                    "object to the file \"out.qel.png\" . \n"),
                  std::string::npos);
        // The re-exported image is named after the object file, with a dot and the ending
        // appended: out.qel and png give out.qel.png.
        expectSameImageFiles(szInput, folder.file("out.qel.png"));
    }
}

TEST_F(convertToQelTest, TheOutputNameChoosesTheForm) {
    const std::string szInput = savePicture();
    ASSERT_EQ(run({"-mode=s", szInput, "a.xml"}).iExitCode, 0);
    EXPECT_EQ(readFile(folder.file("a.xml")).compare(0, 5, "<?xml"), 0);
    // The ending is compared with its case, so .XML does not count as .xml, and ab is a name
    // shorter than the ending itself. Both get the compressed form, which begins with qel.
    for (const std::string szName : {"a.XML", "ab"}) {
        const RunResult result = run({"-mode=s", szInput, szName});
        ASSERT_EQ(result.iExitCode, 0) << szName;
        EXPECT_EQ(readFile(folder.file(szName)).compare(0, 3, "qel"), 0) << szName;
    }
    // Without an output name the XML follows the echo lines.
    const RunResult result = run({"-mode=s", "-rl", szInput});
    ASSERT_EQ(result.iExitCode, 0);
    // Ends in the first characters of the XML, so the check also proves that nothing stands
    // between the last echo and the object. The reduction line comes after the input name because
    // it reports work done and not an option read.
    const std::string szEchoes =
        "Converting in simple mode.\n"
        "The number of lists in the Qel object will be reduced.\n"
        "Name of picture file to convert: " +
        szInput +
        "\n"
        "Reducing number of lists in the Qel object.\n<?xml";
    EXPECT_EQ(result.szOut.compare(0, szEchoes.size(), szEchoes), 0) << result.szOut;
    EXPECT_EQ(result.szErr, "");
}

TEST_F(convertToQelTest, TheColourReductionRunsBeforeTheConversion) {
    const std::string szInput = savePicture();
    // Summed over the channels, blue and red differ by 400, red and yellow by 300, but blue and
    // yellow by 700, so only that last pair lies beyond 600.
    const RunResult result = run({"-mode=s", "-minColDist=600", "-sQelTo=png", szInput, "out.qel"});
    ASSERT_EQ(result.iExitCode, 0) << result.szErr;
    fipImage back;
    ASSERT_TRUE(back.load(folder.file("out.qel.png").c_str()));
    const std::vector<std::string> vecPixels = rgbPixelsOf(back);
    // Blue lies within the distance of red, which may represent it; red's
    // own representative, yellow, lies too far from blue, so red stands
    // for itself and yellow stays.
    const std::set<std::string> setColours(vecPixels.begin(), vecPixels.end());
    // Comparing the whole set shows both that blue is gone and that no mixed colour has appeared.
    EXPECT_EQ(setColours, (std::set<std::string>{"200,0,0", "250,250,0"}));
}

TEST_F(convertToQelTest, FailuresEndWithTheirCodeAndLeaveNoFile) {
    const std::string szInput = savePicture();
    // The object file cannot be written.
    RunResult result = run({"-mode=s", szInput, "missing/out.qel"});
    // The folder named missing does not exist in the scratch folder, so the object file cannot be
    // created, in either stored form.
    EXPECT_EQ(result.iExitCode, 4);
    EXPECT_EQ(result.szErr,
              "Error: Storing the data of the converted Qel object in the compressed Qel format "
              "to the file missing/out.qel failed.\n");
    result = run({"-mode=s", szInput, "missing/out.xml"});
    EXPECT_EQ(result.iExitCode, 4);
    // An empty ending names no image format.
    result = run({"-mode=s", "-sQelTo=", szInput, "out.qel"});
    EXPECT_EQ(result.iExitCode, 5);
    EXPECT_EQ(result.szErr, "Error: Couldn't save to the file \"out.qel.\" .\n");
    // The object is written before the re-export, so it stays when only the image fails.
    EXPECT_TRUE(fileExists(folder.file("out.qel")));
    EXPECT_FALSE(fileExists(folder.file("out.qel.")));
    // A re-export needs an output name to name its image after.
    result = run({"-mode=s", "-sQelTo=png", szInput});
    EXPECT_EQ(result.iExitCode, 5);
    EXPECT_NE(result.szErr.find("needs an output file name"), std::string::npos);
    // An input that is no image.
    writeFile(folder.file("text.png"), "no image");
    result = run({"text.png", "out2.qel"});
    EXPECT_EQ(result.iExitCode, 2);
    EXPECT_EQ(result.szErr, "The image from file text.png couldn't be loaded.\n");
    EXPECT_FALSE(fileExists(folder.file("out2.qel")));
    // All runs of this test used the same folder, so one look at the end covers them all for
    // leftover files with .partial- in their names.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos);
    }
}

}  // namespace
