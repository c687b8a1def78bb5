// Output files that appear only complete: written beside the target under
// a unique name with the same ending, renamed over it on success, removed
// on every failure; links followed, pipes and devices written directly,
// files the user may not write refused.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "tests/tools/toolsTestSupport.h"
#include "tools/cTemporaryOutputFile.h"

namespace {

using qelTest::fileExists;
using qelTest::PipeWithReader;
using qelTest::readFile;
using qelTest::ScratchFolder;
using qelTest::writeFile;

// Checks the life of an output object: its construction settles which file is really written,
// getStream() takes the data, commit() puts it in place and reports success, and discard() or the
// destructor clears away what was not committed. Most tests work in a scratch folder and end by
// listing its entries, so a left-over temporary file fails them. The inner blocks matter for this,
// as they end the object's life before the folder is listed. Several tests also change state of
// the whole process, such as limits or signal handling, and have to put it back.
mode_t modeOf(const std::string& szName) {
    struct stat status {};
    // The result is 0 when the file can't be examined. stat() follows links, and the type bits
    // stay in, so callers mask the mode or ask for the type.
    return stat(szName.c_str(), &status) == 0 ? status.st_mode : 0;
}

// Runs the check as a user without privileges: as root, in a child process
// that gives up root's rights first (root may write any file).
bool asUnprivilegedUser(const std::function<bool()>& check) {
    if (geteuid() != 0) return check();
    const uid_t uiNobody = 65534;
    const pid_t child = fork();
    if (child == 0) {
        // The order counts: once setuid() has given up root, the process may no longer change its
        // groups.
        const bool bDropped =
            setgroups(0, nullptr) == 0 && setgid(uiNobody) == 0 && setuid(uiNobody) == 0;
        // _exit() ends the child at once, without the exit handlers and buffered output it copied
        // from the test program. The exit status is the only thing that carries the result to the
        // parent.
        _exit(bDropped && check() ? 0 : 1);
    }
    int iStatus = 0;
    // A failed fork (-1), a failed wait and a child ended by a signal all count as a failed check.
    return child > 0 && waitpid(child, &iStatus, 0) == child && WIFEXITED(iStatus) &&
           WEXITSTATUS(iStatus) == 0;
}

// The output object is gone when this returns, so callers can look at the folder straight away.
bool writeAndCommit(const std::string& szTarget, const std::string& szContent) {
    cTemporaryOutputFile output(szTarget);
    output.getStream() << szContent;
    return output.commit();
}

TEST(cTemporaryOutputFileTest, CommitReplacesTheTargetAtOnce) {
    ScratchFolder folder;
    const std::string szTarget = folder.file("out.xml");
    writeFile(szTarget, "old content");
    {
        cTemporaryOutputFile output(szTarget);
        ASSERT_TRUE(output.isCreated());
        const std::string szTemporary = output.getTemporaryName();
        // The temporary file lies in the target's own folder, because a rename can't cross from
        // one file system to another.
        EXPECT_EQ(szTemporary.substr(0, folder.path().size()), folder.path());
        // A left-over file says whose unfinished output it is.
        EXPECT_EQ(szTemporary.rfind(folder.file("out.partial-"), 0), 0u);
        EXPECT_EQ(szTemporary.substr(szTemporary.size() - 4), ".xml");
        EXPECT_NE(szTemporary, szTarget);
        output.getStream() << "new content";
        // Until commit() a reader of the target must see the old content, whether or not the new
        // data has left the stream's buffer.
        EXPECT_EQ(readFile(szTarget), "old content");
        ASSERT_TRUE(output.commit());
        EXPECT_FALSE(fileExists(szTemporary));
    }
    EXPECT_EQ(readFile(szTarget), "new content");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.xml"});

    struct stat status {};
    ASSERT_EQ(stat(szTarget.c_str(), &status), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // The result has the mode of an ordinarily created file, for example 0644 with a mask of 022,
    // and not the narrower one usual for temporary files.
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(cTemporaryOutputFileTest, WithoutCommitNothingChanges) {
    ScratchFolder folder;
    const std::string szTarget = folder.file("out.qel");
    writeFile(szTarget, "old content");
    {
        cTemporaryOutputFile output(szTarget);
        output.getStream(std::ios::out | std::ios::binary) << "half of it";
        // The target and the unfinished file stand side by side here; the end of the block must
        // remove the second.
        EXPECT_EQ(folder.entries().size(), 2u);
    }
    EXPECT_EQ(readFile(szTarget), "old content");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.qel"});
    {
        cTemporaryOutputFile output(folder.file("never.qel"));
        output.discard();
        // After discard() there is nothing left to rename, so commit() has to report failure and
        // must not create the target.
        EXPECT_FALSE(output.commit());
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.qel"});
}

TEST(cTemporaryOutputFileTest, NamesWithoutFolderUseTheWorkingFolder) {
    cTemporaryOutputFile output("relative.png");
    ASSERT_TRUE(output.isCreated());
    // A target without a folder gives a temporary name without one, so both lie in the working
    // folder.
    EXPECT_EQ(output.getTemporaryName().find('/'), std::string::npos);
    // This file lies outside any scratch folder, so it is removed explicitly. Its name can still
    // be asked for afterwards.
    output.discard();
    EXPECT_FALSE(fileExists(output.getTemporaryName()));
}

TEST(cTemporaryOutputFileTest, TemporaryNamesSayWhoseOutputTheyAreAndKeepTheEnding) {
    struct Case {
        std::string szTarget;
        std::string szStart;
        std::string szEnd;
    };
    // Only the last ending is kept, so "archive.tar.gz" ends in ".gz" and ".tar" stays in front.
    // The dot that begins ".hidden" starts no ending.
    const std::vector<Case> cases = {
        {"picture.png", "picture.partial-", ".png"},
        {"archive.tar.gz", "archive.tar.partial-", ".gz"},
        {"noEnding", "noEnding.partial-", ""},
        {".hidden", ".hidden.partial-", ""},
    };
    ScratchFolder folder;
    for (const Case& test : cases) {
        cTemporaryOutputFile output(folder.file(test.szTarget));
        ASSERT_TRUE(output.isCreated()) << test.szTarget;
        const std::string szName = output.getTemporaryName().substr(folder.path().size() + 1);
        // Six characters make the name unique: "picture.partial-" has 16, so with ".png" the whole
        // name has 16 + 6 + 4 = 26.
        EXPECT_EQ(szName.size(), test.szStart.size() + 6 + test.szEnd.size()) << szName;
        EXPECT_EQ(szName.rfind(test.szStart, 0), 0u) << szName;
        EXPECT_EQ(szName.substr(szName.size() - test.szEnd.size()), test.szEnd) << szName;
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST(cTemporaryOutputFileTest, UnwritableTargetsFailCleanly) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.file("folder"));
    {
        cTemporaryOutputFile output(folder.file("missing/out.xml"));
        EXPECT_FALSE(output.isCreated());
        // getStream() must return a usable reference even when no file could be made. The stream
        // is then in a failed state and what is written to it is lost.
        std::ostream& stream = output.getStream();
        stream << "lost";
        EXPECT_FALSE(stream);
        EXPECT_FALSE(output.commit());
    }
    {
        // A folder cannot be replaced by a file.
        cTemporaryOutputFile output(folder.file("folder"));
        // The temporary file can be made, as it lies beside the folder and not in it; only
        // commit() fails, and the file must then be removed.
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
    // The signal is ignored before the limit is lowered, since by default it would end the whole
    // test program.
    void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, so that it can be raised again without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool bCommitted = true;
    {
        cTemporaryOutputFile output(szTarget);
        // 100000 bytes are well over the 4096 allowed. Part of the failure may show only when the
        // buffer is flushed, so commit() has to notice it.
        output.getStream() << std::string(100000, 'x');
        bCommitted = output.commit();
    }
    // The limit and the handler are put back before the checks, because they apply to every file
    // the process writes.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(bCommitted);
    EXPECT_EQ(readFile(szTarget), "old content");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"big.qel"});
}

TEST(cTemporaryOutputFileTest, AReplacedFileKeepsItsMode) {
    ScratchFolder folder;
    const std::string szTarget = folder.file("out.png");
    // With the common mask of 022 a new file would get 0644, which is none of these modes, so they
    // show that the mode is taken from the old file. The owner may write in each of them, since a
    // file that can't be written is refused.
    for (const mode_t mode : {0600, 0640, 0755, 0604}) {
        writeFile(szTarget, "old content");
        ASSERT_EQ(chmod(szTarget.c_str(), mode), 0);
        EXPECT_TRUE(writeAndCommit(szTarget, "new content")) << std::oct << mode;
        EXPECT_EQ(readFile(szTarget), "new content");
        EXPECT_EQ(modeOf(szTarget) & 07777, mode);
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.png"});
}

TEST(cTemporaryOutputFileTest, AFileTheUserMayNotWriteIsRefused) {
    ScratchFolder folder;
    // The folder itself takes new files from anyone.
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    const std::string szTarget = folder.file("readOnly.xml");
    writeFile(szTarget, "old content");
    ASSERT_EQ(chmod(szTarget.c_str(), 0444), 0);
    // Renaming over a file needs rights to the folder only, so without a check of the file itself
    // the read-only target would be replaced. The lambda returns one bool because a failed
    // expectation inside a child process would not reach this test.
    EXPECT_TRUE(asUnprivilegedUser([&szTarget] {
        cTemporaryOutputFile output(szTarget);
        const bool bCreated = output.isCreated();
        output.getStream() << "new content";
        return !bCreated && !output.commit();
    }));
    EXPECT_EQ(readFile(szTarget), "old content");
    EXPECT_EQ(modeOf(szTarget) & 07777, 0444u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"readOnly.xml"});
}

TEST(cTemporaryOutputFileTest, SymbolicLinksAreFollowedToTheFileTheyName) {
    struct Case {
        std::string szLink;
        std::string szPointsTo;  // relative to the folder of the link unless absolute
        std::string szFile;      // the file written, relative to the scratch folder
    };
    ScratchFolder folder;
    // A relative link counts from the folder it lies in, so "sub/up.xml" with "../up.xml" leads to
    // "up.xml" beside "sub". "chain.xml" passes through two links to "real.xml". "dangling.xml"
    // names a file that does not exist yet in a folder that does, and so the file is created
    // there.
    const std::vector<Case> cases = {
        {"beside.xml", "real.xml", "real.xml"},
        {"intoSub.xml", "sub/real.xml", "sub/real.xml"},
        {"sub/up.xml", "../up.xml", "up.xml"},
        {"absolute.xml", folder.file("sub/absolute.xml"), "sub/absolute.xml"},
        {"chain.xml", "beside.xml", "real.xml"},
        {"dangling.xml", "sub/new.xml", "sub/new.xml"},
    };
    // The folder must be there before the files and links that lie in it.
    std::filesystem::create_directory(folder.file("sub"));
    for (const char* szName : {"real.xml", "sub/real.xml", "up.xml", "sub/absolute.xml"}) {
        writeFile(folder.file(szName), "old content");
    }
    for (const Case& test : cases) {
        std::filesystem::create_symlink(test.szPointsTo, folder.file(test.szLink));
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.szLink);
        // Each content names its link and is read back in the same turn, because "chain.xml" later
        // writes the same "real.xml" as "beside.xml".
        EXPECT_TRUE(writeAndCommit(folder.file(test.szLink), "new " + test.szLink));
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file(test.szLink)));
        // The link must still hold the same text, so it was neither replaced by a file nor made
        // anew with another path.
        EXPECT_EQ(std::filesystem::read_symlink(folder.file(test.szLink)).string(),
                  test.szPointsTo);
        EXPECT_EQ(readFile(folder.file(test.szFile)), "new " + test.szLink);
    }
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"absolute.xml", "beside.xml", "chain.xml", "dangling.xml",
                                        "intoSub.xml", "real.xml", "sub", "up.xml"}));
    std::vector<std::string> vecSub;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("sub"))) {
        vecSub.push_back(entry.path().filename().string());
    }
    std::sort(vecSub.begin(), vecSub.end());
    // The second folder is listed too, since a temporary file for a linked target would lie beside
    // that target and not beside the link.
    EXPECT_EQ(vecSub, (std::vector<std::string>{"absolute.xml", "new.xml", "real.xml", "up.xml"}));
}

