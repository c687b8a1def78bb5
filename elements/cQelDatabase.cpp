/*
 * Finds a folder of object files, indexes the file names by the number after "id" and turns a file
 * into a root object at its first request. The state is static, so the static path calls work
 * before an instance exists, and the instance methods read what those calls filled in. A path
 * leads to the index, the index to a file, and the file to the map of loaded objects. Listing a
 * folder again deletes the loaded objects, so root pointers handed out earlier must not be used
 * after it.
 */
#include "elements/cQelDatabase.h"

#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "elements/cFolder.h"
#include "elements/cQelElement.h"
#include "elements/cRoot.h"
#include "values/qelNumberText.h"

namespace qel {

namespace {

// The order is the preference: below one prefix the first folder that opens is taken.
const char* const aszCandidateFolders[] = {"qelDatabase/",     "qelDb/",     "qelDB/",
                                           "qel/qelDatabase/", "qel/qelDb/", "qel/qelDB/"};

bool endsWith(const std::string& szText, const std::string& szEnd) {
    // The size test has to come first, because the unsigned subtraction would wrap for a text
    // shorter than the ending.
    return szText.size() >= szEnd.size() &&
           szText.compare(szText.size() - szEnd.size(), szEnd.size(), szEnd) == 0;
}

// The number at the front of szText, as the C library's atol reads it:
// leading white space and a sign are accepted, reading stops at the first
// non-digit, no digits give 0, a number beyond 64 bits gives its bound.
long long readIdentifier(const std::string& szText) {
    long long lIdentifier = 0;
    bool bInRange = false;
    scanDecimalInteger(szText.c_str(), LLONG_MIN, LLONG_MAX, lIdentifier, bInRange);
    return lIdentifier;
}

// Whether the prefix names a folder already searched; enters it otherwise.
bool wasSearched(const std::string& szPrefix, std::set<std::pair<dev_t, ino_t>>& setSearched) {
    struct stat info;
    // A prefix that cannot be examined counts as searched, which ends the search. Device and inode
    // identify the folder whatever "../" chain leads to it.
    if (stat(szPrefix.c_str(), &info) != 0) return true;
    return !setSearched.insert(std::make_pair(info.st_dev, info.st_ino)).second;
}

}  // namespace

cQelDatabase* cQelDatabase::pQelDbInstance = nullptr;
std::string cQelDatabase::szDatabasePath;
std::list<long long> cQelDatabase::liDatabaseIdentifiers;
// Of several files with one number, such as id7.qel and id7.xml, the name that the folder lists
// first stays here, as insert leaves an existing entry alone.
std::map<long long, std::string> cQelDatabase::mapDatabaseIdentifiers;
std::map<long long, cRoot*> cQelDatabase::mapLoadedDatabaseObjects;
// Defined last, so that it is destroyed before the state it cleans up.
cQelDatabase::cQelDatabaseDeleter cQelDatabase::qelDatabaseDeleter;

cQelDatabase::cQelDatabaseDeleter::~cQelDatabaseDeleter() {
    delete pQelDbInstance;
    pQelDbInstance = nullptr;
}

cQelDatabase* cQelDatabase::getInstance() {
    // The result of new is not needed here, since the constructor enters itself in pQelDbInstance.
    if (pQelDbInstance == nullptr) new cQelDatabase();
    return pQelDbInstance;
}

cQelDatabase::cQelDatabase() {
    pQelDbInstance = this;
    // A path set before the first getInstance is kept; the search runs only when there is none.
    if (szDatabasePath.empty()) searchForDatabasePath();
}

cQelDatabase::~cQelDatabase() {
    // Only the registered instance may free the shared objects.
    if (pQelDbInstance != this) return;
    freeAllObjects();
    pQelDbInstance = nullptr;
}

bool cQelDatabase::searchForDatabasePath() {
    std::string szPrefix = "./";
    // Above the top folder every further "../" names the top folder again.
    std::set<std::pair<dev_t, ino_t>> setSearched;
    // Tries the prefixes "./", "../", "../../" and so on until a candidate opens, a prefix cannot
    // be opened or a folder comes round again.
    while (true) {
        const cFolder prefixFolder(szPrefix);
        if (!prefixFolder.good() || wasSearched(szPrefix, setSearched)) return false;
        for (const char* szCandidate : aszCandidateFolders) {
            std::string szPath;
            if (szCandidate[0] == '/') {
                if (szPrefix != "./") continue;
                szPath = szCandidate;
            } else {
                szPath = szPrefix + "/" + szCandidate;
            }
            if (cFolder(szPath).good()) return setDatabasePath(szPath);
        }
        szPrefix = (szPrefix == "./") ? std::string("../") : szPrefix + "../";
    }
}

bool cQelDatabase::setDatabasePath(const std::string& szPath) {
    if (szPath.empty()) return false;
    // The same text keeps the index and the loaded objects; reloadDatabase is the way to read the
    // folder again.
    if (szPath == szDatabasePath) return true;
    const cFolder folder(szPath);
    if (!folder.good()) return false;
    // Stored only once the folder has opened, so a failed call leaves the former database in
    // place.
    szDatabasePath = szPath;
    return loadListContainedDbObjects(folder);
}

bool cQelDatabase::setDatabasePath(const char* szPath) {
    if (szPath == nullptr) return false;
    return setDatabasePath(std::string(szPath));
}

std::string cQelDatabase::getDatabasePath() {
    return szDatabasePath;
}

bool cQelDatabase::reloadDatabase() {
    if (szDatabasePath.empty()) return false;
    const cFolder folder(szDatabasePath);
    if (!folder.good()) return false;
    return loadListContainedDbObjects(folder);
}

bool cQelDatabase::loadListContainedDbObjects(const cFolder& folder) {
    if (!folder.good()) return false;
    freeAllObjects();
    liDatabaseIdentifiers.clear();
    mapDatabaseIdentifiers.clear();

    const std::string szStart = "id";
    for (const std::string& szName : folder.getFiles()) {
        // Six characters is the shortest possible match: "id.qel" passes and gets identifier 0,
        // having no digits.
        if (szName.size() < 6 || szName.compare(0, 2, szStart) != 0) continue;
        if (!endsWith(szName, ".qel") && !endsWith(szName, ".xml")) continue;
        // For "id12.qel" the text read is "12.qel", which gives 12.
        const long long lIdentifier = readIdentifier(szName.substr(2));
        liDatabaseIdentifiers.push_back(lIdentifier);
        mapDatabaseIdentifiers.insert(std::make_pair(lIdentifier, szName));
    }
    liDatabaseIdentifiers.sort();
    return true;
}

std::list<long long> cQelDatabase::getAllDatabaseObjectIdentifiers() const {
    return liDatabaseIdentifiers;
}

std::map<long long, cRoot*> cQelDatabase::getLoadedDatabaseObjects() {
    return mapLoadedDatabaseObjects;
}

cRoot* cQelDatabase::getQelObject(long long lIdentifier) {
    // An object already loaded is returned as it is, so repeated requests share one root.
    const auto itLoaded = mapLoadedDatabaseObjects.find(lIdentifier);
    if (itLoaded != mapLoadedDatabaseObjects.end()) return itLoaded->second;
    const auto itName = mapDatabaseIdentifiers.find(lIdentifier);
    if (itName == mapDatabaseIdentifiers.end()) return nullptr;

    const std::string& szName = itName->second;
    std::string szFilePath = szDatabasePath;
    if (!endsWith(szFilePath, "/")) szFilePath += "/";
    szFilePath += szName;

    int iStatus = 0;
    cQelElement* pElement = nullptr;
    if (endsWith(szName, ".xml")) {
        std::ifstream file(szFilePath);
        pElement = cQelElement::restoreXml(file, &iStatus);
    } else {
        std::ifstream file(szFilePath, std::ios::in | std::ios::binary);
        pElement = cQelElement::restore(file, &iStatus);
    }
    // A failed load leaves no entry, so the next request tries the file again.
    if (pElement == nullptr) return nullptr;
    // Only whole objects are kept: a file may hold a bare element.
    if (iStatus < 0 || pElement->getType() != 'r') {
        cQelElement::deleteObject(pElement);
        return nullptr;
    }
    cRoot* pRoot = static_cast<cRoot*>(pElement);
    mapLoadedDatabaseObjects[lIdentifier] = pRoot;
    return pRoot;
}

void cQelDatabase::loadQelObject(long long lIdentifier) {
    getQelObject(lIdentifier);
}

void cQelDatabase::freeQelObject(long long lIdentifier) {
    const auto itLoaded = mapLoadedDatabaseObjects.find(lIdentifier);
    if (itLoaded == mapLoadedDatabaseObjects.end()) return;
    cRoot* pRoot = itLoaded->second;
    // The entry goes before the object, so the map holds no pointer to a root that is being
    // deleted.
    mapLoadedDatabaseObjects.erase(itLoaded);
    pRoot->deleteObject();
}

void cQelDatabase::freeAllObjects() {
    // Taken out first, so that the map is empty while the objects go.
    std::map<long long, cRoot*> mapObjects = std::move(mapLoadedDatabaseObjects);
    // A moved-from map has no guaranteed content; clear makes it empty for certain.
    mapLoadedDatabaseObjects.clear();
    for (auto& entry : mapObjects) entry.second->deleteObject();
}

}  // namespace qel
