// The format conversion program, run as built: conversions between the
// two stored forms and to the standard output, the form chosen by the
// output name, unreadable inputs, and outputs that cannot be written,
// which leave no file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/objectTestSupport.h"
#include "tests/tools/toolsTestSupport.h"

namespace {

using namespace qelTest;

// Runs the built format converter in a scratch folder and compares what it writes with the text of
// a known object. The fixture stores the sample as XML only; compressed files are made by the
// program itself within the tests that need them. One group of tests checks the conversions and
// the choice of form, and the others make reading (exit code 1) or writing (exit code 4) fail.
// Most of the writing tests end by listing the folder, since a failed run must leave neither a new
// file nor a remnant.
const std::string szProgram = QEL_CONVERT_QEL_TO_QEL;

// The whole text is compared, so any change of wording or spacing in the program has to be made
// here too.
const std::string szUsage =
    "No input file with the original multimedia data given.\n"
    "\n"
    "This program is for converting Qel multimedia objects in one format\n"
    "into a Qel object in another format.\n"
    "\n"
    " call: convertQelToQel FILE_MULTIMEDIADATA [FILE_OUTPUT]\n"
    "\n"
    " parameters:\n"
    " \tPATH_MULTIMEDIADATA\n"
    " \t\tThe path to the to load Qel multimedia data.\n"
    " \tFILE_OUTPUT\n"
    " \t\tThe name of the file where the Qel multimedia data would be\n"
    " \t\tstored to. If the file ending is \".xml\" the data will be written\n"
    " \t\tin the Qel Xml format. If no parameter FILE_OUTPUT is given\n"
    " \t\tthe Qel object will be stored in the Qel Xml format to the\n"
    " \t\tstandard output.\n"
    "\n"
    " examples:\n"
    " \t> convertQelToQel inputQel.xml outputQel.qel\n"
    " \t> convertQelToQel inputQel.qel outputQel.xml\n"
    "\n";

// Leaves the result of the read open, so that tests can append the wording for success, error or
// warning.
std::string readLine(const std::string& szForm, const std::string& szName) {
    return "Restoring Qel object in the " + szForm + " format from the file \"" + szName + "\"";
}

// A picture of a few coloured points and a background, or of many points.
RootObjectPtr newSample(unsigned int uiPoints = 3) {
    // The points fill a 10 x 10 grid row by row: i = 37 lies at (7, 3) with the colour (37, 3,
    // 225), as 7 * 37 = 259 and 13 * 37 = 481 wrap at 256. From i = 100 on the positions repeat,
    // so more points enlarge the stored object but not its area.
    std::list<qel::cQelElement*> liElements;
    for (unsigned int i = 0; i < uiPoints; ++i) {
        liElements.push_back(newColoredPoint({double(i % 10), double(i / 10 % 10)}, i % 256,
                                             (7 * i) % 256, (13 * i) % 256));
    }
    // The empty position makes this the background; it comes after the points.
    liElements.push_back(newColoredPoint({}, 10, 20, 30));
    return newPicture(newList(liElements), 9, 9);
}

class convertQelToQelTest : public ::testing::Test {
protected:
    // szXml is both the content of the input file and the text expected back from conversions to
    // XML.
    void SetUp() override {
        szXml = xmlOf(*newSample());
        writeFile(folder.file("sample.xml"), szXml);
    }
    // szStdout redirects the program's standard output, for instance to /dev/full. szSetUp is
    // shell text that goes directly before the program, so a command prefix in it must end in a
    // blank.
    RunResult run(const std::vector<std::string>& vecArguments, const std::string& szStdout = "",
                  const std::string& szSetUp = "") {
        return runProgram(folder, szProgram, vecArguments, szStdout, szSetUp);
    }

