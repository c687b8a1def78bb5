// The point-list program on an object that calls an object of the database
// folder found beside it: the called object's points at the caller's input
// values, then the caller's subobject at the output values it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/tools/objectTestSupport.h"
#include "tests/tools/toolsTestSupport.h"

namespace {

using namespace qelTest;

std::string vectorXml(const qel::cQelVector& vector) {
    std::ostringstream stream;
    vector.storeXml(stream);
    return stream.str();
}

TEST(extObjectPointListTest, ListsThePointsOfTheCalledObjectOfTheDatabase) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::filesystem::copy(std::string(QEL_TEST_DATA_DIR) + "/extObject", folder.path(),
                          std::filesystem::copy_options::recursive);
    // The caller's input values (4, 9), its subobject with the outputs
    // swapped, and its background point.
    const std::string szExpected = "<data>\n" + vectorXml(positionOf({4, 9})) +
                                   vectorXml(positionOf({9, 4})) + vectorXml(positionOf({})) +
                                   "</data>\n";
    for (const char* szInput : {"caller.xml", "caller.qel"}) {
        SCOPED_TRACE(szInput);
        const RunResult result =
            runProgram(folder, QEL_CONVERT_QEL_TO_QEL_POINT_LIST, {szInput, "points.xml"});
        EXPECT_EQ(result.iExitCode, 0);
        EXPECT_EQ(result.szErr, "");
        EXPECT_EQ(readFile(folder.file("points.xml")), szExpected);
    }
}

}  // namespace
