/*
 * Builds domain objects from a compressed bit stream or from XML, and supplies the default answers
 * that concrete kinds can override. Both static readers refuse bad input or too deep nesting, pick
 * a kind from the type byte or element name, and let the new object read its own content. A
 * nesting count shared by both on a thread stays raised while a record is read. Problems are
 * merged into the caller's status, and null comes back when no object was made.
 */
#include "values/cDomain.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "values/cDomainInteger.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/cDomainReference.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cReadBits.h"
#include "values/cTypeVariable.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"
#include "values/qelTypeByte.h"

namespace qel {

namespace {

// Levels of domain records being read on this thread; a hostile file could
// otherwise nest records until the stack overflows.
thread_local unsigned int uiDomainNesting = 0;

// Holds one nesting level for the length of a scope. The destructor gives it back on every way
// out, an exception included; a copy would lower the count twice for one raise.
class cNestingGuard {
public:
    cNestingGuard() { ++uiDomainNesting; }
    ~cNestingGuard() { --uiDomainNesting; }
    cNestingGuard(const cNestingGuard&) = delete;
    cNestingGuard& operator=(const cNestingGuard&) = delete;
};

bool isNestedTooDeep() {
    // Tested before the level is raised, so a limit of 3 would admit counts 0, 1 and 2 and refuse
    // a fourth level.
    return uiDomainNesting >= limits::uiMaxDomainNesting;
}

// An empty domain of the kind that a record's type byte names, or null.
cDomain* createForTypeByte(unsigned int uiTypeByte) {
    // The two low bits do not affect the choice: 0xC6 becomes 0xC4 and gives a vector, while 0x84
    // stays 0x84, matches no case and gives null.
    switch (uiTypeByte & 0xFC) {
        case 0x00:
            return new cDomainNaturalNumberBit(0);
        case 0x04:
            return new cDomainNaturalNumber(0);
        case 0x40:
            return new cDomainIntegerBit(0);
        case 0x44:
            return new cDomainInteger(0, 0);
        case 0x80:
            return new cDomainRational(cDomainNaturalNumber(0), cDomainNaturalNumber(0));
        case 0xC0:
        case 0xC4:
            return new cDomainVector(std::vector<cDomain*>());
        case 0xE0:
        case 0xE4:
            return new cDomainVectorOpenEnd(std::vector<cDomain*>());
        case 0xF0:
            return new cDomainReference(cTypeVariable());
        default:
            return nullptr;
    }
}

// An empty domain of the kind that an XML element name names (the rational
// domain is built by its XML constructor instead), or null.
cDomain* createForXmlName(const std::string& szName) {
    if (szName == "naturalNumberB") return new cDomainNaturalNumberBit(0);
    if (szName == "naturalNumber") return new cDomainNaturalNumber(0);
    if (szName == "integerB") return new cDomainIntegerBit(0);
    if (szName == "integer") return new cDomainInteger(0, 0);
    if (szName == "vector") return new cDomainVector(std::vector<cDomain*>());
    if (szName == "vectorOpenEnd") return new cDomainVectorOpenEnd(std::vector<cDomain*>());
    if (szName == "domainReference") return new cDomainReference(cTypeVariable());
    return nullptr;
}

}  // namespace

cDomain::~cDomain() = default;

bool cDomain::isScalar() const {
    return false;
}

bool cDomain::isVector() const {
    return false;
}

bool cDomain::isReference() const {
    return false;
}

bool cDomain::equal(const cDomain& domain) const {
    return *this == domain;
}

bool cDomain::operator==(const cDomain& domain) const {
    return getType() == domain.getType();
}

cDomain* cDomain::restore(cReadBits& iBitStream, int& outStatus) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return nullptr;
    }
    if (isNestedTooDeep()) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    unsigned int uiTypeByte = 0;
    const int iTypeStatus = peekTypeByte(iBitStream, uiTypeByte);
    if (iTypeStatus != 0) {
        mergeStatus(outStatus, iTypeStatus);
        return nullptr;
    }
    cDomain* pDomain = createForTypeByte(uiTypeByte);
    if (pDomain == nullptr) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    // Raised before the content is read, so that domains read inside it through this function
    // count one level deeper.
    cNestingGuard guard;
    mergeStatus(outStatus, pDomain->restore(iBitStream));
    return pDomain;
}

cDomain* cDomain::restoreXml(const TiXmlElement* pXmlElement, int& outStatus) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return nullptr;
    }
    if (isNestedTooDeep()) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    const std::string szName = pXmlElement->ValueStr();
    cNestingGuard guard;
    if (szName == "rational") {
        int iStatus = 0;
        // This constructor does the reading itself, so the guard must already stand and no
        // restoreXml call on the object follows.
        cDomain* pDomain = new cDomainRational(pXmlElement, iStatus);
        mergeStatus(outStatus, iStatus);
        return pDomain;
    }
    cDomain* pDomain = createForXmlName(szName);
    if (pDomain == nullptr) {
        // An unknown element name merges 2, whereas an unknown type byte in the bit stream merges
        // -2.
        mergeStatus(outStatus, 2);
        return nullptr;
    }
    mergeStatus(outStatus, pDomain->restoreXml(pXmlElement));
    return pDomain;
}

}  // namespace qel