    ScratchFolder folder;
    std::string szXml;
};

TEST_F(convertQelToQelTest, WithoutArgumentsPrintsTheUsage) {
    const RunResult result = run({});
    EXPECT_EQ(result.iExitCode, 1);
    EXPECT_EQ(result.szOut, szUsage);
    EXPECT_EQ(result.szErr, "");
}

TEST_F(convertQelToQelTest, XmlToCompressedAndBackGivesTheSameText) {
    RunResult result = run({"sample.xml", "sample.qel"});
    EXPECT_EQ(result.iExitCode, 0);
    EXPECT_EQ(result.szErr, "");
    EXPECT_EQ(result.szOut, readLine("Xml", "sample.xml") +
                                " successfull. \n"
                                "Storing Qel object in the compressedformat to the file "
                                "sample.qel . \n");
    // Stored compressed data begins with these three letters; checking them shows that the file is
    // not simply XML under another name.
    EXPECT_EQ(readFile(folder.file("sample.qel")).substr(0, 3), "qel");

    result = run({"sample.qel", "back.xml"});
    EXPECT_EQ(result.iExitCode, 0);
    EXPECT_EQ(result.szErr, "");
    EXPECT_EQ(result.szOut, readLine("compressed", "sample.qel") +
                                " successfull. \n"
                                "Storing Qel object in the Xml format to the file back.xml . \n");
    // The text must match exactly, so nothing of the object, not even its layout in XML, may
    // change on the way through the compressed form.
    EXPECT_EQ(readFile(folder.file("back.xml")), szXml);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"back.xml", "sample.qel", "sample.xml"}));
}

TEST_F(convertQelToQelTest, WithoutOutputNameWritesXmlToTheStandardOutput) {
    const RunResult result = run({"sample.xml"});
    EXPECT_EQ(result.iExitCode, 0);
    EXPECT_EQ(result.szErr, "");
    // Without an output name no line about storing is printed; the XML follows directly after the
    // line about reading.
    EXPECT_EQ(result.szOut, readLine("Xml", "sample.xml") + " successfull. \n" + szXml);
}

TEST_F(convertQelToQelTest, TheOutputNameChoosesTheForm) {
    // Both forms need a reference. The XML one is the fixture's text, and the compressed one is
    // made here by a run that must succeed for the comparisons to mean anything.
    ASSERT_EQ(run({"sample.xml", "reference.qel"}).iExitCode, 0);
    const std::string szCompressed = readFile(folder.file("reference.qel"));
    struct Case {
        std::string szName;
        bool bXml;
    };
    // Only names ending in ".xml", in small letters, give XML. "copy.XML" and "xml" without the
    // dot are written compressed, while ".xml" alone is enough of a name.
    const std::vector<Case> cases = {
        {"copy.xml", true}, {"copy.XML", false}, {"abc", false}, {"xml", false}, {".xml", true},
    };
    for (const Case& test : cases) {
        const RunResult result = run({"sample.xml", test.szName});
        EXPECT_EQ(result.iExitCode, 0) << test.szName;
        EXPECT_EQ(readFile(folder.file(test.szName)), test.bXml ? szXml : szCompressed)
            << test.szName;
    }
}

TEST_F(convertQelToQelTest, UnreadableInputsAreReportedAndNothingIsWritten) {
    ASSERT_EQ(run({"sample.xml", "sample.qel"}).iExitCode, 0);
    const std::string szCompressed = readFile(folder.file("sample.qel"));
    struct Case {
        std::string szName;
        // the file is not created for "missing", a folder is made for "folder"
        std::string szContent;
        std::string szForm;
    };
    // The words "missing" and "folder" in the second field are marks read by the loop below, not
    // file contents; an empty field does create an empty file. The third field is the form the
    // program should derive from the name, whatever the file holds.
    std::vector<Case> cases = {
        {"missing.xml", "missing", "Xml"},
        {"missing.qel", "missing", "compressed"},
        {"dir.xml", "folder", "Xml"},
        {"dir.qel", "folder", "compressed"},
        {"empty.xml", "", "Xml"},
        {"empty.qel", "", "compressed"},
        {"text.xml", "no xml at all", "Xml"},
        {"halfXml.xml", szXml.substr(0, szXml.size() / 2), "Xml"},
        {"xmlAsCompressed.XML", szXml, "compressed"},
        {"abc", szXml, "compressed"},
        {"garbage.qel", std::string("qel\xff\xff\xff\xff\x01\x02", 9), "compressed"},
    };
    // The compressed form cut short at every length.
    for (std::size_t uiLength = 0; uiLength < szCompressed.size(); ++uiLength) {
        // Starts at an empty file and stops one byte short of the whole, since the full length
        // would be read successfully. Each length is one more run of the program, so a larger
        // sample makes this test slower.
        cases.push_back({"cut" + std::to_string(uiLength) + ".qel",
                         szCompressed.substr(0, uiLength), "compressed"});
    }
    for (const Case& test : cases) {
        if (test.szContent == "folder") {
            std::filesystem::create_directory(folder.file(test.szName));
        } else if (test.szContent != "missing") {
            writeFile(folder.file(test.szName), test.szContent);
        }
        const RunResult result = run({test.szName, "out.xml"});
        EXPECT_EQ(result.iExitCode, 1) << test.szName;
        EXPECT_EQ(result.szOut, "") << test.szName;
        // The minus sign is part of the expected start, so a warning with its positive status
        // would not pass here.
        EXPECT_EQ(result.szErr.rfind(
                      readLine(test.szForm, test.szName) + " not successfull. (return status=-", 0),
                  0u)
            << test.szName << ": " << result.szErr;
        EXPECT_LT(statusInLine(result.szErr), 0) << test.szName;
        // All cases share the output name, so the check after each run points to the first input
        // that wrongly produced a file.
        EXPECT_FALSE(fileExists(folder.file("out.xml"))) << test.szName;
    }
}

