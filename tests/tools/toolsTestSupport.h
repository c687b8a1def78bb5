// Shared helpers of the image and program tests: a scratch folder removed
// afterwards, whole files as text, and runs of a built program with its
// standard output and error caught in files.
#ifndef QEL_TESTS_TOOLS_TOOLSTESTSUPPORT_H
#define QEL_TESTS_TOOLS_TOOLSTESTSUPPORT_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scratchFolder.h"

namespace qelTest {

inline bool fileExists(const std::string& szName) {
    std::error_code error;
    return std::filesystem::exists(szName, error);
}

inline std::string readFile(const std::string& szName) {
    std::ifstream file(szName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& szName, const std::string& szContent) {
    std::ofstream file(szName, std::ios::binary | std::ios::trunc);
    file << szContent;
}

// A named pipe with a reader that is there before any writer comes, so that
// neither waits; what was written is read once the writer has closed it (at
// most what the pipe holds, 64 KiB).
class PipeWithReader {
public:
    explicit PipeWithReader(const std::string& szName) : szName(szName) {
        if (mkfifo(szName.c_str(), 0600) == 0)
            iReader = open(szName.c_str(), O_RDONLY | O_NONBLOCK);
    }
    PipeWithReader(const PipeWithReader&) = delete;
    PipeWithReader& operator=(const PipeWithReader&) = delete;
    ~PipeWithReader() {
        if (iReader >= 0) close(iReader);
    }

    bool good() const { return iReader >= 0; }
    std::string readAll() const {
        std::string szRead;
        char buffer[4096];
        for (ssize_t iRead; (iRead = read(iReader, buffer, sizeof(buffer))) > 0;) {
            szRead.append(buffer, static_cast<std::size_t>(iRead));
        }
        return szRead;
    }
    // Whether the name still stands for the pipe (and was not replaced).
    bool isStillAPipe() const {
        struct stat status {};
        return stat(szName.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    }

private:
    std::string szName;
    int iReader = -1;
};

// What a program run left: its exit code and both streams.
struct RunResult {
    int iExitCode = -1;
    std::string szOut;
    std::string szErr;
};

inline std::string quoted(const std::string& szText) {
    std::string szQuoted = "'";
    for (char c : szText) {
        if (c == '\'') {
            szQuoted += "'\\''";
        } else {
            szQuoted += c;
        }
    }
    return szQuoted + "'";
}

// Runs the program with the arguments from the folder; the standard input
// is empty, the standard output goes to szStdout when given (else to a
// file in the folder).
// A shell prefix (szSetUp, e.g. "ulimit -f 1; ") runs before the program.
inline RunResult runProgram(const ScratchFolder& folder, const std::string& szProgram,
                            const std::vector<std::string>& vecArguments,
                            const std::string& szStdout = "", const std::string& szSetUp = "") {
    const std::string szOut = szStdout.empty() ? folder.file(".stdout") : szStdout;
    const std::string szErr = folder.file(".stderr");
    std::string szCommand = "cd " + quoted(folder.path()) + " && " + szSetUp + quoted(szProgram);
    for (const std::string& szArgument : vecArguments) szCommand += " " + quoted(szArgument);
    szCommand += " </dev/null >" + quoted(szOut) + " 2>" + quoted(szErr);
    const int iStatus = std::system(szCommand.c_str());
    RunResult result;
    if (iStatus != -1 && WIFEXITED(iStatus)) result.iExitCode = WEXITSTATUS(iStatus);
    std::error_code error;
    if (std::filesystem::is_regular_file(szOut, error)) result.szOut = readFile(szOut);
    result.szErr = readFile(szErr);
    std::filesystem::remove(szErr, error);
    if (szStdout.empty()) std::filesystem::remove(szOut, error);
    return result;
}

// Files may grow to a few hundred bytes only, and a write beyond fails
// (the signal it raises is ignored).
const std::string szSmallFiles = "trap '' XFSZ; ulimit -f 1; ";

// The status in a reading line "... (return status=<n>)"; 0 without one.
inline int statusInLine(const std::string& szLine) {
    const std::string szKey = "(return status=";
    const std::string::size_type uiAt = szLine.find(szKey);
    return uiAt == std::string::npos ? 0 : std::atoi(szLine.c_str() + uiAt + szKey.size());
}

}  // namespace qelTest

#endif
