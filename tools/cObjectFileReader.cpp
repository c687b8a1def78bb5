/*
 * Restores one Qel object from a file, in the form its name selects. The flag set at construction
 * decides the open mode, the restore function and the wording of the message, so these three
 * always agree. Reading closes the file, so a reader serves for one object.
 */
#include "tools/cObjectFileReader.h"

#include "elements/cQelElement.h"

cObjectFileReader::cObjectFileReader(const std::string& szFileName)
    : szFileName(szFileName), bXml(isXmlFileName(szFileName)) {
    file.open(szFileName, bXml ? std::ios::in : std::ios::in | std::ios::binary);
}

bool cObjectFileReader::isXmlFileName(const std::string& szFileName) {
    static const std::string szEnding = ".xml";
    // The size test must come first, as the subtraction would wrap around for a name shorter than
    // the ending. For "a.xml" the comparison starts at position 1.
    return szFileName.size() >= szEnding.size() &&
           szFileName.compare(szFileName.size() - szEnding.size(), szEnding.size(), szEnding) == 0;
}

bool cObjectFileReader::isXml() const {
    return bXml;
}

bool cObjectFileReader::isOpen() const {
    return file.is_open() && file.good();
}

std::string cObjectFileReader::getRestoringText() const {
    return std::string("Restoring Qel object in the ") + (bXml ? "Xml" : "compressed") +
           " format from the file \"" + szFileName + "\"";
}

qel::cQelElement* cObjectFileReader::read(int* pOutStatus) {
    int iStatus = 0;
    qel::cQelElement* pObject = bXml ? qel::cQelElement::restoreXml(file, &iStatus)
                                     : qel::cQelElement::restore(file, &iStatus);
    file.close();
    // The readers promise no object with a negative status; hold them to it.
    if (iStatus < 0 && pObject != nullptr) {
        qel::cQelElement::deleteObject(pObject);
        pObject = nullptr;
    }
    if (pOutStatus != nullptr) *pOutStatus = iStatus;
    return pObject;
}
