// The point-list program, run as built: the list of evaluated points in
// evaluation order, to a file or the standard output, and its failures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/objectTestSupport.h"
#include "tests/tools/toolsTestSupport.h"

namespace {

using namespace qelTest;

// Runs the built point-list converter in a scratch folder and compares its list with one put
// together from the same vectors. The fixture stores a small picture in both Qel forms;
// expectedList is the matching result and has to follow any change to newSample. The remaining
// tests make single stages fail, and the exit code names the stage: 1 for usage or reading, 2 for
// evaluation, 4 for storing. After such a failure they also check that no new output file appears
// or that an old one is kept.
const std::string szProgram = QEL_CONVERT_QEL_TO_QEL_POINT_LIST;

// Compared character by character, including the blank before each tab, so it must change together
// with the program's text.
const std::string szUsage =
    "No input file with the original multimedia data given.\n"
    "\n"
    "This program is for converting Qel multimedia objects to a list of\n"
    "Qel points with ther properties.\n"
    "\n"
    " call: convertQelToQelPointList FILE_MULTIMEDIADATA [FILE_OUTPUT]\n"
    "\n"
    " parameters:\n"
    " \tPATH_MULTIMEDIADATA\n"
    " \t\tThe path to the to load Qel multimedia data.\n"
    " \tFILE_OUTPUT\n"
    " \t\tThe name of the file where the Qel multimedia data would be\n"
    " \t\tstored to. If no parameter FILE_OUTPUT is given\n"
    " \t\tthe Qel object data will be written to the standard output.\n"
    "\n"
    " examples:\n"
    " \t> convertQelToQelPointList inputQel.qel outputQel.xml\n"
    " \t> convertQelToQelPointList inputQel.xml\n"
    "\n";

// Ends before the result of the read, so the same start serves for successful and failed reads.
std::string readLine(const std::string& szForm, const std::string& szName) {
    return "Restoring Qel object in the " + szForm + " format from the file \"" + szName + "\"";
}

// Uses the library's own XML writer, so the expected list follows its number format and layout.
// What the tests check is therefore which vectors are listed and in what order.
std::string vectorXml(const qel::cQelVector& vector) {
    std::ostringstream stream;
    vector.storeXml(stream);
    return stream.str();
}

// A red point, a point without properties, the red point again and a
// green background, under a list; and the list the program must write.
RootObjectPtr newSample() {
    // The repeated red point shows that duplicates are not merged, and the point at (3, 4) shows
    // that a point is listed even without a property. The empty position makes the last one the
    // background.
    return newPicture(newList({newColoredPoint({1, 2}, 255, 0, 0), newPoint({3, 4}),
                               newColoredPoint({1, 2}, 255, 0, 0), newColoredPoint({}, 0, 255, 0)}),
                      9, 9);
}

// Each point is its position followed by its properties: (1, 2) with red, (3, 4) with nothing
// after it, (1, 2) with red again, then the empty position with green.
std::string expectedList() {
    const std::string szRed = vectorXml(propertyOf(uiKindColor, {255, 0, 0}));
    return "<data>\n" + vectorXml(positionOf({1, 2})) + szRed + vectorXml(positionOf({3, 4})) +
           vectorXml(positionOf({1, 2})) + szRed + vectorXml(positionOf({})) +
           vectorXml(propertyOf(uiKindColor, {0, 255, 0})) + "</data>\n";
}

class convertQelToQelPointListTest : public ::testing::Test {
protected:
    // Both inputs are stored from one object, so one expected list serves for both. If storing
    // fails, the assertion stops the test before its body.
    void SetUp() override {
        RootObjectPtr pSample = newSample();
        writeFile(folder.file("sample.xml"), xmlOf(*pSample));
        std::ostringstream compressed;
        ASSERT_TRUE(pSample->store(compressed));
        writeFile(folder.file("sample.qel"), compressed.str());
    }
    // szStdout names a target for the program's standard output, and the default leaves it
    // captured in the result. szSetUp is shell text placed before the program, such as a limit on
    // its memory.
    RunResult run(const std::vector<std::string>& vecArguments, const std::string& szStdout = "",
                  const std::string& szSetUp = "") {
        return runProgram(folder, szProgram, vecArguments, szStdout, szSetUp);
    }

