/*
 * Creates type elements from a bit stream or from XML and supplies the defaults and helpers that
 * the kinds build on. Reading has two steps: the type byte or element name selects an empty object
 * of the right kind, then that object's own virtual method reads the rest. Problems are merged
 * into a status passed by reference, so an object can come back together with a non-zero status.
 * The remaining helpers write and read type bytes, number records and XML elements, and test which
 * domains fit a kind.
 */
#include "values/cTypeElement.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>

#include "values/cDomainIntegerBasis.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cReadBits.h"
#include "values/cTypeArea.h"
#include "values/cTypeComments.h"
#include "values/cTypeDimension.h"
#include "values/cTypeExtObject.h"
#include "values/cTypeExtObjectInput.h"
#include "values/cTypeExtSubobject.h"
#include "values/cTypeInVar.h"
#include "values/cTypeProperty.h"
#include "values/cTypeQelMatrix.h"
#include "values/cTypeQelSet.h"
#include "values/cTypeUnderFunction.h"
#include "values/cTypeVariable.h"
#include "values/nBitStream.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"
#include "values/qelTypeByte.h"

namespace qel {

namespace {

// The kind named by a type byte (its low three bits cleared), null for none.
cTypeElement* newTypeForByte(unsigned char ucKindByte) {
    switch (ucKindByte) {
        case 0x08:
            return new cTypeDimension(0u);
        case 0x10:
            return new cTypeUnderFunction();
        case 0x18:
            return new cTypeArea();
        case 0x20:
            return new cTypeProperty(0, 2);
        case 0x28:
            return new cTypeInVar(0);
        case 0x88:
            return new cTypeVariable();
        case 0x90:
            return new cTypeComments();
        case 0xC0:
            return new cTypeExtObject();
        case 0xC8:
            return new cTypeExtSubobject(0);
        case 0xD0:
            return new cTypeQelSet(0);
        case 0xD8:
            return new cTypeQelMatrix(0);
        case 0xE0:
            return new cTypeExtObjectInput(0);
        default:
            return nullptr;
    }
}

// The kind named by an XML element name, null for none.
cTypeElement* newTypeForXmlName(const std::string& szName) {
    if (szName == "dim") return new cTypeDimension(0u);
    if (szName == "inVar") return new cTypeInVar(0);
    if (szName == "subfunction" || szName == "underfunction") return new cTypeUnderFunction();
    if (szName == "area" || szName == "underarea") return new cTypeArea();
    if (szName == "property") return new cTypeProperty(0, 2);
    if (szName == "variable") return new cTypeVariable();
    if (szName == "comments") return new cTypeComments();
    if (szName == "externObject") return new cTypeExtObject();
    if (szName == "externObjectInput") return new cTypeExtObjectInput(0);
    if (szName == "externSubobject") return new cTypeExtSubobject(0);
    if (szName == "setElement") return new cTypeQelSet(0);
    if (szName == "matrixElement") return new cTypeQelMatrix(0);
    return nullptr;
}

}  // namespace

cTypeElement::~cTypeElement() = default;

// The default for kinds with plain numeric values; it goes by the start of the domain's type name,
// so every domain whose name begins that way is accepted.
bool cTypeElement::isCompatible(const cDomain& domain) const {
    return hasTypePrefix(&domain, "DomainNaturalNumber") ||
           hasTypePrefix(&domain, "DomainInteger") || hasTypePrefix(&domain, "DomainRational");
}

// The caller owns the new domain.
cDomain* cTypeElement::getStandardDomain() const {
    return new cDomainNaturalNumberBit(16);
}

// Compares elements as keys of domain entries. A kind may override it to be looser than
// operator==, but getElementTypeHash must then give equal keys the same hash.
bool cTypeElement::equalElementType(const cTypeElement& typeElement) const {
    return *this == typeElement;
}

// Hashes the type code alone, which suits kinds without data; kinds told apart by a number can use
// hashElementTypeKey.
std::size_t cTypeElement::getElementTypeHash() const {
    return std::hash<unsigned int>()(getType());
}

std::size_t cTypeElement::hashElementTypeKey(unsigned long long ulNumber) const {
    // The factor leaves room for type codes up to 31, so number and code do not overlap: number 3
    // with code 5 gives 101. A larger code could share its key with another pair.
    return std::hash<unsigned long long>()(ulNumber * 32 + getType());
}

bool cTypeElement::equal(const cTypeElement& typeElement) const {
    return *this == typeElement;
}

// Compares kinds only, so a kind with data of its own has to override it, as cTypeDimension and
// cTypeDefiner do.
bool cTypeElement::operator==(const cTypeElement& typeElement) const {
    return getType() == typeElement.getType();
}

bool cTypeElement::isInherited() const {
    return true;
}

// The caller owns the returned object and must look at outStatus as well, because an object whose
// own restore failed is still returned. Null comes back only if the byte could not be read or
// names no kind.
cTypeElement* cTypeElement::restore(cReadBits& iBitStream, int& outStatus) {
    unsigned int uiTypeByte = 0;
    // The byte is only peeked at, because the restore of the chosen kind reads its type byte
    // itself.
    const int iTypeStatus = peekTypeByte(iBitStream, uiTypeByte);
    if (iTypeStatus != 0) {
        mergeStatus(outStatus, iTypeStatus);
        return nullptr;
    }
    cTypeElement* pTypeElement = newTypeForByte(static_cast<unsigned char>(uiTypeByte & 0xF8));
    if (pTypeElement == nullptr) {
        mergeStatus(outStatus, 2);
        return nullptr;
    }
    mergeStatus(outStatus, pTypeElement->restore(iBitStream));
    return pTypeElement;
}

// Both returned pointers belong to the caller, and either may be null. A null element merges
// status -1, an unknown name status 2; the second return value is whatever domain the kind has
// read.
std::pair<cTypeElement*, cDomain*> cTypeElement::restoreXmlTypeWithDomain(
    const TiXmlElement* pXmlElement, int& outStatus, bool bRestoreDomain) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return {nullptr, nullptr};
    }
    cTypeElement* pTypeElement = newTypeForXmlName(pXmlElement->ValueStr());
    if (pTypeElement == nullptr) {
        mergeStatus(outStatus, 2);
        return {nullptr, nullptr};
    }
    // The under-function type always reads the domain written inside it.
    const bool bReadDomain = bRestoreDomain || pTypeElement->getType() == 3;
    cDomain* pDomain = pTypeElement->restoreXmlWithDomain(pXmlElement, outStatus, bReadDomain);
    return {pTypeElement, pDomain};
}

