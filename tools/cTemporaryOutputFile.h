// An output file that appears only complete: everything is written into a
// new temporary file beside the target (same folder, unique name, same
// ending), which replaces the target by a rename once the whole write
// succeeded. A temporary file not committed is removed.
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

    // Whether the temporary file exists (false when the target's folder
    // cannot take a new file).
    bool isCreated() const;
    const std::string& getTargetName() const;
    // The name to write to; it ends like the target's name, so that a
    // writer choosing its format by the ending chooses the same.
    const std::string& getTemporaryName() const;
    // The temporary file as a stream, opened once (truncating it).
    std::ostream& getStream(std::ios::openmode mode = std::ios::out);

    // Closes the stream, if one was opened, and renames the temporary file
    // over the target; false, and the temporary file removed, when the
    // stream failed at any point or the rename failed.
    bool commit();
    // Removes the temporary file.
    void discard();

private:
    std::string szTargetName;
    std::string szTemporaryName;
    std::ofstream stream;
    bool bStreamOpened;
    bool bCreated;
};

#endif