    ScratchFolder folder;
};

TEST_F(convertQelToQelPointListTest, WithoutArgumentsPrintsTheUsage) {
    // The output name is optional here, so the usage appears only when the input is missing too.
    const RunResult result = run({});
    EXPECT_EQ(result.iExitCode, 1);
    EXPECT_EQ(result.szOut, szUsage);
    EXPECT_EQ(result.szErr, "");
}

TEST_F(convertQelToQelPointListTest, ListsEveryPointInEvaluationOrder) {
    // The second pass writes to the same points.xml, so it also covers replacing an existing list.
    for (const char* szInput : {"sample.xml", "sample.qel"}) {
        const RunResult result = run({szInput, "points.xml"});
        EXPECT_EQ(result.iExitCode, 0) << szInput;
        EXPECT_EQ(result.szErr, "") << szInput;
        EXPECT_EQ(result.szOut,
                  readLine(std::string(szInput) == "sample.xml" ? "Xml" : "compressed", szInput) +
                      " successfull. \n"
                      "Storing Qel object in the Xml format to the file points.xml . \n")
            << szInput;
        EXPECT_EQ(readFile(folder.file("points.xml")), expectedList()) << szInput;
    }
}

TEST_F(convertQelToQelPointListTest, WithoutOutputNameTheListFollowsOnTheStandardOutput) {
    const RunResult result = run({"sample.xml"});
    EXPECT_EQ(result.iExitCode, 0);
    EXPECT_EQ(result.szErr, "");
    // Progress lines and list share one stream: the list begins after the two lines, and its order
    // after them is part of the check.
    EXPECT_EQ(result.szOut, readLine("Xml", "sample.xml") +
                                " successfull. \n"
                                "Storing Qel object in the Xml format to the standard output . \n" +
                                expectedList());
}

TEST_F(convertQelToQelPointListTest, UnreadableInputsAreReported) {
    writeFile(folder.file("text.xml"), "no xml at all");
    writeFile(folder.file("garbage.qel"), "qel and then nothing sensible");
    std::string szWarning = readFile(folder.file("sample.xml"));
    // Needs "<root" in the stored text, since insert() throws when find() returned npos.
    szWarning.insert(szWarning.find("<root"), "<unknownElement/>\n");
    writeFile(folder.file("warning.xml"), szWarning);
    // A folder opens as a stream, but every read of it fails.
    std::filesystem::create_directory(folder.file("dir.xml"));
    std::filesystem::create_directory(folder.file("dir.qel"));
    struct Case {
        std::string szName;
        std::string szForm;
        bool bWarning;
    };
    // missing.xml and sample.XML are never created. The second also shows that the ending is
    // compared with its case, because its message speaks of the compressed form.
    const std::vector<Case> cases = {
        {"missing.xml", "Xml", false},        {"text.xml", "Xml", false},
        {"garbage.qel", "compressed", false}, {"sample.XML", "compressed", false},
        {"warning.xml", "Xml", true},         {"dir.xml", "Xml", false},
        {"dir.qel", "compressed", false},
    };
    for (const Case& test : cases) {
        const RunResult result = run({test.szName, "points.xml"});
        EXPECT_EQ(result.iExitCode, 1) << test.szName;
        EXPECT_EQ(result.szOut, "") << test.szName;
        // The expected start stops before the number, so it fits both the negative status of an
        // error and the 2 of a warning. The number itself is checked below.
        EXPECT_EQ(result.szErr.rfind(
                      readLine(test.szForm, test.szName) + " not successfull. (return status=", 0),
                  0u)
            << test.szName << ": " << result.szErr;
        if (test.bWarning) {
            // A warning ends this program just as an error does: exit code 1 and no list.
            EXPECT_EQ(statusInLine(result.szErr), 2) << test.szName;
        } else {
            EXPECT_LT(statusInLine(result.szErr), 0) << test.szName;
        }
        EXPECT_FALSE(fileExists(folder.file("points.xml"))) << test.szName;
    }
}

TEST_F(convertQelToQelPointListTest, OutputsThatCannotBeWrittenAreReported) {
    RunResult result = run({"sample.xml", "missing/points.xml"});
    EXPECT_EQ(result.iExitCode, 4);
    EXPECT_EQ(result.szErr,
              "Error: Storing the point list in the Xml format to the file missing/points.xml "
              "failed.\n");
    // The exact listing would also show a partly written or temporary file left in the folder.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"sample.qel", "sample.xml"}));

    // Under szSmallFiles the list cannot be stored. The old content must still be there
    // afterwards, so the program may not empty the file before the new list is complete.
    writeFile(folder.file("points.xml"), "old content");
    result = run({"sample.xml", "points.xml"}, "", szSmallFiles);
    EXPECT_EQ(result.iExitCode, 4);
    EXPECT_EQ(readFile(folder.file("points.xml")), "old content");
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"points.xml", "sample.qel", "sample.xml"}));

    // On Linux each write to /dev/full fails as if the disk were full. Buffered output may notice
    // this only when it is flushed, so the program has to check the stream after that.
    result = run({"sample.xml"}, "/dev/full");
    EXPECT_EQ(result.iExitCode, 4);
    EXPECT_EQ(result.szErr,
              "Error: Storing the point list in the Xml format to the standard output failed.\n");
}

// A run that would take all memory ends at 2 GB instead. The sanitizer
// reserves more address space than a limit of it would allow, so its own
// bound of the memory in use serves there.
#if defined(__SANITIZE_ADDRESS__)
const std::string szMemoryBound =
    "export ASAN_OPTIONS=\"${ASAN_OPTIONS}:hard_rss_limit_mb=2048\"; ";
#else
// The shell counts this limit in units of 1024 bytes: 2097152 x 1024 = 2^31. The closing semicolon
// lets the program start in the same shell, under the limit.
const std::string szMemoryBound = "ulimit -v 2097152; ";
#endif

TEST_F(convertQelToQelPointListTest, AListTooLargeToHoldIsAFailedEvaluation) {
    // A red point for each of 2^31 values of an area: the list stops at
    // its bound instead of growing until the memory runs out. The fuzz
    // input begins with the byte that picks the XML form.
    const std::string szInput =
        readFile(std::string(QEL_TEST_DATA_DIR) +
                 "/fuzz/objectReaders/fault-point-list-area-of-2pow31-values");
    // Guards the next step, as substr(1) throws on an empty string.
    ASSERT_FALSE(szInput.empty());
    writeFile(folder.file("area.xml"), szInput.substr(1));
    const RunResult result = run({"area.xml", "points.xml"}, "", szMemoryBound);
    // Reading succeeds and its line is printed, but evaluation fails before anything is stored, so
    // neither a storing line nor a file may appear. A run ended by the memory bound would not give
    // this exit code and message.
    EXPECT_EQ(result.iExitCode, 2);
    EXPECT_EQ(result.szOut, readLine("Xml", "area.xml") + " successfull. \n");
    EXPECT_EQ(result.szErr, "Error: Loaded object could not be evalued.\n");
    EXPECT_FALSE(fileExists(folder.file("points.xml")));
}

}  // namespace