TEST_F(convertQelToQelTest, AWarningWhileReadingWritesNothing) {
    // An element that no reader knows is passed over with a warning.
    std::string szWarning = szXml;
    // Asserted because insert() throws when given npos.
    const std::string::size_type uiRoot = szWarning.find("<root");
    ASSERT_NE(uiRoot, std::string::npos);
    szWarning.insert(uiRoot, "<unknownElement/>\n");
    writeFile(folder.file("warning.xml"), szWarning);
    const RunResult result = run({"warning.xml", "out.qel"});
    EXPECT_EQ(result.iExitCode, 1);
    EXPECT_EQ(result.szOut, "");
    // Status 2 is a warning, yet this converter stops with exit code 1 and puts the line on the
    // error stream instead of storing what it could read.
    EXPECT_EQ(result.szErr,
              readLine("Xml", "warning.xml") + " not successfull. (return status=2)\n");
    EXPECT_FALSE(fileExists(folder.file("out.qel")));
}

TEST_F(convertQelToQelTest, OutputsThatCannotBeWrittenLeaveNoFile) {
    std::filesystem::create_directory(folder.file("folder"));
    struct Case {
        std::string szName;
        std::string szError;
    };
    // The message names the form derived from the output name: "folder" has no ".xml" ending and
    // is therefore reported as compressed.
    const std::vector<Case> cases = {
        {"missing/out.xml", "in the Xml format to the file missing/out.xml failed."},
        {"missing/out.qel", "in the compressed Qel format to the file missing/out.qel failed."},
        {"folder", "in the compressed Qel format to the file folder failed."},
    };
    for (const Case& test : cases) {
        const RunResult result = run({"sample.xml", test.szName});
        EXPECT_EQ(result.iExitCode, 4) << test.szName;
        EXPECT_EQ(result.szErr,
                  "Error: Storing the data of the converted Qel object " + test.szError + "\n");
        // Listed after each case, so a temporary file left beside the output would be found. The
        // next check looks inside the folder, which the listing does not.
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"folder", "sample.xml"}));
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("folder")));
    }
}

TEST_F(convertQelToQelTest, LinksAndPipesAreWrittenThrough) {
    writeFile(folder.file("real.xml"), "old content");
    // The target is relative and is resolved from the folder that holds the link.
    std::filesystem::create_symlink("real.xml", folder.file("link.xml"));
    RunResult result = run({"sample.xml", "link.xml"});
    EXPECT_EQ(result.iExitCode, 0) << result.szErr;
    // Replacing the output by renaming a new file over it would turn the link into an ordinary
    // file and leave real.xml with its old content. Both checks together show that the data went
    // through the link.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.xml")));
    EXPECT_EQ(readFile(folder.file("real.xml")), szXml);

    const std::string szPipe = folder.file("pipe.xml");
    // Opening a pipe for writing normally waits for a reader, so one has to exist before the
    // program starts. The content is read only after the program has ended, which is why it must
    // fit into the pipe.
    const PipeWithReader pipe(szPipe);
    ASSERT_TRUE(pipe.good());
    // The object is far smaller than what the pipe holds.
    result = run({"sample.xml", "pipe.xml"});
    EXPECT_EQ(result.iExitCode, 0) << result.szErr;
    EXPECT_EQ(pipe.readAll(), szXml);
    // A pipe must not be replaced by an ordinary file either.
    EXPECT_TRUE(pipe.isStillAPipe());
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"link.xml", "pipe.xml", "real.xml", "sample.xml"}));
}

