// The object database: the identifiers read from file names, setting and
// rereading the folder, loading objects on request, the upward search for
// the folder from the working directory, and the first instance.
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cFolder.h"
#include "elements/cQelDatabase.h"
#include "elements/cQelElement.h"
#include "elements/cRoot.h"
#include "tests/scratchFolder.h"

namespace {

using qel::cQelDatabase;
using qel::cQelElement;
using qel::cRoot;

// The closing slash matters, since file names are appended to this directly and a test compares it
// whole with the path the database reports.
const std::string szObjectsDir = std::string(QEL_TEST_DATA_DIR) + "/database/objects/";

// Builds the path one step at a time, because mkdir makes only the last folder of its argument.
// For "/tmp/a/" the steps are "", "tmp" and "a", so szPart grows from "/" to "/tmp/" to "/tmp/a/";
// a closing slash adds no further step.
bool makeFolders(const std::string& szPath) {
    std::string szPart;
    std::stringstream parts(szPath);
    std::string szStep;
    while (std::getline(parts, szStep, '/')) {
        szPart += szStep + "/";
        // An empty step comes from a leading or doubled slash. It must still add its "/" above, or
        // an absolute path would turn into a relative one.
        if (szStep.empty()) continue;
        // Folders that are already there are accepted, so cases can share parents such as a/b/c.
        if (mkdir(szPart.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool writeFile(const std::string& szPath, const std::string& szContent) {
    std::ofstream file(szPath, std::ios::binary);
    file << szContent;
    return file.good();
}

// A file that cannot be opened gives an empty string, not an error, so a missing data file shows
// up only later as objects that do not load.
std::string readFile(const std::string& szPath) {
    std::ifstream file(szPath, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Must stay below szObjectsDir: both are initialised before main in the order they are written
// here. The tests copy this text under other names whenever they need a file that loads as a root
// with one 'p' element.
const std::string szRootXml = readFile(szObjectsDir + "id5.xml");

// Goes through getInstance, which makes an instance if there is none and may then search for a
// folder. The tests therefore set a path before they call this.
std::list<long long> listedIdentifiers() {
    return cQelDatabase::getInstance()->getAllDatabaseObjectIdentifiers();
}

size_t loadedCount() {
    return cQelDatabase::getInstance()->getLoadedDatabaseObjects().size();
}

// Runs the body with the working directory changed, restoring it after.
class WorkingDirectory {
public:
    // A failed chdir is recorded as a test failure but cannot end the test, as the ASSERT macros
    // do not work in a constructor. Callers ask changed() and stop there themselves.
    explicit WorkingDirectory(const std::string& szPath) {
        char szBuffer[PATH_MAX];
        if (getcwd(szBuffer, sizeof(szBuffer)) != nullptr) szSaved = szBuffer;
        bChanged = chdir(szPath.c_str()) == 0;
        EXPECT_TRUE(bChanged) << szPath;
    }
    // The tests declare this object after their scratch folder, so the old directory is back
    // before the scratch folder is destroyed. When getcwd failed, szSaved is empty and the
    // directory is left as it is.
    ~WorkingDirectory() {
        if (!szSaved.empty()) {
            EXPECT_EQ(chdir(szSaved.c_str()), 0);
        }
    }
    // A copy would change the directory back a second time, possibly in the middle of another
    // object's scope.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    bool changed() const { return bChanged; }

private:
    std::string szSaved;
    bool bChanged = false;
};

// Identifiers from file names

struct NameCase {
    const char* szName;
    bool bListed;
    // Read only when bListed is true; the rejected names carry 0 as a filler.
    long long lIdentifier;
};

// A listed name starts with "id" and ends in ".xml" or ".qel", with upper and lower case kept
// apart. The part between is read as a decimal number: leading white space and a sign are taken,
// reading stops at the first other character, and no digits give 0, so "id0012x7.xml" is 12.
// 4294967296 is 2^32 and would become 0 if cut to 32 bits; 184467440737095516160 is ten times 2^64
// and would become 0 if it wrapped instead of stopping at the bound.
const std::vector<NameCase> nameCases = {
    {"id12.xml", true, 12},
    {"id12.qel", true, 12},
    {"id 12.qel", true, 12},
    {"id\t-4.xml", true, -4},
    {"id+4.xml", true, 4},
    {"id0012x7.xml", true, 12},
    {"id.xml", true, 0},
    {"idabc.qel", true, 0},
    {"id4294967296.xml", true, 4294967296LL},
    {"id9223372036854775807.qel", true, LLONG_MAX},
    {"id-9223372036854775808.qel", true, LLONG_MIN},
    // Beyond 64 bits the bound, as atol gives it.
    {"id9223372036854775808.qel", true, LLONG_MAX},
    {"id-9223372036854775809.xml", true, LLONG_MIN},
    {"id184467440737095516160.xml", true, LLONG_MAX},
    {"ID5.xml", false, 0},
    {"id5.XML", false, 0},
    {"id5.qelx", false, 0},
    {"id5.txt", false, 0},
    {"xid5.xml", false, 0},
    {"idxml", false, 0},
    {"id.qe", false, 0},
};

TEST(cQelDatabaseTest, IdentifiersFromFileNames) {
    qelTest::ScratchFolder temp("qelDatabaseTest");
    unsigned int uiCase = 0;
    for (const NameCase& testCase : nameCases) {
        SCOPED_TRACE(testCase.szName);
        // Each case gets its own folder, so no file of an earlier case is listed and the path
        // differs each time. Setting an unchanged path would keep the old list.
        const std::string szDir = temp.file(std::to_string(uiCase++)) + "/";
        ASSERT_EQ(mkdir(szDir.c_str(), 0700), 0);
        // The file is empty, which shows that listing depends on the name alone and not on the
        // content.
        ASSERT_TRUE(writeFile(szDir + testCase.szName, ""));
        ASSERT_TRUE(cQelDatabase::setDatabasePath(szDir));
        const std::list<long long> liExpected =
            testCase.bListed ? std::list<long long>{testCase.lIdentifier} : std::list<long long>{};
        EXPECT_EQ(listedIdentifiers(), liExpected);
    }
}

TEST(cQelDatabaseTest, ListsSortedIdentifiersAndSkipsFoldersAndOtherFiles) {
    qelTest::ScratchFolder temp("qelDatabaseTest");
    for (const char* szName : {"id7.qel", "id3.xml", "id3.qel", "readme.txt", "id.xml"}) {
        // Only id3.xml holds a root. id3.qel has the same identifier but cannot be loaded, so the
        // result of loading 3 tells which of the two files was used. The std::string makes this a
        // comparison of text, not of pointers.
        ASSERT_TRUE(
            writeFile(temp.file(szName), szName == std::string("id3.xml") ? szRootXml : "x"));
    }
    ASSERT_EQ(mkdir((temp.file("id20.xml")).c_str(), 0700), 0);
    ASSERT_TRUE(cQelDatabase::setDatabasePath(temp.path() + "/"));
    // Two files with one identifier give two entries, "id.xml" counts as 0, and the folder named
    // id20.xml is left out although its name fits.
    EXPECT_EQ(listedIdentifiers(), (std::list<long long>{0, 3, 3, 7}));

    // The identifier 3 belongs to the file that the listing gave first.
    bool bXmlFirst = false;
    // The order of a folder listing is not fixed, so the expected winner is worked out here from
    // the listing itself.
    for (const std::string& szName : cFolder(temp.path()).getFiles()) {
        if (szName == "id3.xml" || szName == "id3.qel") {
            bXmlFirst = szName == "id3.xml";
            break;
        }
    }
    const cRoot* pRoot = cQelDatabase::getInstance()->getQelObject(3);
    // Loading does not fall back to the other file: with id3.qel first the answer is null, even
    // though id3.xml would load.
    EXPECT_EQ(pRoot != nullptr, bXmlFirst);
    EXPECT_EQ(cQelDatabase::getInstance()->getQelObject(20), nullptr);
}

// Setting and rereading the folder

TEST(cQelDatabaseTest, SetDatabasePathRejectsWhatIsNoFolder) {
    qelTest::ScratchFolder temp("qelDatabaseTest");
    ASSERT_TRUE(writeFile(temp.file("id1.xml"), szRootXml));
    ASSERT_TRUE(cQelDatabase::setDatabasePath(temp.path() + "/"));
    // Loading an object first gives the rejected calls below something they could wrongly drop.
    ASSERT_NE(cQelDatabase::getInstance()->getQelObject(1), nullptr);

    // An empty path, a folder that does not exist and a path to a plain file.
    const std::vector<std::string> vecBadPaths = {"", temp.file("missing/"), temp.file("id1.xml")};
    for (const std::string& szPath : vecBadPaths) {
        SCOPED_TRACE(szPath);
        EXPECT_FALSE(cQelDatabase::setDatabasePath(szPath));
        // The overload for C strings is checked beside the one for std::string; both must refuse
        // and leave path, list and loaded objects untouched.
        EXPECT_FALSE(cQelDatabase::setDatabasePath(szPath.c_str()));
        EXPECT_EQ(cQelDatabase::getDatabasePath(), temp.path() + "/");
        EXPECT_EQ(listedIdentifiers(), std::list<long long>{1});
        EXPECT_EQ(loadedCount(), 1u);
    }
    // The cast names the pointer overload, which has to answer a null pointer with false.
    EXPECT_FALSE(cQelDatabase::setDatabasePath(static_cast<const char*>(nullptr)));
    EXPECT_EQ(loadedCount(), 1u);
}

TEST(cQelDatabaseTest, SamePathKeepsLoadedObjectsAnotherFolderDropsThem) {
    qelTest::ScratchFolder first("qelDatabaseTest");
    qelTest::ScratchFolder second("qelDatabaseTest");
    ASSERT_TRUE(writeFile(first.file("id1.xml"), szRootXml));
    ASSERT_TRUE(writeFile(second.file("id2.xml"), szRootXml));
    cQelDatabase* pDatabase = cQelDatabase::getInstance();

    ASSERT_TRUE(cQelDatabase::setDatabasePath(first.path() + "/"));
    cRoot* pRoot = pDatabase->getQelObject(1);
    ASSERT_NE(pRoot, nullptr);
    // A probe: if setting the same path read the folder again, 9 would turn up in the list below.
    ASSERT_TRUE(writeFile(first.file("id9.xml"), szRootXml));
    EXPECT_TRUE(cQelDatabase::setDatabasePath((first.path() + "/").c_str()));
    // Comparing the pointer as well as the key shows that the object was kept, not dropped and
    // loaded anew.
    EXPECT_EQ(pDatabase->getLoadedDatabaseObjects(), (std::map<long long, cRoot*>{{1, pRoot}}));
    EXPECT_EQ(listedIdentifiers(), std::list<long long>{1});

    EXPECT_TRUE(cQelDatabase::setDatabasePath(second.path() + "/"));
    EXPECT_EQ(cQelDatabase::getDatabasePath(), second.path() + "/");
    EXPECT_EQ(loadedCount(), 0u);
    EXPECT_EQ(listedIdentifiers(), std::list<long long>{2});
    // Identifier 1 exists only in the first folder, so neither its object nor its list entry may
    // survive the change.
    EXPECT_EQ(pDatabase->getQelObject(1), nullptr);
    EXPECT_NE(pDatabase->getQelObject(2), nullptr);
}

TEST(cQelDatabaseTest, ReloadReadsTheListAnewAndDropsLoadedObjects) {
    qelTest::ScratchFolder temp("qelDatabaseTest");
    const std::string szDir = temp.file("db/");
    ASSERT_TRUE(makeFolders(szDir));
    ASSERT_TRUE(writeFile(szDir + "id1.xml", szRootXml));
    ASSERT_TRUE(cQelDatabase::setDatabasePath(szDir));
    cQelDatabase* pDatabase = cQelDatabase::getInstance();
    ASSERT_NE(pDatabase->getQelObject(1), nullptr);

    // A file that appears after the listing is not known until it is reread.
    ASSERT_TRUE(writeFile(szDir + "id2.xml", szRootXml));
    EXPECT_EQ(pDatabase->getQelObject(2), nullptr);
    EXPECT_TRUE(cQelDatabase::reloadDatabase());
    EXPECT_EQ(listedIdentifiers(), (std::list<long long>{1, 2}));
    // Reloading drops object 1 although its file has not changed, so pointers obtained before a
    // reload must not be used after it.
    EXPECT_EQ(loadedCount(), 0u);
    EXPECT_NE(pDatabase->getQelObject(2), nullptr);

    // A folder that is gone leaves the list and the loaded objects as they were.
    for (const char* szName : {"id1.xml", "id2.xml"}) {
        ASSERT_EQ(unlink((szDir + szName).c_str()), 0);
    }
    // rmdir removes only an empty folder, hence the unlink calls before it.
    ASSERT_EQ(rmdir(szDir.c_str()), 0);
    ASSERT_FALSE(cFolder(szDir).good());
    EXPECT_FALSE(cQelDatabase::reloadDatabase());
    EXPECT_EQ(listedIdentifiers(), (std::list<long long>{1, 2}));
    // The one object left is 2, loaded after the successful reload; 1 was dropped by that reload
    // and not requested again.
    EXPECT_EQ(loadedCount(), 1u);
}

// Loading objects

struct LoadCase {
    // Used only as the trace text that names the failing case.
    const char* szWhat;
    long long lIdentifier;
    bool bLoaded;
};

// Identifiers 6, 7 and 8 have files and appear in the list but do not load, while 1000 and -5 are
// not listed at all. Both kinds must give null.
const std::vector<LoadCase> loadCases = {
    {"root with a point", 5, true},
    {"name with leading zeros", 42, true},
    {"root after an unknown element", 9, true},
    {"document that does not parse", 6, false},
    {"bare point, no root", 7, false},
    {"compressed file that is no object", 8, false},
    {"identifier without a file", 1000, false},
    {"negative identifier without a file", -5, false},
};

TEST(cQelDatabaseTest, LoadsRootsOnRequestAndKeepsOnlyThose) {
    ASSERT_TRUE(cQelDatabase::setDatabasePath(szObjectsDir));
    EXPECT_EQ(listedIdentifiers(), (std::list<long long>{5, 6, 7, 8, 9, 42}));
    cQelDatabase* pDatabase = cQelDatabase::getInstance();
    std::map<long long, cRoot*> mapExpected;
    // The second round repeats the failing requests too, so an earlier failure must not change the
    // answer.
    for (int iRound = 0; iRound < 2; ++iRound) {
        for (const LoadCase& testCase : loadCases) {
            SCOPED_TRACE(testCase.szWhat);
            cRoot* pRoot = pDatabase->getQelObject(testCase.lIdentifier);
            EXPECT_EQ(pRoot != nullptr, testCase.bLoaded);
            if (pRoot == nullptr) continue;
            EXPECT_EQ(pRoot->getType(), 'r');
            EXPECT_EQ(pRoot->getSuperiorQelElement(), nullptr);
            EXPECT_EQ(pRoot->getNumberOfElements('p'), 1u);
            // The second round answers with the objects of the first.
            if (iRound == 0) mapExpected[testCase.lIdentifier] = pRoot;
            EXPECT_EQ(pRoot, mapExpected[testCase.lIdentifier]);
        }
    }
    // The whole map is compared, so a failed request that left an entry behind, even a null one,
    // would be noticed.
    EXPECT_EQ(pDatabase->getLoadedDatabaseObjects(), mapExpected);
}

TEST(cQelDatabaseTest, LoadedObjectIsNotReadAgainUntilFreed) {
    qelTest::ScratchFolder temp("qelDatabaseTest");
    ASSERT_TRUE(writeFile(temp.file("id5.xml"), szRootXml));
    ASSERT_TRUE(writeFile(temp.file("id6.xml"), szRootXml));
    ASSERT_TRUE(cQelDatabase::setDatabasePath(temp.path()));
    cQelDatabase* pDatabase = cQelDatabase::getInstance();

    // A path set without a closing "/" still reaches the files inside.
    cRoot* pRoot = pDatabase->getQelObject(5);
    ASSERT_NE(pRoot, nullptr);
    // With the file gone, the same pointer can come only from the objects held in memory.
    ASSERT_EQ(unlink((temp.file("id5.xml")).c_str()), 0);
    EXPECT_EQ(pDatabase->getQelObject(5), pRoot);

    pDatabase->freeQelObject(5);
    // Freeing an object twice, or one that was never loaded, must do nothing.
    pDatabase->freeQelObject(5);
    pDatabase->freeQelObject(77);
    EXPECT_EQ(loadedCount(), 0u);
    // 5 is still in the list, but its file was removed above, so loading fails now and must not
    // leave an entry.
    EXPECT_EQ(pDatabase->getQelObject(5), nullptr);
    EXPECT_EQ(loadedCount(), 0u);

    // loadQelObject returns nothing that is checked here, so its effect is read from the map: 6 is
    // added, and 77, which has no file, is not.
    pDatabase->loadQelObject(6);
    pDatabase->loadQelObject(77);
    const std::map<long long, cRoot*> mapLoaded = pDatabase->getLoadedDatabaseObjects();
    ASSERT_EQ(mapLoaded.size(), 1u);
    EXPECT_EQ(mapLoaded.begin()->first, 6);
    EXPECT_EQ(pDatabase->getQelObject(6), mapLoaded.begin()->second);
}

TEST(cQelDatabaseTest, LoadsCompressedObjects) {
    // Starts at a value other than 0, so the check below passes only if restoreXml has set the
    // status.
    int iStatus = -9;
    std::istringstream xml(szRootXml);
    cQelElement* pRead = cQelElement::restoreXml(xml, &iStatus);
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(iStatus, 0);
    std::ostringstream compressed(std::ios::out | std::ios::binary);
    // The result is held back until pRead is deleted, because a failing ASSERT returns at once and
    // would leak the element.
    const bool bStored = pRead->store(compressed);
    cQelElement::deleteObject(pRead);
    ASSERT_TRUE(bStored);

    qelTest::ScratchFolder temp("qelDatabaseTest");
    ASSERT_TRUE(writeFile(temp.file("id11.qel"), compressed.str()));
    // Only the first three bytes are written, which makes a cut-off file: it is listed, but its
    // object must come back as null and not be kept.
    ASSERT_TRUE(writeFile(temp.file("id12.qel"), compressed.str().substr(0, 3)));
    ASSERT_TRUE(cQelDatabase::setDatabasePath(temp.path() + "/"));
    cRoot* pRoot = cQelDatabase::getInstance()->getQelObject(11);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->getNumberOfElements('p'), 1u);
    EXPECT_EQ(cQelDatabase::getInstance()->getQelObject(12), nullptr);
    EXPECT_EQ(loadedCount(), 1u);
}

// The upward search for the database folder

class cQelDatabaseSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The search results are relative paths: start from another path, so
        // that a result equal to an earlier one still reads its folder.
        ASSERT_TRUE(cQelDatabase::setDatabasePath(temp.path() + "/"));
    }

    // googletest builds a new fixture for each test, so every search test has its own scratch
    // folder, ready before SetUp runs.
    qelTest::ScratchFolder temp{"qelDatabaseTest"};
};

struct SearchCase {
    const char* szWhat;
    std::vector<std::string> vecFolders;  // under the temporary folder
    std::string szFile;                   // a plain file, may be empty
    // The path as the search builds it: the way up, "//", the candidate name and a closing "/".
    // From a/b/c, the folder a/b/qelDB is one level up and gives "..//qelDB/". The text is
    // compared exactly, so the doubled slash counts.
    std::string szExpected;
};

// The search starts in a/b/c.
const std::vector<SearchCase> searchCases = {
    {"working directory first", {"a/b/c/qelDb", "a/b/qelDatabase"}, "", ".//qelDb/"},
    {"candidate order", {"a/b/c/qelDB", "a/b/c/qel/qelDatabase"}, "", ".//qelDB/"},
    {"one level up", {"a/b/qelDB", "a/qelDatabase"}, "", "..//qelDB/"},
    {"two levels up, nested name", {"a/qel/qelDb"}, "", "../..//qel/qelDb/"},
    {"a plain file is no folder", {"a/b/c/qel/qelDB"}, "a/b/c/qelDatabase", ".//qel/qelDB/"},
    {"three levels up", {"qelDatabase"}, "", "../../..//qelDatabase/"},
};

TEST_F(cQelDatabaseSearchTest, FindsTheNearestCandidateFolder) {
    unsigned int uiCase = 0;
    for (const SearchCase& testCase : searchCases) {
        SCOPED_TRACE(testCase.szWhat);
        // The increment happens here, so the first case uses folder "0" but identifier 1 in the
        // file names written below.
        const std::string szBase = temp.file(std::to_string(uiCase++)) + "/";
        ASSERT_TRUE(makeFolders(szBase + "a/b/c"));
        for (const std::string& szFolder : testCase.vecFolders) {
            ASSERT_TRUE(makeFolders(szBase + szFolder));
            // Every candidate folder of a case gets the same identifier. Which of them was chosen
            // is therefore shown by the path, while the identifier shows that the list is not left
            // over from another case.
            ASSERT_TRUE(
                writeFile(szBase + szFolder + "/id" + std::to_string(uiCase) + ".xml", szRootXml));
        }
        if (!testCase.szFile.empty()) {
            ASSERT_TRUE(writeFile(szBase + testCase.szFile, ""));
        }
        // Leaves the result of the previous case behind, so that an old path or list cannot pass
        // for a new one.
        ASSERT_TRUE(cQelDatabase::setDatabasePath(temp.path() + "/"));

        // Lives for one pass of the loop, so the next case starts from the original directory
        // again.
        WorkingDirectory cwd(szBase + "a/b/c");
        ASSERT_TRUE(cwd.changed());
        EXPECT_TRUE(cQelDatabase::searchForDatabasePath());
        EXPECT_EQ(cQelDatabase::getDatabasePath(), testCase.szExpected);
        EXPECT_EQ(listedIdentifiers(), std::list<long long>{uiCase});
        // Has to run while cwd is alive: the path found is relative, and the file is opened only
        // on this request.
        EXPECT_NE(cQelDatabase::getInstance()->getQelObject(uiCase), nullptr);
    }
}

// Whether a folder above the temporary folders carries a database name.
bool databaseFolderAbove(const std::string& szPath) {
    char szReal[PATH_MAX];
    // If the path cannot be resolved, the answer is true, which makes the calling test skip
    // instead of judging an unknown place.
    if (realpath(szPath.c_str(), szReal) == nullptr) return true;
    std::string szDir = szReal;
    while (true) {
        const std::string::size_type uiSlash = szDir.find_last_of('/');
        // Cuts the last step before looking, so the starting folder itself is not examined.
        // "/tmp/x" leads to "/tmp" and then to "", where "/qelDatabase" and the other names are
        // tried in the top folder.
        szDir = szDir.substr(0, uiSlash);
        for (const char* szName :
             {"qelDatabase", "qelDb", "qelDB", "qel/qelDatabase", "qel/qelDb", "qel/qelDB"}) {
            if (cFolder(szDir + "/" + szName).good()) return true;
        }
        // Tested after the names, because the empty string stands for the top folder, which must
        // be looked at before the loop ends.
        if (szDir.empty()) return false;
    }
}

TEST_F(cQelDatabaseSearchTest, EndsAtTheTopFolderWhenNothingIsFound) {
    // A database folder further up would be a correct find for the search, and the expectation of
    // false below would not hold.
    if (databaseFolderAbove(temp.path())) GTEST_SKIP() << "a database folder lies above /tmp";
    ASSERT_TRUE(makeFolders(temp.file("a/b/c")));
    WorkingDirectory cwd(temp.file("a/b/c"));
    ASSERT_TRUE(cwd.changed());
    EXPECT_FALSE(cQelDatabase::searchForDatabasePath());
    // A search without a result must leave the path that SetUp set.
    EXPECT_EQ(cQelDatabase::getDatabasePath(), temp.path() + "/");
}

TEST_F(cQelDatabaseSearchTest, EndsWhenTheWorkingDirectoryCannotBeRead) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    ASSERT_TRUE(makeFolders(temp.file("locked/qelDb")));
    // Write and search permission without read: the folder can be entered, but its entries cannot
    // be listed. The qelDb inside must not be found.
    ASSERT_EQ(chmod((temp.file("locked")).c_str(), 0300), 0);
    {
        // The inner block makes cwd leave the locked folder before its permissions are given back.
        WorkingDirectory cwd(temp.file("locked"));
        ASSERT_TRUE(cwd.changed());
        EXPECT_FALSE(cQelDatabase::searchForDatabasePath());
    }
    // Read permission is needed again before the contents of the folder can be listed and removed.
    EXPECT_EQ(chmod((temp.file("locked")).c_str(), 0700), 0);
    EXPECT_EQ(cQelDatabase::getDatabasePath(), temp.path() + "/");
}

// The first instance, each in a process of its own so that no earlier test
// has set the path or made the instance.

bool firstInstanceSearches() {
    // Before any path is set there is nothing to reread: reloading fails and the path is empty.
    // This has to come before the first getInstance, which sets a path by searching. These helpers
    // return bool because the exit code of the child process carries the result.
    if (cQelDatabase::reloadDatabase() || !cQelDatabase::getDatabasePath().empty()) return false;
    qelTest::ScratchFolder temp("qelDatabaseTest");
    // Two candidates are laid out, one in the working directory and one a level above it; the
    // nearer one has to win.
    if (!makeFolders(temp.file("work/qelDb")) || !makeFolders(temp.file("qelDatabase")))
        return false;
    if (!writeFile(temp.file("work/qelDb/id4.xml"), szRootXml)) return false;
    WorkingDirectory cwd(temp.file("work"));
    // No path is set at this point, so this call has to run the search, and cwd must already be in
    // place.
    cQelDatabase* pDatabase = cQelDatabase::getInstance();
    return pDatabase != nullptr && pDatabase == cQelDatabase::getInstance() &&
           cQelDatabase::getDatabasePath() == ".//qelDb/" &&
           pDatabase->getAllDatabaseObjectIdentifiers() == std::list<long long>{4} &&
           pDatabase->getQelObject(4) != nullptr;
}

bool pathSetBeforeIsKept() {
    qelTest::ScratchFolder temp("qelDatabaseTest");
    // work/qelDb is a decoy that a search from the working directory would find. The instance must
    // not search, since a path has been set.
    if (!makeFolders(temp.file("work/qelDb")) || !makeFolders(temp.file("set"))) return false;
    if (!writeFile(temp.file("set/id3.xml"), szRootXml)) return false;
    if (!cQelDatabase::setDatabasePath(temp.file("set/"))) return false;
    WorkingDirectory cwd(temp.file("work"));
    cQelDatabase* pDatabase = cQelDatabase::getInstance();
    return cQelDatabase::getDatabasePath() == temp.file("set/") &&
           pDatabase->getAllDatabaseObjectIdentifiers() == std::list<long long>{3};
}

bool deletedInstanceFreesObjectsAndKeepsTheList() {
    if (!cQelDatabase::setDatabasePath(szObjectsDir)) return false;
    cQelDatabase* pDatabase = cQelDatabase::getInstance();
    // Two objects are loaded so that deleting the instance has something to free.
    if (pDatabase->getQelObject(5) == nullptr || pDatabase->getQelObject(42) == nullptr) {
        return false;
    }
    delete pDatabase;
    // No root may be built from here on: the roots keep the old instance.
    cQelDatabase* pNew = cQelDatabase::getInstance();
    // Path and identifier list outlive the deleted instance, so the new one starts with both, but
    // with no loaded objects.
    return pNew != nullptr && pNew->getLoadedDatabaseObjects().empty() &&
           cQelDatabase::getDatabasePath() == szObjectsDir &&
           pNew->getAllDatabaseObjectIdentifiers() == (std::list<long long>{5, 6, 7, 8, 9, 42});
}

TEST(cQelDatabaseInstanceTest, FirstInstanceInAFreshProcess) {
    // In this style the child starts the test program anew instead of continuing a copy of the
    // parent, so the state left by earlier tests is absent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The helper returns before std::exit is called, so its local objects are destroyed in the
    // child; std::exit alone would skip them. Code 0 means that all its checks held, and the empty
    // pattern accepts any error output.
    EXPECT_EXIT(std::exit(firstInstanceSearches() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(pathSetBeforeIsKept() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(deletedInstanceFreesObjectsAndKeepsTheList() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