TEST(cTemporaryOutputFileTest, PipesAndDevicesAreWrittenDirectly) {
    ScratchFolder folder;
    const std::string szPipe = folder.file("pipe.xml");
    const PipeWithReader pipe(szPipe);
    ASSERT_TRUE(pipe.good());
    {
        cTemporaryOutputFile output(szPipe);
        ASSERT_TRUE(output.isCreated());
        // For a pipe the name is the pipe itself: a renamed file would take its place and the
        // reader would get nothing.
        EXPECT_EQ(output.getTemporaryName(), szPipe);
        output.getStream() << "through the pipe";
        EXPECT_TRUE(output.commit());
    }
    // The output object has ended by now, so its side of the pipe is closed when the content is
    // read.
    EXPECT_EQ(pipe.readAll(), "through the pipe");
    EXPECT_TRUE(pipe.isStillAPipe());
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"pipe.xml"});

    // Checked before anything is written: the device must never be replaced.
    cTemporaryOutputFile device("/dev/null");
    // These two checks end the test on failure, before a commit could rename a file over the
    // device, which root would be allowed to do.
    ASSERT_EQ(device.getTemporaryName(), "/dev/null");
    ASSERT_TRUE(device.isCreated());
    device.getStream() << "into nothing";
    EXPECT_TRUE(device.commit());
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
}

}  // namespace
