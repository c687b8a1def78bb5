// Hand-written objects of the element kinds: the point-list program lists
// exactly the points they define, from the XML file, from the compressed
// file that convertQelToQel writes of it and from the XML written back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/tools/objectTestSupport.h"
#include "tests/tools/toolsTestSupport.h"

namespace {

using namespace qelTest;

// Runs the two conversion programs on object files in a scratch folder and compares the points
// they list with a fixed text. Each test converts the XML object to the compressed form and back
// to XML, and lists the points of all three files. A conversion that lost, added or reordered a
// point would show as a differing list. The runs build on each other, so each must end with exit
// code 0 before its output is used.
const std::string szFixture = std::string(QEL_TEST_DATA_DIR) + "/kinds/areaComment.xml";

// Builds the whole expected output as one string, with the two values of each point on lines of
// their own. It is compared in full, so order and line breaks count.
std::string pointList(const std::vector<std::pair<int, int>>& points) {
    std::string szList = "<data>\n";
    for (const std::pair<int, int>& point : points) {
        szList += "<vector type=\"position\">\n<value>" + std::to_string(point.first) +
                  "</value>\n<value>" + std::to_string(point.second) + "</value>\n</vector>\n";
    }
    return szList + "</data>\n";
}

// The first values run 3, 2, 1 and then 5, so a program that sorted its points would fail the
// comparison.
std::string expectedList() {
    return pointList({{3, 7}, {2, 7}, {1, 7}, {5, 7}});
}

TEST(AreaCommentPointListTest, PointsFromBothForms) {
    ScratchFolder folder;
    writeFile(folder.file("object.xml"), readFile(szFixture));
    // The XML is listed before any conversion, so that a wrong list here can only come from the
    // list program itself or its input.
    RunResult result =
        runProgram(folder, QEL_CONVERT_QEL_TO_QEL_POINT_LIST, {"object.xml", "fromXml.xml"});
    ASSERT_EQ(result.iExitCode, 0) << result.szErr;
    EXPECT_EQ(readFile(folder.file("fromXml.xml")), expectedList());

    result = runProgram(folder, QEL_CONVERT_QEL_TO_QEL, {"object.xml", "object.qel"});
    ASSERT_EQ(result.iExitCode, 0) << result.szErr;
    result = runProgram(folder, QEL_CONVERT_QEL_TO_QEL, {"object.qel", "again.xml"});
    ASSERT_EQ(result.iExitCode, 0) << result.szErr;
    // The point list holds nothing of comments, so the comment's survival through both conversions
    // needs a check of its own.
    EXPECT_NE(
        readFile(folder.file("again.xml")).find("<comment key=\"what\" value=\"a row of points\">"),
        std::string::npos);
    for (const char* szInput : {"object.qel", "again.xml"}) {
        SCOPED_TRACE(szInput);
        result = runProgram(folder, QEL_CONVERT_QEL_TO_QEL_POINT_LIST, {szInput, "points.xml"});
        // Both turns write points.xml; without this stop a failed second run could leave the first
        // turn's correct list to be compared.
        ASSERT_EQ(result.iExitCode, 0) << result.szErr;
        EXPECT_EQ(readFile(folder.file("points.xml")), expectedList());
    }
}

TEST(AreaCommentPointListTest, AnObjectOfEveryKindListsTheSamePointsFromAllThreeFiles) {
    ScratchFolder folder;
    writeFile(folder.file("object.xml"),
              readFile(std::string(QEL_TEST_DATA_DIR) + "/kinds/everyKind.xml"));
    RunResult result = runProgram(folder, QEL_CONVERT_QEL_TO_QEL, {"object.xml", "object.qel"});
    ASSERT_EQ(result.iExitCode, 0) << result.szErr;
    result = runProgram(folder, QEL_CONVERT_QEL_TO_QEL, {"object.qel", "again.xml"});
    ASSERT_EQ(result.iExitCode, 0) << result.szErr;
    // Area 3 down to 1, the function chain's 3 + 2 below 9, the two set
    // vectors, the matrix cells that have value vectors, and the called
    // sub-root's point at the input value before the caller's point.
    const std::string szExpected = pointList({{3, 7},
                                              {2, 7},
                                              {1, 7},
                                              {5, 1},
                                              {10, 20},
                                              {11, 21},
                                              {30, 40},
                                              {31, 41},
                                              {50, 61},
                                              {50, 60}});
    // All three files are held against the fixed list and not against each other, so an error
    // common to all of them still fails.
    for (const char* szInput : {"object.xml", "object.qel", "again.xml"}) {
        SCOPED_TRACE(szInput);
        result = runProgram(folder, QEL_CONVERT_QEL_TO_QEL_POINT_LIST, {szInput, "points.xml"});
        ASSERT_EQ(result.iExitCode, 0) << result.szErr;
        EXPECT_EQ(readFile(folder.file("points.xml")), szExpected);
    }
}

}  // namespace
