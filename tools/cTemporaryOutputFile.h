// An output file that appears only complete. A regular file (or a name not
// yet taken) is written into a new temporary file beside it (same folder,
// unique name "<stem>.partial-XXXXXX<ending>"), which replaces it by a
// rename once the whole write succeeded; the replaced file's mode is kept.
// A symbolic link is followed to the file it names, which is the one
// replaced. Anything else that is not a regular file (a pipe, a device) is
// written directly. An existing file the user may not write is refused.
// A temporary file not committed is removed.
#ifndef QEL_TOOLS_CTEMPORARYOUTPUTFILE_H
#define QEL_TOOLS_CTEMPORARYOUTPUTFILE_H

#include <fstream>
#include <ios>
#include <string>

class cTemporaryOutputFile {
public:
    // Creates the temporary file; see isCreated.
    explicit cTemporaryOutputFile(const std::string& szTargetName);
    cTemporaryOutputFile(const cTemporaryOutputFile&) = delete;
    cTemporaryOutputFile& operator=(const cTemporaryOutputFile&) = delete;
    // Removes the temporary file unless it was committed.
    ~cTemporaryOutputFile();

    // Whether there is a file to write to (false when the target may not be
    // written or its folder cannot take a new file).
    bool isCreated() const;
    const std::string& getTargetName() const;
    // Whether the target is a pipe or a device, written directly: it takes
    // every write as it comes, and a reader cannot tell a draft from the end.
    bool isWrittenDirectly() const;
    // The name to write to; it ends like the target's name, so that a
    // writer choosing its format by the ending chooses the same. For a
    // target written directly it is the target's name.
    const std::string& getTemporaryName() const;
    // The file to write to as a stream, opened once (truncating it).
    std::ostream& getStream(std::ios::openmode mode = std::ios::out);

    // Closes the stream, if one was opened, and renames the temporary file
    // over the target; false, and the temporary file removed, when the
    // stream failed at any point or the rename failed.
    bool commit();
    // Removes the temporary file.
    void discard();

private:
    // Makes the temporary file beside the final name.
    void createTemporary();
    // Gives the temporary file the mode (and, for root, the owner) of the
    // regular file it is about to replace; true without one.
    bool takeOverReplacedStatus() const;

    std::string szTargetName;
    // The target with its symbolic links followed.
    std::string szFinalName;
    std::string szTemporaryName;
    std::ofstream stream;
    bool bStreamOpened;
    bool bCreated;
    // Written into the target itself: nothing to rename or remove.
    bool bDirect;
};

#endif
