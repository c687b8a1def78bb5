/*
 * Implements the kind with type code 2, which adds no data of its own: in the stream it is the
 * single byte 0x18, in XML an area element around an optional domain. The reading and writing is
 * handed to helpers of cTypeElement, so the code here only fixes the byte, the names and the shape
 * of a matching domain.
 */
#include "values/cTypeArea.h"

#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVectorBasis.h"

namespace qel {

unsigned int cTypeArea::getType() const {
    return 2;
}

bool cTypeArea::isCompatible(const cDomain& domain) const {
    // Element 1 counts the subareas, element 2 holds a subarea's two bounds.
    const cDomainVectorBasis* pVector = getVectorDomain(&domain);
    if (pVector == nullptr || pVector->getNumberOfElements() != 2) return false;
    // A counter may not go below 0, so an integer domain with minimum -1 fails here, though it
    // would pass as a bound.
    if (!isCounterDomain(pVector->getElementDomain(1))) return false;
    const cDomainVectorBasis* pBounds = getAnyVectorDomain(pVector->getElementDomain(2));
    return pBounds != nullptr && pBounds->getNumberOfElements() == 2 &&
           isNaturalOrIntegerDomain(pBounds->getElementDomain(1)) &&
           isNaturalOrIntegerDomain(pBounds->getElementDomain(2));
}

cDomain* cTypeArea::getStandardDomain() const {
    return newVectorDomain(
        {new cDomainNaturalNumberBit(8),
         newVectorDomain({new cDomainNaturalNumberBit(16), new cDomainNaturalNumberBit(16)})});
}

cTypeArea* cTypeArea::clone() const {
    return new cTypeArea(*this);
}

unsigned long long cTypeArea::getCompressedSize() const {
    return 8;
}

bool cTypeArea::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    return storeXmlElement(ostream, "area", {}, pDomain);
}

cDomain* cTypeArea::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                         bool bRestoreDomain) {
    // Both names are read, but storeXml writes only the first.
    if (!isXmlElementOf(pXmlElement, outStatus, {"area", "underarea"})) return nullptr;
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeArea::store(std::ostream& stream, char& cRestBits,
                      unsigned char& uiRestBitPosition) const {
    return storeTypeByte(stream, cRestBits, uiRestBitPosition, 0x18);
}

// A byte such as 0x1A also leads cTypeElement::restore to this class, because it clears the low
// three bits, but gives status 2 here.
int cTypeArea::restore(cReadBits& iBitStream) {
    return restoreBareTypeByte(iBitStream, 0x18, 2);
}

}  // namespace qel
