// Reads a whole Qel object from a file: a name ending ".xml" (compared
// case-sensitively) is read as XML from a text stream, every other name in
// the compressed form from a binary stream.
#ifndef QEL_TOOLS_COBJECTFILEREADER_H
#define QEL_TOOLS_COBJECTFILEREADER_H

#include <fstream>
#include <string>

namespace qel {
class cQelElement;
}

class cObjectFileReader {
public:
    // Opens the file in the mode its name selects.
    explicit cObjectFileReader(const std::string& szFileName);
    cObjectFileReader(const cObjectFileReader&) = delete;
    cObjectFileReader& operator=(const cObjectFileReader&) = delete;

    // Whether the last four characters of the name are ".xml".
    static bool isXmlFileName(const std::string& szFileName);
    bool isXml() const;
    // Whether the stream was good after opening.
    bool isOpen() const;
    // "Restoring Qel object in the Xml format from the file " (or "in the
    // compressed format") and the quoted name.
    std::string getRestoringText() const;

    // Reads the object and closes the file. The status starts at 0; a
    // negative status comes with no object. The caller owns the object.
    qel::cQelElement* read(int* pOutStatus);

private:
    std::string szFileName;
    bool bXml;
    std::ifstream file;
};

#endif
