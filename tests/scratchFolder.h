// A new empty folder under the system's temporary folder for one test,
// removed with everything in it when the object goes.
#ifndef QEL_TESTS_SCRATCHFOLDER_H
#define QEL_TESTS_SCRATCHFOLDER_H

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace qelTest {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& szPrefix = "qelTest") {
        const std::string szTemplate =
            (std::filesystem::temp_directory_path() / (szPrefix + "-XXXXXX")).string();
        std::vector<char> buffer(szTemplate.begin(), szTemplate.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) szPath = buffer.data();
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        if (szPath.empty()) return;
        std::error_code error;
        // A folder made read-only by a test must become writable again first.
        std::filesystem::permissions(szPath, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(szPath, error);
    }

    // Empty when the folder could not be made.
    const std::string& path() const { return szPath; }
    // The path of a name inside the folder.
    std::string file(const std::string& szName) const { return szPath + "/" + szName; }
    // The names of the entries, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(szPath)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string szPath;
};

}  // namespace qelTest

#endif
