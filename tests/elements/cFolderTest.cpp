// The folder reader: entries with their status, the split into files and
// sub-folders, look-ups by number and name, folders that cannot be read and
// entry paths longer than a fixed buffer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <string>
#include <vector>

#include "elements/cFolder.h"
#include "tests/scratchFolder.h"

namespace {

// The directory reader stands at global level, outside namespace qel.
using ::cFolder;

// An ASSERT in a helper returns from the helper, not from the test that called it. The stream is
// closed on return, so the size of the file can be read right after.
void writeFile(const std::string& szPath, const std::string& szContent) {
    std::ofstream file(szPath, std::ios::binary);
    file << szContent;
    ASSERT_TRUE(file.good()) << szPath;
}

// Unknown entries are answered with a zeroed status. The comparison covers the raw bytes, padding
// included, so it relies on a struct that was cleared as a whole and not field by field.
bool isAllZero(const struct stat& info) {
    struct stat zero;
    std::memset(&zero, 0, sizeof(zero));
    return std::memcmp(&info, &zero, sizeof(zero)) == 0;
}

bool contains(const std::list<std::string>& liNames, const std::string& szName) {
    return std::find(liNames.begin(), liNames.end(), szName) != liNames.end();
}

// Whether every name of liPart appears in liAll, in the same order.
bool isOrderedPart(const std::list<std::string>& liPart, const std::list<std::string>& liAll) {
    auto itAll = liAll.begin();
    for (const std::string& szName : liPart) {
        itAll = std::find(itAll, liAll.end(), szName);
        if (itAll == liAll.end()) return false;
        // Moving past the hit makes order and repeats count: in a, b, c the part b, a fails, as
        // the search for a starts at c.
        ++itAll;
    }
    return true;
}

// The status is that of a link's target: toSub is listed as a folder, and dangling, whose target
// does not exist, is left out altogether. The pipe is an entry but neither a file nor a
// sub-folder.
TEST(cFolderTest, SplitsEntriesByKindAndLeavesOutUnreadableOnes) {
    qelTest::ScratchFolder temp("qelFolderTest");
    const std::string& szDir = temp.path();
    writeFile(szDir + "/five.txt", "12345");
    writeFile(szDir + "/empty", "");
    ASSERT_EQ(mkdir((szDir + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((szDir + "/pipe").c_str(), 0600), 0);
    // A relative link target is looked up from the folder that holds the link, so the bare name is
    // enough.
    ASSERT_EQ(symlink("sub", (szDir + "/toSub").c_str()), 0);
    ASSERT_EQ(symlink("missing", (szDir + "/dangling").c_str()), 0);

    cFolder folder(szDir);
    ASSERT_TRUE(folder.good());
    const std::list<std::string> liAll = folder.getAllEntries();
    const std::list<std::string> liFiles = folder.getFiles();
    const std::list<std::string> liSubFolders = folder.getSubFolders();

    // The system returns entries in no fixed order, so sorted copies are compared with the
    // expected names. The unsorted lists serve the order check below.
    std::list<std::string> liSortedAll = liAll;
    liSortedAll.sort();
    EXPECT_EQ(liSortedAll,
              (std::list<std::string>{".", "..", "empty", "five.txt", "pipe", "sub", "toSub"}));
    std::list<std::string> liSortedFiles = liFiles;
    liSortedFiles.sort();
    EXPECT_EQ(liSortedFiles, (std::list<std::string>{"empty", "five.txt"}));
    std::list<std::string> liSortedSub = liSubFolders;
    liSortedSub.sort();
    EXPECT_EQ(liSortedSub, (std::list<std::string>{".", "..", "sub", "toSub"}));
    EXPECT_TRUE(isOrderedPart(liFiles, liAll));
    EXPECT_TRUE(isOrderedPart(liSubFolders, liAll));
    EXPECT_TRUE(isAllZero(folder.getInfo("dangling")));

    EXPECT_TRUE(S_ISFIFO(folder.getInfo("pipe").st_mode));
    EXPECT_EQ(folder.getInfo("sub").st_ino, folder.getInfo("toSub").st_ino);
}

TEST(cFolderTest, StatusFieldsOfNamedEntries) {
    qelTest::ScratchFolder temp("qelFolderTest");
    const std::string szFile = temp.path() + "/five.txt";
    writeFile(szFile, "12345");
    // Two different times, so that a getter returning the wrong field is noticed.
    const struct timespec times[2] = {{1000000, 0}, {2000000, 0}};
    // Has to come after the writing, which changes the modification time. Setting the times moves
    // the status change time to now, so that one is compared with what stat reports afterwards.
    ASSERT_EQ(utimensat(AT_FDCWD, szFile.c_str(), times, 0), 0);
    struct stat expected;
    ASSERT_EQ(stat(szFile.c_str(), &expected), 0);

    const cFolder folder(temp.path().c_str());
    EXPECT_EQ(folder.getSize("five.txt"), 5);
    EXPECT_EQ(folder.getUserId("five.txt"), expected.st_uid);
    EXPECT_EQ(folder.getGroupId("five.txt"), expected.st_gid);
    EXPECT_EQ(folder.getLastAccessTime("five.txt"), 1000000);
    EXPECT_EQ(folder.getLastChangeTime("five.txt"), 2000000);
    EXPECT_EQ(folder.getLastStatusChangeTime("five.txt"), expected.st_ctime);
    EXPECT_EQ(folder.getInfo("five.txt").st_ino, expected.st_ino);

    // An unknown name gives 0 and no error. 0 is also the user id of root and the size of an empty
    // file, so the value does not prove that an entry is missing.
    EXPECT_EQ(folder.getSize("absent"), 0);
    EXPECT_EQ(folder.getUserId("absent"), 0u);
    EXPECT_EQ(folder.getGroupId("absent"), 0u);
    EXPECT_EQ(folder.getLastAccessTime("absent"), 0);
    EXPECT_EQ(folder.getLastChangeTime("absent"), 0);
    EXPECT_EQ(folder.getLastStatusChangeTime("absent"), 0);
    EXPECT_TRUE(isAllZero(folder.getInfo("")));
}

TEST(cFolderTest, EntriesByNumberFollowTheListing) {
    qelTest::ScratchFolder temp("qelFolderTest");
    writeFile(temp.path() + "/a", "1");
    writeFile(temp.path() + "/bb", "22");
    const cFolder folder(temp.path());
    const std::list<std::string> liAll = folder.getAllEntries();
    // The entries . and .. count along with the two files.
    ASSERT_EQ(liAll.size(), 4u);

    unsigned int uiNumber = 1;
    for (const std::string& szName : liAll) {
        SCOPED_TRACE(szName);
        EXPECT_EQ(folder.getInfo(uiNumber).st_ino, folder.getInfo(szName).st_ino);
        EXPECT_EQ(folder.getInfo(uiNumber).st_size, folder.getInfo(szName).st_size);
        ++uiNumber;
    }
    // Numbers start at 1, and 0 is read as 1. With four entries, 5 is the first number past the
    // end.
    EXPECT_EQ(folder.getInfo(0u).st_ino, folder.getInfo(1u).st_ino);
    EXPECT_TRUE(isAllZero(folder.getInfo(5u)));
    EXPECT_TRUE(isAllZero(folder.getInfo(~0u)));
}

TEST(cFolderTest, PathsThatNameNoFolderAreNotGood) {
    qelTest::ScratchFolder temp("qelFolderTest");
    writeFile(temp.path() + "/plain", "x");
    const std::vector<std::string> vecPaths = {temp.path() + "/missing", temp.path() + "/plain",
                                               ""};
    for (const std::string& szPath : vecPaths) {
        SCOPED_TRACE(szPath);
        cFolder folder(szPath);
        EXPECT_FALSE(folder.good());
        EXPECT_FALSE(folder.update());
        EXPECT_TRUE(folder.getAllEntries().empty());
        EXPECT_TRUE(folder.getFiles().empty());
        EXPECT_TRUE(folder.getSubFolders().empty());
        EXPECT_TRUE(isAllZero(folder.getInfo(1u)));
    }
    // The cast picks the constructor for C strings. A null pointer is treated like a folder that
    // cannot be read.
    const cFolder nullFolder(static_cast<const char*>(nullptr));
    EXPECT_FALSE(nullFolder.good());
    EXPECT_TRUE(nullFolder.getAllEntries().empty());
}

TEST(cFolderTest, UpdateFollowsChangesOfTheFolder) {
    qelTest::ScratchFolder temp("qelFolderTest");
    // A folder of its own inside the scratch folder, so that it can be removed while the test
    // runs.
    const std::string szDir = temp.path() + "/watched";
    ASSERT_EQ(mkdir(szDir.c_str(), 0700), 0);
    cFolder folder(szDir);
    ASSERT_TRUE(folder.good());
    EXPECT_TRUE(folder.getFiles().empty());

    writeFile(szDir + "/new", "abc");
    EXPECT_TRUE(folder.update());
    EXPECT_EQ(folder.getFiles(), std::list<std::string>{"new"});
    EXPECT_EQ(folder.getSize("new"), 3);

    // rmdir refuses a folder that still has entries, so the file goes first.
    ASSERT_EQ(unlink((szDir + "/new").c_str()), 0);
    ASSERT_EQ(rmdir(szDir.c_str()), 0);
    // A failed update drops the entries of the last reading instead of keeping them.
    EXPECT_FALSE(folder.update());
    EXPECT_FALSE(folder.good());
    EXPECT_TRUE(folder.getAllEntries().empty());
    EXPECT_TRUE(folder.getFiles().empty());
    EXPECT_EQ(folder.getSize("new"), 0);
}

TEST(cFolderTest, EntriesWithLongJoinedPathsAreListed) {
    qelTest::ScratchFolder temp("qelFolderTest");
    std::string szDir = temp.path();
    for (char cLetter : {'a', 'b', 'c', 'd', 'e'}) {
        // Each level adds 241 characters, so five add 1205, and the file adds 251 more. The single
        // names stay below the usual limit of 255 characters.
        szDir += "/" + std::string(240, cLetter);
        ASSERT_EQ(mkdir(szDir.c_str(), 0700), 0);
    }
    const std::string szName(250, 'f');
    writeFile(szDir + "/" + szName, "1234567");
    ASSERT_GT(szDir.size() + 1 + szName.size(), 1024u);

    const cFolder folder(szDir);
    ASSERT_TRUE(folder.good());
    EXPECT_EQ(folder.getFiles(), std::list<std::string>{szName});
    EXPECT_EQ(folder.getSize(szName), 7);
    // Even this short name gives a joined path beyond 1024 characters.
    EXPECT_TRUE(contains(folder.getSubFolders(), ".."));
}

}  // namespace