// Because the folder is writable, a new file could be created and renamed over the read-only one.
// The refusal must therefore come from the permissions of the file itself, which is what this test
// pins down.
TEST_F(convertQelToQelTest, AFileTheUserMayNotWriteIsRefused) {
    // Root may write any file: then the program runs as an ordinary user.
    std::string szSetUp;
    if (geteuid() == 0) {
        // A nonzero result means setpriv cannot be run; the test is then skipped, since as root
        // the write would not be refused.
        if (std::system("setpriv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
        szSetUp = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    // The folder itself takes new files from anyone.
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    struct Case {
        std::string szName;
        std::string szForm;
    };
    const std::vector<Case> cases = {
        {"readOnly.xml", "in the Xml format"},
        {"readOnly.qel", "in the compressed Qel format"},
    };
    for (const Case& test : cases) {
        const std::string szFile = folder.file(test.szName);
        // The content is written before the permissions are taken away.
        writeFile(szFile, "old content");
        ASSERT_EQ(chmod(szFile.c_str(), 0444), 0);
        const RunResult result = run({"sample.xml", test.szName}, "", szSetUp);
        EXPECT_EQ(result.iExitCode, 4) << test.szName;
        EXPECT_EQ(result.szErr, "Error: Storing the data of the converted Qel object " +
                                    test.szForm + " to the file " + test.szName + " failed.\n");
        EXPECT_EQ(readFile(szFile), "old content") << test.szName;
        struct stat status {};
        ASSERT_EQ(stat(szFile.c_str(), &status), 0);
        // The mask drops the file type and keeps the permission bits, so the comparison shows that
        // the program did not change the mode to get its way.
        EXPECT_EQ(status.st_mode & 07777, 0444u) << test.szName;
    }
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"readOnly.qel", "readOnly.xml", "sample.xml"}));
}

TEST_F(convertQelToQelTest, ABareElementHasNoCompressedForm) {
    // An element without a surrounding root can be read and written as XML, but storing it
    // compressed is expected to fail with exit code 4 and leave no file.
    writeFile(folder.file("bare.xml"), "<point/>\n");
    const RunResult compressed = run({"bare.xml", "bare.qel"});
    EXPECT_EQ(compressed.iExitCode, 4);
    EXPECT_EQ(compressed.szErr,
              "Error: Storing the data of the converted Qel object in the compressed Qel format "
              "to the file bare.qel failed.\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("bare.qel")));
    const RunResult xml = run({"bare.xml", "again.xml"});
    EXPECT_EQ(xml.iExitCode, 0);
    EXPECT_EQ(readFile(folder.file("again.xml")), "<point/>\n");
}

TEST_F(convertQelToQelTest, AFailedWriteKeepsTheOldFile) {
    // The fixture's sample has three points; 300 make the stored data large enough to fail under
    // szSmallFiles in both forms.
    writeFile(folder.file("large.xml"), xmlOf(*newSample(300)));
    for (const char* szName : {"old.xml", "old.qel"}) {
        writeFile(folder.file(szName), "old content");
        const RunResult result = run({"large.xml", szName}, "", szSmallFiles);
        EXPECT_EQ(result.iExitCode, 4) << szName;
        // Searches for the common part of the message, as the rest differs between the XML and the
        // compressed output.
        EXPECT_NE(result.szErr.find("Error: Storing the data of the converted Qel object in the "),
                  std::string::npos)
            << szName;
        EXPECT_EQ(readFile(folder.file(szName)), "old content") << szName;
    }
    // Besides the kept files the folder must be empty, so data written before the failure may not
    // stay behind under another name.
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"large.xml", "old.qel", "old.xml", "sample.xml"}));
}

TEST_F(convertQelToQelTest, AFailingStandardOutputIsReported) {
    // Writes to /dev/full fail for lack of space, possibly not before the buffer is flushed. The
    // program must notice this before it chooses its exit code.
    const RunResult result = run({"sample.xml"}, "/dev/full");
    EXPECT_EQ(result.iExitCode, 4);
    EXPECT_EQ(result.szErr,
              "Error: Storing the data of the converted Qel object in the Xml format to the "
              "standard output failed.\n");
}

}  // namespace
