/*
 * Implements a type element keyed by a signed 64-bit identifier. Equality, hash, XML attribute and
 * compressed record all rest on that one field, and the two restore methods overwrite it in place.
 * The compressed record is the kind byte 0xE0 plus form bits, followed by no field, an 8-bit or a
 * 64-bit field; getCompressedSize and store must choose the width by the same helper, or the
 * announced size would differ from what is written.
 */
#include "values/cTypeExtObjectInput.h"

#include <tinyxml.h>

#include <climits>
#include <string>

#include "values/cDomainIntegerBit.h"
#include "values/cDomainVectorBasis.h"
#include "values/qelNumberText.h"

namespace qel {

cTypeExtObjectInput::cTypeExtObjectInput(long long lIdentifier) : lIdentifier(lIdentifier) {}

unsigned int cTypeExtObjectInput::getType() const {
    return 16;
}

bool cTypeExtObjectInput::isCompatible(const cDomain& domain) const {
    // This test goes by isVector and not by the type name, so it can admit vector domains that
    // getVectorDomain turns down.
    const cDomainVectorBasis* pVector = getAnyVectorDomain(&domain);
    return pVector != nullptr && hasScalarElements(*pVector);
}

cDomain* cTypeExtObjectInput::getStandardDomain() const {
    // One 8-bit integer element with an open end, since the type itself does not fix how many
    // values there are.
    return newVectorDomain({new cDomainIntegerBit(8)}, true);
}

bool cTypeExtObjectInput::operator==(const cTypeElement& typeElement) const {
    const cTypeExtObjectInput* pOther = dynamic_cast<const cTypeExtObjectInput*>(&typeElement);
    return pOther != nullptr && pOther->lIdentifier == lIdentifier;
}

std::size_t cTypeExtObjectInput::getElementTypeHash() const {
    // Hashes the same field that operator== compares, so equal types hash alike; a negative
    // identifier is converted to its unsigned 64-bit pattern.
    return hashElementTypeKey(static_cast<unsigned long long>(lIdentifier));
}

cTypeExtObjectInput* cTypeExtObjectInput::clone() const {
    return new cTypeExtObjectInput(*this);
}

unsigned long long cTypeExtObjectInput::getCompressedSize() const {
    // In bits: identifier 0 takes 8, -5 takes 16 (0xE2, then 0xFB) and 1000 takes 72 (0xE4, then
    // 64 bits).
    return 8 + getSignedNumberFieldBits(lIdentifier);
}

bool cTypeExtObjectInput::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    return storeXmlElement(ostream, "externObjectInput",
                           {{"identifier", std::to_string(lIdentifier)}}, pDomain);
}

cDomain* cTypeExtObjectInput::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                                   bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"externObjectInput"})) return nullptr;
    // The full signed 64-bit identifier; a text that holds no such number keeps it.
    readDecimalText(pXmlElement->Attribute("identifier"), LLONG_MIN, LLONG_MAX, lIdentifier);
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeExtObjectInput::store(std::ostream& stream, char& cRestBits,
                                unsigned char& uiRestBitPosition) const {
    return storeNumberRecord(stream, cRestBits, uiRestBitPosition, 0xE0,
                             static_cast<unsigned long long>(lIdentifier),
                             getSignedNumberFieldBits(lIdentifier));
}

int cTypeExtObjectInput::restore(cReadBits& iBitStream) {
    // Starts from the present identifier because a field that is cut short leaves ulNumber
    // untouched, and the line after the read writes it back in any case.
    unsigned long long ulNumber = static_cast<unsigned long long>(lIdentifier);
    const int iStatus =
        restoreNumberRecord(iBitStream, 0xE0, NUMBER_FORMS_WITH_ZERO, true, ulNumber);
    lIdentifier = static_cast<long long>(ulNumber);
    return iStatus;
}

long long cTypeExtObjectInput::getExtObjectIdentifier() const {
    return lIdentifier;
}

}  // namespace qel
