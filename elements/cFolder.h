// A directory listing: the entries of one folder with their file status,
// split into sub-folders and regular files, in the order the folder gave them.
#ifndef QEL_ELEMENTS_CFOLDER_H
#define QEL_ELEMENTS_CFOLDER_H

#include <sys/stat.h>
#include <sys/types.h>

#include <list>
#include <string>
#include <utility>

// Stands at global level, outside the object library's namespace.
class cFolder {
public:
    explicit cFolder(const std::string& szInPath);
    // A null path reads as the empty path, which names no folder.
    explicit cFolder(const char* szInPath);

    // Reads the folder again; the good flag.
    bool update();
    // Whether the folder could be opened at the last update.
    bool good() const;

    // The status of the entry with the number (1-based, 0 counting as 1) or
    // the name; all zeros when there is no such entry.
    struct stat getInfo(unsigned int uiEntryNumber) const;
    struct stat getInfo(const std::string& szEntryName) const;

    // Fields of the status of a named entry; 0 for a name that is not listed.
    off_t getSize(const std::string& szEntryName) const;
    uid_t getUserId(const std::string& szEntryName) const;
    gid_t getGroupId(const std::string& szEntryName) const;
    time_t getLastAccessTime(const std::string& szEntryName) const;
    // The time of the last modification.
    time_t getLastChangeTime(const std::string& szEntryName) const;
    time_t getLastStatusChangeTime(const std::string& szEntryName) const;

    std::list<std::string> getFiles() const;
    std::list<std::string> getSubFolders() const;
    std::list<std::string> getAllEntries() const;

private:
    static struct stat emptyInfo();

    std::string szPath;
    bool bGood = false;
    std::list<std::pair<std::string, struct stat>> liEntries;
    std::list<std::string> liSubFolders;
    std::list<std::string> liFiles;
};

#endif
