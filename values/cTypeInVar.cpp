/*
 * Implements a type element keyed by the number of an input variable. Equality, hash, XML
 * attribute and compressed record use only that number, and the restore methods replace it in
 * place. Compatibility and the standard domain are left to the base class, since the value is a
 * single scalar and not a vector.
 */
#include "values/cTypeInVar.h"

#include <string>

#include "values/qelStatus.h"

namespace qel {

cTypeInVar::cTypeInVar(unsigned int uiNumber) : uiInputVariable(uiNumber) {}

unsigned int cTypeInVar::getType() const {
    return 5;
}

bool cTypeInVar::operator==(const cTypeElement& typeElement) const {
    const cTypeInVar* pOther = dynamic_cast<const cTypeInVar*>(&typeElement);
    return pOther != nullptr && pOther->uiInputVariable == uiInputVariable;
}

std::size_t cTypeInVar::getElementTypeHash() const {
    return hashElementTypeKey(static_cast<unsigned long long>(uiInputVariable));
}

cTypeInVar* cTypeInVar::clone() const {
    return new cTypeInVar(*this);
}

unsigned long long cTypeInVar::getCompressedSize() const {
    // Without the zero form a number field is always present: number 3 takes 16 bits (0x2A, then
    // 3) and 1000 takes 72 (0x2C, then 64 bits).
    return 8 + getNumberFieldBits(uiInputVariable, false);
}

bool cTypeInVar::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    return storeXmlElement(ostream, "inVar", {{"number", std::to_string(uiInputVariable)}},
                           pDomain);
}

cDomain* cTypeInVar::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                          bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"inVar"})) return nullptr;
    int iNumber = 0;
    // Here a missing or unreadable number merges status 2 into the result and the number becomes
    // 0, not the old value; reading goes on, so the domain can still be returned.
    if (!restoreXmlIntAttribute(pXmlElement, "number", iNumber)) mergeStatus(outStatus, 2);
    uiInputVariable = static_cast<unsigned int>(iNumber);
    return restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
}

bool cTypeInVar::store(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const {
    return storeNumberRecord(stream, cRestBits, uiRestBitPosition, 0x28, uiInputVariable,
                             getNumberFieldBits(uiInputVariable, false));
}

int cTypeInVar::restore(cReadBits& iBitStream) {
    unsigned long long ulNumber = uiInputVariable;
    const int iStatus =
        restoreNumberRecord(iBitStream, 0x28, NUMBER_FORMS_WITHOUT_ZERO, false, ulNumber);
    uiInputVariable = static_cast<unsigned int>(ulNumber);
    return iStatus;
}

bool cTypeInVar::isInherited() const {
    // Input variables are numbered per root, so a sub-root must not take over this domain.
    return false;
}

unsigned int cTypeInVar::getNumberOfInputVariable() const {
    return uiInputVariable;
}

}  // namespace qel
