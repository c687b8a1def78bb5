/*
 * Reads a folder through opendir and readdir, asks stat about each name, and afterwards answers
 * from the lists kept in memory. Both constructors run update(), so an object is either filled or
 * marked not good as soon as it exists. The getters for single fields go through getInfo by name,
 * which searches from the front and falls back to a zeroed record. The answers are a snapshot: a
 * change on disk shows only after another update().
 */
#include "elements/cFolder.h"

#include <dirent.h>

#include <cstring>
#include <vector>

cFolder::cFolder(const std::string& szInPath) : szPath(szInPath) {
    update();
}

cFolder::cFolder(const char* szInPath) : szPath(szInPath != nullptr ? szInPath : "") {
    update();
}

bool cFolder::update() {
    // Emptied before the folder is opened, so a failed update leaves no entries of an earlier one.
    liEntries.clear();
    liSubFolders.clear();
    liFiles.clear();
    bGood = true;

    DIR* pDir = opendir(szPath.c_str());
    if (pDir == nullptr) {
        bGood = false;
        return false;
    }
    // All names first, so that the folder is closed before the status queries.
    std::vector<std::string> vecNames;
    while (const dirent* pEntry = readdir(pDir)) vecNames.emplace_back(pEntry->d_name);
    closedir(pDir);

    for (const std::string& szName : vecNames) {
        const std::string szEntryPath = szPath + "/" + szName;
        struct stat info = emptyInfo();
        // stat follows symbolic links, so a link to a folder counts as a folder. A name whose
        // status cannot be read, such as a dangling link, is skipped without touching bGood.
        if (stat(szEntryPath.c_str(), &info) != 0) continue;
        liEntries.emplace_back(szName, info);
        if (S_ISDIR(info.st_mode)) {
            liSubFolders.push_back(szName);
        } else if (S_ISREG(info.st_mode)) {
            // Sockets, pipes and devices appear in liEntries only.
            liFiles.push_back(szName);
        }
    }
    return bGood;
}

bool cFolder::good() const {
    return bGood;
}

struct stat cFolder::getInfo(unsigned int uiEntryNumber) const {
    if (uiEntryNumber == 0) uiEntryNumber = 1;
    unsigned int uiNumber = 1;
    for (const auto& entry : liEntries) {
        if (uiNumber == uiEntryNumber) return entry.second;
        ++uiNumber;
    }
    return emptyInfo();
}

struct stat cFolder::getInfo(const std::string& szEntryName) const {
    for (const auto& entry : liEntries) {
        if (entry.first == szEntryName) return entry.second;
    }
    return emptyInfo();
}

off_t cFolder::getSize(const std::string& szEntryName) const {
    // A size of 0 means an empty file or an unlisted name alike.
    return getInfo(szEntryName).st_size;
}

uid_t cFolder::getUserId(const std::string& szEntryName) const {
    return getInfo(szEntryName).st_uid;
}

gid_t cFolder::getGroupId(const std::string& szEntryName) const {
    return getInfo(szEntryName).st_gid;
}

time_t cFolder::getLastAccessTime(const std::string& szEntryName) const {
    return getInfo(szEntryName).st_atime;
}

time_t cFolder::getLastChangeTime(const std::string& szEntryName) const {
    return getInfo(szEntryName).st_mtime;
}

time_t cFolder::getLastStatusChangeTime(const std::string& szEntryName) const {
    return getInfo(szEntryName).st_ctime;
}

std::list<std::string> cFolder::getFiles() const {
    return liFiles;
}

std::list<std::string> cFolder::getSubFolders() const {
    return liSubFolders;
}

std::list<std::string> cFolder::getAllEntries() const {
    std::list<std::string> liNames;
    for (const auto& entry : liEntries) liNames.push_back(entry.first);
    return liNames;
}

struct stat cFolder::emptyInfo() {
    struct stat info;
    std::memset(&info, 0, sizeof(info));
    return info;
}
