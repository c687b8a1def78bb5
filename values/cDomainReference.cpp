/*
 * Describes a domain by pointing at a type element, with an optional path of indexes that leads to
 * one of its sub-domains. The object owns its copy of the type element and converts the pair to
 * and from XML and a bit record. In the record the type element comes before the path, whose
 * indexes share one width and are chained by continuation bits. Both readers drop the old contents
 * once the input has proved to be a reference, so a later failure leaves a partly filled object.
 */
#include "values/cDomainReference.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <utility>

#include "values/cReadBits.h"
#include "values/cTypeElement.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"
#include "values/qelTypeByte.h"

namespace qel {

namespace {

// Shared by store and restore; its two low bits are 0, the ones the mask in restore leaves out.
constexpr unsigned int kTypeByte = 0xF0;

// Bits of the widest index of the path.
unsigned int getIndexWidth(const std::vector<unsigned int>& vecPath) {
    // One width serves the whole path, so a single large index widens the others: for 1 and 5 it
    // is 3 bits.
    unsigned int uiWidth = 0;
    for (unsigned int uiIndex : vecPath) uiWidth = std::max(uiWidth, getDigits(uiIndex));
    return uiWidth;
}

// Reads "i.j.k" (decimal indexes joined by dots) into the path; false for any
// other text or an index beyond unsigned int.
bool readIndexPath(const char* szText, std::vector<unsigned int>& vecPath) {
    const char* pChar = szText;
    while (true) {
        long long lIndex = 0;
        pChar = readLeadingDecimal(pChar, 0, UINT_MAX, lIndex);
        if (pChar == nullptr) return false;
        // Indexes are appended as they are read, so for "1;2" the result is false and the path
        // holds 1.
        vecPath.push_back(static_cast<unsigned int>(lIndex));
        while (std::isspace(static_cast<unsigned char>(*pChar))) ++pChar;
        if (*pChar == '\0') return true;
        if (*pChar != '.') return false;
        ++pChar;
    }
}

}  // namespace

// Clones the type element, so the caller's object may go away afterwards.
cDomainReference::cDomainReference(const cTypeElement& typeElement,
                                   std::vector<unsigned int> vecElement)
    : pTypeElement(typeElement.clone()), vecElement(std::move(vecElement)) {}

cDomainReference::cDomainReference(const cDomainReference& domain)
    : cDomain(domain),
      pTypeElement(domain.pTypeElement == nullptr ? nullptr : domain.pTypeElement->clone()),
      vecElement(domain.vecElement) {}

cDomainReference::~cDomainReference() {
    delete pTypeElement;
}

std::string cDomainReference::getType() const {
    return "DomainReference";
}

bool cDomainReference::isReference() const {
    return true;
}

cDomainReference* cDomainReference::clone() const {
    return new cDomainReference(*this);
}

bool cDomainReference::operator==(const cDomain& domain) const {
    if (!cDomain::operator==(domain)) return false;
    const auto* pOther = dynamic_cast<const cDomainReference*>(&domain);
    if (pOther == nullptr) return false;
    // With at least one type element missing, the pointers are equal just when both are missing;
    // this also guards the dereference below.
    if (pTypeElement == nullptr || pOther->pTypeElement == nullptr) {
        if (pTypeElement != pOther->pTypeElement) return false;
    } else if (!pTypeElement->equal(*pOther->pTypeElement)) {
        return false;
    }
    return vecElement == pOther->vecElement;
}

unsigned long cDomainReference::getCompressedSize() const {
    // The type byte and the single bit that tells whether a path follows.
    unsigned long ulSize = 9;
    if (pTypeElement != nullptr) ulSize += pTypeElement->getCompressedSize();
    if (!vecElement.empty()) {
        // 8 bits for the width, then for each index its bits and one continuation bit. The path 1,
        // 5 has width 3 and adds 8 + 2 * 4 = 16.
        ulSize += 8 + vecElement.size() * (getIndexWidth(vecElement) + 1);
    }
    return ulSize;
}

bool cDomainReference::storeXml(std::ostream& ostream) const {
    ostream << "<domainReference";
    if (!vecElement.empty()) {
        ostream << " subdomain=\"";
        for (size_t i = 0; i < vecElement.size(); ++i) {
            if (i != 0) ostream << ".";
            ostream << vecElement[i];
        }
        ostream << "\"";
    }
    ostream << ">\n";
    // The check comes after the start tag, so on a false result the stream already holds an opened
    // element.
    if (pTypeElement == nullptr) return false;
    if (!pTypeElement->storeXml(ostream, nullptr)) return false;
    ostream << "</domainReference>";
    return !ostream.fail();
}

int cDomainReference::restoreXml(const TiXmlElement* pXmlElement) {
    if (pXmlElement == nullptr) return -1;
    if (std::strcmp(pXmlElement->Value(), "domainReference") != 0) return -2;
    // From here on the old contents are gone, whatever the outcome.
    vecElement.clear();
    delete pTypeElement;
    pTypeElement = nullptr;

    int iStatus = 0;
    const char* szSubdomain = pXmlElement->Attribute("subdomain");
    // A bad path does not end the read: the type element is still restored, and the status reports
    // the fault.
    if (szSubdomain != nullptr && !readIndexPath(szSubdomain, vecElement)) iStatus = -2;

    const TiXmlElement* pChild = pXmlElement->FirstChildElement();
    if (pChild == nullptr) return -2;
    int iTypeStatus = 0;
    pTypeElement = cTypeElement::restoreXmlType(pChild, iTypeStatus);
    if (iTypeStatus < 0) {
        delete pTypeElement;
        pTypeElement = nullptr;
    }
    // A child that names no type element leaves nothing to refer to.
    if (pTypeElement == nullptr && iTypeStatus >= 0) iTypeStatus = -2;
    // Joins the outcome of the path with that of the type element.
    mergeStatus(iStatus, iTypeStatus);
    return iStatus;
}

bool cDomainReference::store(std::ostream& stream, char& cRestBits,
                             unsigned char& uiRestBitPosition) const {
    // Without a type element there is nothing to write, and the stream stays untouched.
    if (pTypeElement == nullptr) return false;
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, kTypeByte, 8)) return false;
    if (!pTypeElement->store(stream, cRestBits, uiRestBitPosition)) return false;
    if (vecElement.empty()) {
        return nBitStream::store(stream, cRestBits, uiRestBitPosition, 0u, 1);
    }
    // For the path 1, 5 what follows is: bit 1, width 3 in 8 bits, index 1, bit 1, index 5, bit 0,
    // which makes 17 bits.
    const unsigned int uiWidth = getIndexWidth(vecElement);
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, 1u, 1) ||
        !nBitStream::store(stream, cRestBits, uiRestBitPosition, uiWidth, 8)) {
        return false;
    }
    for (size_t i = 0; i < vecElement.size(); ++i) {
        // Every index after the first is announced by a 1 bit.
        if (i != 0 && !nBitStream::store(stream, cRestBits, uiRestBitPosition, 1u, 1)) {
            return false;
        }
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, vecElement[i],
                               static_cast<unsigned char>(uiWidth))) {
            return false;
        }
    }
    // The closing 0 bit ends the chain; without it restore would go on reading indexes.
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, 0u, 1);
}

