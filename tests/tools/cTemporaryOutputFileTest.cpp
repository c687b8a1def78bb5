// Output files that appear only complete: written beside the target under
// a unique name with the same ending, renamed over it on success, removed
// on every failure.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "tests/tools/toolsTestSupport.h"
#include "tools/cTemporaryOutputFile.h"

namespace {

using qelTest::fileExists;
using qelTest::readFile;
using qelTest::ScratchFolder;
using qelTest::writeFile;

TEST(cTemporaryOutputFileTest, CommitReplacesTheTargetAtOnce) {
    ScratchFolder folder;
    const std::string szTarget = folder.file("out.xml");
    writeFile(szTarget, "old content");
    {
        cTemporaryOutputFile output(szTarget);
        ASSERT_TRUE(output.isCreated());
        const std::string szTemporary = output.getTemporaryName();
        EXPECT_EQ(szTemporary.substr(0, folder.path().size()), folder.path());
        EXPECT_EQ(szTemporary.substr(szTemporary.size() - 8), "-out.xml");
        EXPECT_NE(szTemporary, szTarget);
        output.getStream() << "new content";
        EXPECT_EQ(readFile(szTarget), "old content");
        ASSERT_TRUE(output.commit());
        EXPECT_FALSE(fileExists(szTemporary));
    }
    EXPECT_EQ(readFile(szTarget), "new content");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.xml"});

    struct stat status {};
    ASSERT_EQ(stat(szTarget.c_str(), &status), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(cTemporaryOutputFileTest, WithoutCommitNothingChanges) {
    ScratchFolder folder;
    const std::string szTarget = folder.file("out.qel");
    writeFile(szTarget, "old content");
    {
        cTemporaryOutputFile output(szTarget);
        output.getStream(std::ios::out | std::ios::binary) << "half of it";
        EXPECT_EQ(folder.entries().size(), 2u);
    }
    EXPECT_EQ(readFile(szTarget), "old content");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.qel"});
    {
        cTemporaryOutputFile output(folder.file("never.qel"));
        output.discard();
        EXPECT_FALSE(output.commit());
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.qel"});
}

TEST(cTemporaryOutputFileTest, NamesWithoutFolderUseTheWorkingFolder) {
    cTemporaryOutputFile output("relative.png");
    ASSERT_TRUE(output.isCreated());
    EXPECT_EQ(output.getTemporaryName().find('/'), std::string::npos);
    output.discard();
    EXPECT_FALSE(fileExists(output.getTemporaryName()));
}

TEST(cTemporaryOutputFileTest, UnwritableTargetsFailCleanly) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.file("folder"));
    {
        cTemporaryOutputFile output(folder.file("missing/out.xml"));
        EXPECT_FALSE(output.isCreated());
        std::ostream& stream = output.getStream();
        stream << "lost";
        EXPECT_FALSE(stream);
        EXPECT_FALSE(output.commit());
    }
    {
        // A folder cannot be replaced by a file.
        cTemporaryOutputFile output(folder.file("folder"));
        ASSERT_TRUE(output.isCreated());
        output.getStream() << "data";
        EXPECT_FALSE(output.commit());
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("folder")));
}

TEST(cTemporaryOutputFileTest, AFailedWriteIsNoCommit) {
    ScratchFolder folder;
    const std::string szTarget = folder.file("big.qel");
    writeFile(szTarget, "old content");
    // Files may grow to 4 KiB only; the write beyond fails instead of
    // raising the signal.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool bCommitted = true;
    {
        cTemporaryOutputFile output(szTarget);
        output.getStream() << std::string(100000, 'x');
        bCommitted = output.commit();
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(bCommitted);
    EXPECT_EQ(readFile(szTarget), "old content");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"big.qel"});
}

}  // namespace
