#include "tools/cTemporaryOutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// As many links in a row as Linux follows before it gives up.
constexpr int iMaxLinksFollowed = 40;

// The folder part of a name, with its final slash; empty for the working folder.
std::string folderOf(const std::string& szName) {
    const std::string::size_type uiSlash = szName.rfind('/');
    return uiSlash == std::string::npos ? std::string() : szName.substr(0, uiSlash + 1);
}

std::string baseOf(const std::string& szName) {
    const std::string::size_type uiSlash = szName.rfind('/');
    return uiSlash == std::string::npos ? szName : szName.substr(uiSlash + 1);
}

// The ending of a base name from its last dot on; empty without one (a
// leading dot starts no ending).
std::string endingOf(const std::string& szBase) {
    const std::string::size_type uiDot = szBase.rfind('.');
    return uiDot == std::string::npos || uiDot == 0 ? std::string() : szBase.substr(uiDot);
}

// The name a symbolic link chain ends in, which need not exist; a chain
// too long is left where it stopped (and fails to open).
std::string followLinks(const std::string& szName) {
    std::filesystem::path path(szName);
    std::error_code error;
    for (int i = 0; i < iMaxLinksFollowed; ++i) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

// The permissions a newly created file gets.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666) & ~mask;
}

}  // namespace

cTemporaryOutputFile::cTemporaryOutputFile(const std::string& szTargetName)
    : szTargetName(szTargetName),
      szFinalName(followLinks(szTargetName)),
      bStreamOpened(false),
      bCreated(false),
      bDirect(false) {
    struct stat status {};
    if (stat(szFinalName.c_str(), &status) != 0) {
        if (errno == ENOENT) createTemporary();
        return;
    }
    // A folder cannot be replaced by a file, which the rename will say.
    const bool bFolder = S_ISDIR(status.st_mode);
    // Only what the user could open for writing is written or replaced.
    if (!bFolder && access(szFinalName.c_str(), W_OK) != 0) return;
    if (bFolder || S_ISREG(status.st_mode)) {
        createTemporary();
        return;
    }
    // A pipe or a device takes the data itself.
    bDirect = true;
    bCreated = true;
    szTemporaryName = szFinalName;
}

void cTemporaryOutputFile::createTemporary() {
    // Visible and unique, telling whose unfinished output it is, with the
    // target's ending.
    const std::string szBase = baseOf(szFinalName);
    const std::string szEnding = endingOf(szBase);
    const std::string szTemplate = folderOf(szFinalName) +
                                   szBase.substr(0, szBase.size() - szEnding.size()) +
                                   ".partial-XXXXXX" + szEnding;
    std::vector<char> buffer(szTemplate.begin(), szTemplate.end());
    buffer.push_back('\0');
    const int iFile = mkstemps(buffer.data(), static_cast<int>(szEnding.size()));
    if (iFile < 0) return;
    bCreated = true;
    szTemporaryName = buffer.data();
    const bool bModeSet = fchmod(iFile, newFileMode()) == 0;
    if (close(iFile) != 0 || !bModeSet) discard();
}

bool cTemporaryOutputFile::takeOverReplacedStatus() const {
    struct stat status {};
    if (stat(szFinalName.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return true;
    // Root replacing another user's file gives it back to that user.
    const bool bOwnerKept =
        geteuid() != 0 || chown(szTemporaryName.c_str(), status.st_uid, status.st_gid) == 0;
    return bOwnerKept && chmod(szTemporaryName.c_str(), status.st_mode & 07777) == 0;
}

cTemporaryOutputFile::~cTemporaryOutputFile() {
    discard();
}

bool cTemporaryOutputFile::isCreated() const {
    return bCreated;
}

const std::string& cTemporaryOutputFile::getTargetName() const {
    return szTargetName;
}

bool cTemporaryOutputFile::isWrittenDirectly() const {
    return bDirect;
}

const std::string& cTemporaryOutputFile::getTemporaryName() const {
    return szTemporaryName;
}

std::ostream& cTemporaryOutputFile::getStream(std::ios::openmode mode) {
    if (!bStreamOpened) {
        bStreamOpened = true;
        if (bCreated) {
            stream.open(szTemporaryName, mode | std::ios::out | std::ios::trunc);
        } else {
            stream.setstate(std::ios::failbit);
        }
    }
    return stream;
}

bool cTemporaryOutputFile::commit() {
    if (!bCreated) return false;
    if (bStreamOpened) {
        stream.flush();
        const bool bWritten = static_cast<bool>(stream);
        stream.close();
        if (!bWritten || stream.fail()) {
            discard();
            return false;
        }
    }
    if (!bDirect && (!takeOverReplacedStatus() ||
                     std::rename(szTemporaryName.c_str(), szFinalName.c_str()) != 0)) {
        discard();
        return false;
    }
    bCreated = false;
    return true;
}

void cTemporaryOutputFile::discard() {
    if (stream.is_open()) stream.close();
    if (bCreated && !bDirect) std::remove(szTemporaryName.c_str());
    bCreated = false;
}
