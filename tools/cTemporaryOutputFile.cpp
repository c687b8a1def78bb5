#include "tools/cTemporaryOutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The folder part of a name, with its final slash; empty for the working folder.
std::string folderOf(const std::string& szName) {
    const std::string::size_type uiSlash = szName.rfind('/');
    return uiSlash == std::string::npos ? std::string() : szName.substr(0, uiSlash + 1);
}

std::string baseOf(const std::string& szName) {
    const std::string::size_type uiSlash = szName.rfind('/');
    return uiSlash == std::string::npos ? szName : szName.substr(uiSlash + 1);
}

// The permissions a newly created file gets.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666) & ~mask;
}

}  // namespace

cTemporaryOutputFile::cTemporaryOutputFile(const std::string& szTargetName)
    : szTargetName(szTargetName), bStreamOpened(false), bCreated(false) {
    // Hidden, unique, and ending in the target's own name.
    const std::string szSuffix = "-" + baseOf(szTargetName);
    const std::string szTemplate = folderOf(szTargetName) + ".qelTemporary.XXXXXX" + szSuffix;
    std::vector<char> buffer(szTemplate.begin(), szTemplate.end());
    buffer.push_back('\0');
    const int iFile = mkstemps(buffer.data(), static_cast<int>(szSuffix.size()));
    if (iFile < 0) return;
    bCreated = true;
    szTemporaryName = buffer.data();
    const bool bModeSet = fchmod(iFile, newFileMode()) == 0;
    if (close(iFile) != 0 || !bModeSet) discard();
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
    if (std::rename(szTemporaryName.c_str(), szTargetName.c_str()) != 0) {
        discard();
        return false;
    }
    bCreated = false;
    return true;
}

void cTemporaryOutputFile::discard() {
    if (stream.is_open()) stream.close();
    if (bCreated) std::remove(szTemporaryName.c_str());
    bCreated = false;
}
