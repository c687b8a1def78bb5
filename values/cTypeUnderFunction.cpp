/*
 * Stores and restores a type element that carries no data beyond its identity: a single type byte
 * in the bit stream, or an XML element without attributes of its own that may hold a domain.
 */
#include "values/cTypeUnderFunction.h"

namespace qel {

unsigned int cTypeUnderFunction::getType() const {
    return 3;
}

cTypeUnderFunction* cTypeUnderFunction::clone() const {
    return new cTypeUnderFunction(*this);
}

unsigned long long cTypeUnderFunction::getCompressedSize() const {
    return 8;
}

bool cTypeUnderFunction::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    return storeXmlElement(ostream, "subfunction", {}, pDomain);
}

cDomain* cTypeUnderFunction::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                                  bool bRestoreDomain) {
    // Both names are accepted on reading, though storeXml writes only the first. With another name
    // no domain is read and the result is null.
    if (!isXmlElementOf(pXmlElement, outStatus, {"subfunction", "underfunction"})) return nullptr;
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeUnderFunction::store(std::ostream& stream, char& cRestBits,
                               unsigned char& uiRestBitPosition) const {
    return storeTypeByte(stream, cRestBits, uiRestBitPosition, 0x10);
}

int cTypeUnderFunction::restore(cReadBits& iBitStream) {
    // The byte must stay equal to the one store writes, or stored elements can no longer be read
    // back.
    return restoreBareTypeByte(iBitStream, 0x10, -2);
}

}  // namespace qel
