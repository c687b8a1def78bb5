// A hand-written object with an area and a comment: the point-list program
// lists exactly the points the area walks, from the XML file and from the
// compressed file that convertQelToQel writes of it.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/objectTestSupport.h"
#include "tests/tools/toolsTestSupport.h"

namespace {

using namespace qelTest;

const std::string szFixture = std::string(QEL_TEST_DATA_DIR) + "/kinds/areaComment.xml";

std::string expectedList() {
    std::string szList = "<data>\n";
    for (int iValue : {3, 2, 1, 5}) {
        szList += "<vector type=\"position\">\n<value>" + std::to_string(iValue) +
                  "</value>\n<value>7</value>\n</vector>\n";
    }
    return szList + "</data>\n";
}

TEST(AreaCommentPointListTest, PointsFromBothForms) {
    ScratchFolder folder;
    writeFile(folder.file("object.xml"), readFile(szFixture));
    RunResult result =
        runProgram(folder, QEL_CONVERT_QEL_TO_QEL_POINT_LIST, {"object.xml", "fromXml.xml"});
    ASSERT_EQ(result.iExitCode, 0) << result.szErr;
    EXPECT_EQ(readFile(folder.file("fromXml.xml")), expectedList());

    result = runProgram(folder, QEL_CONVERT_QEL_TO_QEL, {"object.xml", "object.qel"});
    ASSERT_EQ(result.iExitCode, 0) << result.szErr;
    result = runProgram(folder, QEL_CONVERT_QEL_TO_QEL, {"object.qel", "again.xml"});
    ASSERT_EQ(result.iExitCode, 0) << result.szErr;
    EXPECT_NE(
        readFile(folder.file("again.xml")).find("<comment key=\"what\" value=\"a row of points\">"),
        std::string::npos);
    for (const char* szInput : {"object.qel", "again.xml"}) {
        SCOPED_TRACE(szInput);
        result = runProgram(folder, QEL_CONVERT_QEL_TO_QEL_POINT_LIST, {szInput, "points.xml"});
        ASSERT_EQ(result.iExitCode, 0) << result.szErr;
        EXPECT_EQ(readFile(folder.file("points.xml")), expectedList());
    }
}

}  // namespace