int cDomainReference::restore(cReadBits& iBitStream) {
    unsigned int uiType = 0;
    const int iTypeStatus = readTypeByte(iBitStream, kTypeByte, 0xFC, uiType);
    // Returning here keeps the old contents, as nothing has been cleared yet.
    if (iTypeStatus != 0) return iTypeStatus;
    vecElement.clear();
    delete pTypeElement;
    pTypeElement = nullptr;

    int iStatus = 0;
    pTypeElement = cTypeElement::restore(iBitStream, iStatus);
    if (iStatus < 0) {
        delete pTypeElement;
        pTypeElement = nullptr;
        // A type record that cannot even begin means this record is cut short.
        return (iStatus == -1) ? -2 : iStatus;
    }
    if (pTypeElement == nullptr) return -2;

    unsigned int uiMore = 0;
    if (iBitStream.readBits(uiMore, 1) != 1) return -2;
    // No path: the reference means the domain of the type element itself.
    if (uiMore == 0) return iStatus;
    unsigned int uiWidth = 0;
    if (iBitStream.readBits(uiWidth, 8) != 8) return -2;
    // Each index costs at least its continuation bit, so the path is bounded
    // by the input.
    while (uiMore != 0) {
        unsigned long long ullIndex = 0;
        // Width 0 means that the indexes take no bits and are all 0; the continuation bits alone
        // then give their number.
        if (uiWidth != 0 && iBitStream.readBits(ullIndex, uiWidth) != uiWidth) return -2;
        // The width byte can announce more bits than an unsigned int holds, so the value is
        // checked before it is narrowed.
        if (ullIndex > UINT_MAX) return -2;
        vecElement.push_back(static_cast<unsigned int>(ullIndex));
        // A missing continuation bit is an error, though the indexes read so far stay in the path.
        if (iBitStream.readBits(uiMore, 1) != 1) return -2;
    }
    return iStatus;
}

const cTypeElement* cDomainReference::getTypeElement() const {
    return pTypeElement;
}

const std::vector<unsigned int>& cDomainReference::getElement() const {
    return vecElement;
}

}  // namespace qel