// For callers that want the type without a domain. Since one kind reads its domain even so, a
// domain may still arrive and has to be freed here.
cTypeElement* cTypeElement::restoreXmlType(const TiXmlElement* pXmlElement, int& outStatus) {
    const std::pair<cTypeElement*, cDomain*> read =
        restoreXmlTypeWithDomain(pXmlElement, outStatus, false);
    if (read.second != nullptr) {
        delete read.second;
        // Notes the dropped domain with status 1, but only if nothing else has been reported.
        if (outStatus == 0) outStatus = 1;
    }
    return read.first;
}

// Accepts domains that cannot hold a negative number: natural numbers, and integers whose minimum
// is at least 0. Null and domains that are not scalar are refused.
bool cTypeElement::isCounterDomain(const cDomain* pDomain) {
    if (pDomain == nullptr || !pDomain->isScalar()) return false;
    if (hasTypePrefix(pDomain, "DomainNaturalNumber")) return true;
    if (hasTypePrefix(pDomain, "DomainInteger")) {
        const cDomainIntegerBasis* pInteger = dynamic_cast<const cDomainIntegerBasis*>(pDomain);
        return pInteger != nullptr && pInteger->getMinimumUnscaled() >= 0;
    }
    return false;
}

bool cTypeElement::storeTypeByte(std::ostream& stream, char& cRestBits,
                                 unsigned char& uiRestBitPosition, unsigned char ucTypeByte) {
    // The position counts bits within one started byte, so only 0 to 7 can be continued.
    if (uiRestBitPosition > 7) return false;
    const unsigned int uiTypeByte = ucTypeByte;
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiTypeByte, 8);
}

// For records that consist of the type byte alone. A failed read keeps its own status; the caller
// chooses the one for a byte that does not match.
int cTypeElement::restoreBareTypeByte(cReadBits& iBitStream, unsigned char ucTypeByte,
                                      int iWrongStatus) {
    unsigned int uiRead = 0;
    const int iStatus = readTypeByte(iBitStream, uiRead);
    if (iStatus != 0) return iStatus;
    return (uiRead == ucTypeByte) ? 0 : iWrongStatus;
}

// Chooses among the widths a number record can express: 255 takes 8 bits and 256 already 64. Zero
// takes no field only if the kind allows that form, otherwise 8 bits.
unsigned int cTypeElement::getNumberFieldBits(unsigned long long ulNumber, bool bZeroForm) {
    if (ulNumber == 0 && bZeroForm) return 0;
    return (ulNumber <= 255) ? 8 : 64;
}

// The signed counterpart: -128 and 127 take 8 bits, 128 takes 64, and 0 has no field.
unsigned int cTypeElement::getSignedNumberFieldBits(long long lNumber) {
    if (lNumber == 0) return 0;
    return (-128 <= lNumber && lNumber <= 127) ? 8 : 64;
}

