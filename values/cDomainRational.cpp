/*
 * Reads and writes the description of a domain whose values are a mantissa times a power of two.
 * In XML as in the bit record, the description is a thin frame around two complete sub-domain
 * descriptions, the mantissa first and the exponent second. The general cDomain readers create
 * each sub-domain, and a helper checks its kind and hands it over to the object. The arithmetic on
 * values is left to the base class.
 */
#include "values/cDomainRational.h"

#include <tinyxml.h>

#include <string>

#include "values/cDomainNaturalNumberBit.h"
#include "values/cReadBits.h"
#include "values/nBitStream.h"
#include "values/qelStatus.h"
#include "values/qelTypeByte.h"

namespace qel {

namespace {

// Only the four integer kinds serve as mantissa or exponent domain.
cDomainIntegerBasis* asIntegerDomain(cDomain* pDomain) {
    // rfind with position 0 is a prefix test, so "DomainNaturalNumberBit" passes as a natural
    // number. On a null result the caller still owns the domain.
    const std::string szType = pDomain->getType();
    if (szType.rfind("DomainNaturalNumber", 0) != 0 && szType.rfind("DomainInteger", 0) != 0) {
        return nullptr;
    }
    return dynamic_cast<cDomainIntegerBasis*>(pDomain);
}

// Takes a sub-domain read by a factory: a failed, missing or wrong one gives
// a negative status and is deleted; otherwise it replaces *ppTarget.
int takeSubDomain(cDomain* pDomain, int iStatus, cDomainIntegerBasis** ppTarget) {
    if (iStatus < 0) {
        delete pDomain;
        // The record has begun: a sub-record with nothing to read is cut short.
        return (iStatus == -1) ? -2 : iStatus;
    }
    cDomainIntegerBasis* pInteger = (pDomain == nullptr) ? nullptr : asIntegerDomain(pDomain);
    if (pInteger == nullptr) {
        delete pDomain;
        return -2;
    }
    // The old sub-domain is deleted once the new one has been accepted, so a failed read leaves
    // the previous one in place.
    delete *ppTarget;
    *ppTarget = pInteger;
    // A status above 0 is passed on with the domain taken over, so the caller can report it.
    return iStatus;
}

}  // namespace

cDomainRational::cDomainRational(const cDomainIntegerBasis& mantissa,
                                 const cDomainIntegerBasis& exponent)
    : cDomainRationalBasis(mantissa, exponent) {}

// The two domains of width 0 are placeholders: they give the object valid sub-domains even when
// reading fails, and takeSubDomain deletes them when it installs real ones.
cDomainRational::cDomainRational(const TiXmlElement* pXmlElement, int& outStatus)
    : cDomainRationalBasis(cDomainNaturalNumberBit(0), cDomainNaturalNumberBit(0)) {
    outStatus = restoreXml(pXmlElement);
}

cDomainRational::cDomainRational(const cDomainRational& domain) : cDomainRationalBasis(domain) {}

std::string cDomainRational::getType() const {
    return "DomainRational";
}

cDomainRational* cDomainRational::clone() const {
    return new cDomainRational(*this);
}

unsigned long cDomainRational::getCompressedSize() const {
    if (pMantissa == nullptr || pExponent == nullptr) return 0;
    // The 8 bits are the type byte; the sub-domains follow without separators or lengths.
    return 8 + pMantissa->getCompressedSize() + pExponent->getCompressedSize();
}

bool cDomainRational::storeXml(std::ostream& ostream) const {
    if (pMantissa == nullptr || pExponent == nullptr) return false;
    ostream << "<rational>\n";
    const bool bStored = pMantissa->storeXml(ostream) && pExponent->storeXml(ostream);
    // The end tag is written even after a sub-domain has failed, which keeps the element closed;
    // the result still reports the failure.
    ostream << "</rational>\n";
    return bStored && !ostream.fail();
}

int cDomainRational::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (pXmlElement->ValueStr() != "rational") return -2;
    const TiXmlElement* pMantissaElement = pXmlElement->FirstChildElement();
    if (pMantissaElement == nullptr) return -2;
    int iStatus = 0;
    cDomain* pRead = cDomain::restoreXml(pMantissaElement, iStatus);
    int iResult = takeSubDomain(pRead, iStatus, &pMantissa);
    // Stop before the exponent. If the exponent fails instead, the mantissa has already been
    // replaced, so a negative status does not mean an unchanged object.
    if (iResult < 0) return iResult;
    const TiXmlElement* pExponentElement = pMantissaElement->NextSiblingElement();
    if (pExponentElement == nullptr) return -2;
    // Start again from 0, so that a status from the mantissa is not taken for one of the exponent.
    iStatus = 0;
    pRead = cDomain::restoreXml(pExponentElement, iStatus);
    const int iExponentResult = takeSubDomain(pRead, iStatus, &pExponent);
    mergeStatus(iResult, iExponentResult);
    return iResult;
}

bool cDomainRational::store(std::ostream& stream, char& cRestBits,
                            unsigned char& uiRestBitPosition) const {
    // These checks precede the first write, so a refusal here leaves the stream untouched. The
    // position counts within one byte, hence at most 7.
    if (pMantissa == nullptr || pExponent == nullptr || uiRestBitPosition > 7) return false;
    const unsigned int uiTypeByte = 0x80;
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiTypeByte, 8) &&
           pMantissa->store(stream, cRestBits, uiRestBitPosition) &&
           pExponent->store(stream, cRestBits, uiRestBitPosition);
}

int cDomainRational::restore(cReadBits& iBitStream) {
    unsigned int uiTypeByte = 0;
    const int iTypeStatus = readTypeByte(iBitStream, 0x80, 0xFC, uiTypeByte);
    // Any status other than 0 ends the read before a sub-domain is touched.
    if (iTypeStatus != 0) return iTypeStatus;
    int iStatus = 0;
    cDomain* pRead = cDomain::restore(iBitStream, iStatus);
    int iResult = takeSubDomain(pRead, iStatus, &pMantissa);
    if (iResult < 0) return iResult;
    iStatus = 0;
    // The record holds no lengths: the exponent starts at the bit where reading the mantissa
    // stopped.
    pRead = cDomain::restore(iBitStream, iStatus);
    mergeStatus(iResult, takeSubDomain(pRead, iStatus, &pExponent));
    return iResult;
}

}  // namespace qel