// Expects a kind byte with its low three bits clear, as the field width is coded there: 0 for
// none, 2 for 8 bits, 4 for 64. Kind 0xD0 with number 5 gives 0xD2 and 8 bits, with number 300 it
// gives 0xD4 and 64 bits. Widths other than 0, 8 and 64 must not be passed, since the reader knows
// no others.
bool cTypeElement::storeNumberRecord(std::ostream& stream, char& cRestBits,
                                     unsigned char& uiRestBitPosition, unsigned char ucKindByte,
                                     unsigned long long ulNumber, unsigned int uiFieldBits) {
    const unsigned char ucForm = (uiFieldBits == 0) ? 0 : ((uiFieldBits == 8) ? 2 : 4);
    if (!storeTypeByte(stream, cRestBits, uiRestBitPosition,
                       static_cast<unsigned char>(ucKindByte | ucForm))) {
        return false;
    }
    if (uiFieldBits == 0) return true;
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, ulNumber,
                             static_cast<unsigned char>(uiFieldBits));
}

// Reads what storeNumberRecord writes. If the field ends too early, the result is -2 and ulNumber
// keeps its old value.
int cTypeElement::restoreNumberRecord(cReadBits& iBitStream, unsigned char ucKindByte,
                                      eNumberForms numberForms, bool bSigned,
                                      unsigned long long& ulNumber) {
    unsigned int uiTypeByte = 0;
    const int iStatus = readTypeByte(iBitStream, ucKindByte, 0xF8, uiTypeByte);
    if (iStatus != 0) return iStatus;
    // Keeps the two bits that code the width; the lowest bit is ignored.
    const unsigned int uiForm = uiTypeByte & 6;
    unsigned int uiFieldBits = 64;
    if (uiForm == 2) {
        uiFieldBits = 8;
    } else if (numberForms != NUMBER_FORMS_WIDE_DEFAULT && uiForm != 4) {
        ulNumber = 0;
        return (uiForm == 0 && numberForms == NUMBER_FORMS_WITH_ZERO) ? 0 : -2;
    }
    unsigned long long ulRead = 0;
    unsigned int uiRead = 0;
    if (bSigned) {
        long long lRead = 0;
        uiRead = iBitStream.readBits(lRead, uiFieldBits);
        // Signed values travel as their two's complement, so -1 becomes 2^64 - 1 and the caller
        // converts it back.
        ulRead = static_cast<unsigned long long>(lRead);
    } else {
        uiRead = iBitStream.readBits(ulRead, uiFieldBits);
    }
    if (uiRead != uiFieldBits || !iBitStream.getStream().good()) return -2;
    ulNumber = ulRead;
    return 0;
}

// Names and attribute values are written as they are, without escaping, so callers must pass text
// that needs none.
void cTypeElement::storeXmlStartTag(std::ostream& ostream, const std::string& szName,
                                    const tXmlAttributes& attributes, bool bEmpty,
                                    bool bBlankBeforeClose) {
    ostream << '<' << szName;
    for (const auto& attribute : attributes) {
        ostream << ' ' << attribute.first << "=\"" << attribute.second << '"';
    }
    if (bBlankBeforeClose) ostream << ' ';
    ostream << (bEmpty ? "/>" : ">") << std::endl;
}

// If the domain cannot be written, the end tag is left out and the result is false. The final test
// also catches earlier failures of the stream, which stay set.
bool cTypeElement::storeXmlDomainAndEndTag(std::ostream& ostream, const std::string& szName,
                                           const cDomain* pDomain) {
    if (pDomain != nullptr && !pDomain->storeXml(ostream)) return false;
    ostream << "</" << szName << ">" << std::endl;
    return !ostream.fail();
}

bool cTypeElement::storeXmlElement(std::ostream& ostream, const std::string& szName,
                                   const tXmlAttributes& attributes, const cDomain* pDomain,
                                   bool bBlankBeforeClose) {
    // Without a domain the start tag closes itself, so no end tag may follow.
    storeXmlStartTag(ostream, szName, attributes, pDomain == nullptr, bBlankBeforeClose);
    if (pDomain == nullptr) return !ostream.fail();
    return storeXmlDomainAndEndTag(ostream, szName, pDomain);
}

// Keeps two failures apart in the status: -1 for no element, -2 for one of another name. Callers
// must stop on false, as they go on to use the pointer.
bool cTypeElement::isXmlElementOf(const TiXmlElement* pXmlElement, int& outStatus,
                                  std::initializer_list<const char*> names) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return false;
    }
    const std::string& szName = pXmlElement->ValueStr();
    for (const char* szAccepted : names) {
        if (szName == szAccepted) return true;
    }
    mergeStatus(outStatus, -2);
    return false;
}

// Expects the domain as the only child element. With several, the first is still read and status 2
// is merged.
cDomain* cTypeElement::restoreXmlDomainChild(const TiXmlElement* pXmlElement, int& outStatus,
                                             bool bRestoreDomain) {
    if (!bRestoreDomain) return nullptr;
    const TiXmlElement* pDomainElement = pXmlElement->FirstChildElement();
    if (pDomainElement != nullptr && pDomainElement->NextSiblingElement() != nullptr) {
        mergeStatus(outStatus, 2);
    }
    return restoreXmlDomain(pDomainElement, outStatus);
}

cDomain* cTypeElement::restoreXmlDomain(const TiXmlElement* pDomainElement, int& outStatus) {
    if (pDomainElement == nullptr) {
        mergeStatus(outStatus, 2);
        return nullptr;
    }
    // A local status keeps the domain's reader from overwriting what outStatus already holds; the
    // two are merged afterwards. The domain is returned whatever its status, and the caller owns
    // it.
    int iDomainStatus = 0;
    cDomain* pDomain = cDomain::restoreXml(pDomainElement, iDomainStatus);
    mergeStatus(outStatus, iDomainStatus);
    return pDomain;
}

// On false, iValue is unchanged, which lets callers preset a default. The text 4294967295 arrives
// as -1 and turns back into 4294967295 when cast to unsigned int.
bool cTypeElement::restoreXmlIntAttribute(const TiXmlElement* pXmlElement, const char* szName,
                                          int& iValue) {
    // The writer writes unsigned 32-bit numbers, which pass the int range;
    // their low 32 bits are the value.
    long long lRead = 0;
    if (!readDecimalText(pXmlElement->Attribute(szName), INT_MIN, UINT_MAX, lRead)) return false;
    iValue = static_cast<int>(static_cast<unsigned int>(lRead));
    return true;
}

// The text 12abc gives 12, -1 gives 4294967295, and 5000000000 is cut to the upper bound, also
// 4294967295.
unsigned int cTypeElement::getLeadingNumber(const std::string& szText) {
    // Kinds and directions are unsigned 32-bit and written so; negative
    // numbers keep their two's complement, as the int attribute reading does.
    // Read as the C library reads a leading number: beyond the range, its bound.
    long long lNumber = 0;
    bool bInRange = false;
    scanDecimalInteger(szText.c_str(), INT_MIN, UINT_MAX, lNumber, bInRange);
    return static_cast<unsigned int>(lNumber);
}

// Takes over the given elements, so callers must pass separate heap objects and not use them
// afterwards. The owning pointers are set up before the vector is built, so the elements are freed
// even if its constructor throws.
cDomain* cTypeElement::newVectorDomain(const std::vector<cDomain*>& vecElements, bool bOpenEnd) {
    // The vector domain clones its elements; the given ones are freed here.
    std::vector<std::unique_ptr<cDomain>> owned(vecElements.begin(), vecElements.end());
    if (bOpenEnd) return new cDomainVectorOpenEnd(vecElements);
    return new cDomainVector(vecElements);
}

// Tests for a family of domains by the start of the type name. Null and names shorter than the
// prefix give false.
bool cTypeElement::hasTypePrefix(const cDomain* pDomain, const char* szPrefix) {
    if (pDomain == nullptr) return false;
    return pDomain->getType().compare(0, std::strlen(szPrefix), szPrefix) == 0;
}

// Unlike isCounterDomain, this sets no lower limit and does not ask whether the domain is scalar.
bool cTypeElement::isNaturalOrIntegerDomain(const cDomain* pDomain) {
    return hasTypePrefix(pDomain, "DomainNaturalNumber") || hasTypePrefix(pDomain, "DomainInteger");
}

// Selects by type name, while getAnyVectorDomain asks the domain itself through isVector. Both
// return null if the domain is not a cDomainVectorBasis, and the pointer stays owned by the
// domain's owner.
const cDomainVectorBasis* cTypeElement::getVectorDomain(const cDomain* pDomain) {
    if (!hasTypePrefix(pDomain, "DomainVector")) return nullptr;
    return dynamic_cast<const cDomainVectorBasis*>(pDomain);
}

const cDomainVectorBasis* cTypeElement::getAnyVectorDomain(const cDomain* pDomain) {
    if (pDomain == nullptr || !pDomain->isVector()) return nullptr;
    return dynamic_cast<const cDomainVectorBasis*>(pDomain);
}

// Elements are numbered from 1. A vector without elements passes, and a null element fails.
bool cTypeElement::hasScalarElements(const cDomainVectorBasis& domain) {
    const unsigned int uiElements = domain.getNumberOfElements();
    for (unsigned int uiElement = 1; uiElement <= uiElements; ++uiElement) {
        const cDomain* pElement = domain.getElementDomain(uiElement);
        if (pElement == nullptr || !pElement->isScalar()) return false;
    }
    return true;
}

}  // namespace qel
