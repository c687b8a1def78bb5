/*
 * Keeps the direction of each dimension in vecMapping and converts that list to and from a bit
 * record and a dim element in XML. The record is a type byte, a 16-bit body length in bytes, and a
 * body of a 16-bit count, equally wide direction fields and padding. The field width is not
 * stored: store and restore both derive it from body length and count, so the two must change
 * together. In XML, directions go through a small table of names and fall back to plain numbers.
 */
#include "values/cTypeDimension.h"

#include <tinyxml.h>

#include <algorithm>

#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVectorBasis.h"
#include "values/cReadBits.h"
#include "values/cReadBudget.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"
#include "values/qelTypeByte.h"

namespace qel {

namespace {

// The directions with a name and a unit of their own.
struct tDirection {
    // Numbers have gaps, so the table is searched by this value and not indexed with it.
    unsigned int uiNumber;
    const char* szName;
    const char* szUnit;
};

const tDirection directions[] = {{0, "none", ""},   {1, "horizontal", "m"}, {2, "vertical", "m"},
                                 {3, "depth", "m"}, {4, "time", "s"},       {16, "anywhere", ""}};

// Returns a pointer into the static table, which stays valid, or null for a number without an
// entry, such as 5; callers then supply their own fallback.
const tDirection* findDirection(unsigned int uiNumber) {
    for (const tDirection& direction : directions) {
        if (direction.uiNumber == uiNumber) return &direction;
    }
    return nullptr;
}

// Reads and drops bits in chunks, without a buffer of the whole count.
bool dropBits(cReadBits& iBitStream, unsigned long long ulBits) {
    char chunk[512];
    constexpr unsigned long long ulChunkBits = sizeof(chunk) * 8;
    // For 10000 bits the rounds read 4096, 4096 and 1808 bits; a count of 0 succeeds without
    // reading.
    while (ulBits > 0) {
        const unsigned int uiBits = static_cast<unsigned int>(std::min(ulBits, ulChunkBits));
        if (iBitStream.readBits(chunk, uiBits) != uiBits || !iBitStream.getStream().good()) {
            return false;
        }
        ulBits -= uiBits;
    }
    return true;
}

// Largest count and body length (in bytes) that the 16-bit record fields hold.
constexpr unsigned long long ulMaxField = 0xFFFF;

}  // namespace

// With 0 the mapping is empty, which is how the readers in cTypeElement create the object before
// filling it.
cTypeDimension::cTypeDimension(unsigned int uiNumberOfDimensions) {
    for (unsigned int uiDimension = 1; uiDimension <= uiNumberOfDimensions; ++uiDimension) {
        vecMapping.push_back(uiDimension);
    }
}

// The parameter hides the member of the same name and has been moved from, so the body must reach
// the list through this.
cTypeDimension::cTypeDimension(std::vector<unsigned int> vecMapping)
    : vecMapping(std::move(vecMapping)) {
    // Writing the bound as an addition keeps an empty list from wrapping around, as size() - 1
    // would. Each non-zero direction clears its later copies: 1, 2, 1, 2 becomes 1, 2, 0, 0.
    for (size_t uiFirst = 0; uiFirst + 1 < this->vecMapping.size(); ++uiFirst) {
        const unsigned int uiDirection = this->vecMapping[uiFirst];
        // Direction 0 may occur more than once.
        if (uiDirection == 0) continue;
        std::replace(this->vecMapping.begin() + uiFirst + 1, this->vecMapping.end(), uiDirection,
                     0u);
    }
}

unsigned int cTypeDimension::getType() const {
    return 1;
}

// Only the number of elements is compared; the element domains are not looked at.
bool cTypeDimension::isCompatible(const cDomain& domain) const {
    const cDomainVectorBasis* pVector = getVectorDomain(&domain);
    return pVector != nullptr && pVector->getNumberOfElements() == vecMapping.size();
}

// The new element domains pass to newVectorDomain, which frees them, and the caller owns the
// result.
cDomain* cTypeDimension::getStandardDomain() const {
    std::vector<cDomain*> vecElements;
    for (size_t i = 0; i < vecMapping.size(); ++i) {
        vecElements.push_back(new cDomainNaturalNumberBit(16));
    }
    return newVectorDomain(vecElements);
}

// Looser than operator==. The inherited hash uses the type code alone and so agrees with this; a
// hash over the mapping would separate keys that count as equal here.
bool cTypeDimension::equalElementType(const cTypeElement& typeElement) const {
    return typeElement.getType() == getType();
}

bool cTypeDimension::operator==(const cTypeElement& typeElement) const {
    // Every type class has a type code of its own.
    if (typeElement.getType() != getType()) return false;
    return static_cast<const cTypeDimension&>(typeElement).vecMapping == vecMapping;
}

cTypeDimension* cTypeDimension::clone() const {
    return new cTypeDimension(*this);
}

unsigned int cTypeDimension::getDirectionBits() const {
    unsigned int uiBits = 0;
    for (unsigned int uiDirection : vecMapping) uiBits = std::max(uiBits, getDigits(uiDirection));
    return uiBits;
}

// The 40 bits are the type byte, the body length and the count. For the mapping 1, 2, 3 the
// directions need 2 bits each, so 46 bits round up to 48, the same total that store writes.
unsigned long long cTypeDimension::getCompressedSize() const {
    return roundUpToFullByte(static_cast<unsigned long>(vecMapping.size()) * getDirectionBits() +
                             40);
}

// Results of the start tags need no check of their own, since a failed stream stays failed and the
// closing helper tests it. The end tag is written even without a domain, because the dimension
// elements already stand inside.
bool cTypeDimension::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    storeXmlStartTag(ostream, "dim", {{"count", std::to_string(vecMapping.size())}}, false);
    for (size_t i = 0; i < vecMapping.size(); ++i) {
        storeXmlStartTag(ostream, "dimension",
                         {{"number", std::to_string(i + 1)},
                          {"direction", getDimensionMappingName(vecMapping[i])}},
                         true);
    }
    return storeXmlDomainAndEndTag(ostream, "dim", pDomain);
}

cDomain* cTypeDimension::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                              bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"dim"})) return nullptr;
    // Cleared only after the name check, so an element of another name leaves the mapping as it
    // was.
    vecMapping.clear();
    int iCount = 0;
    // A missing count is reported only when the domain is wanted too; iCount then stays 0 and the
    // comparison after the loop cannot fail.
    if (!restoreXmlIntAttribute(pXmlElement, "count", iCount) && bRestoreDomain) {
        mergeStatus(outStatus, 2);
    }
    const TiXmlElement* pDomainElement = nullptr;
    // The number expected of the next dimension element, which is one more than the directions
    // taken so far.
    unsigned long long ulNext = 1;
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        if (pChild->ValueStr() != "dimension") {
            // The first child that is not a dimension is taken as the domain, wherever it stands
            // among the children; each further one only affects the status.
            if (pDomainElement == nullptr) {
                pDomainElement = pChild;
            } else {
                mergeStatus(outStatus, 2);
            }
            continue;
        }
        int iNumber = 0;
        // A wrong number is reported, but the direction is still appended in document order.
        if (!restoreXmlIntAttribute(pChild, "number", iNumber) ||
            static_cast<long long>(iNumber) != static_cast<long long>(ulNext)) {
            mergeStatus(outStatus, 2);
        }
        const char* szDirection = pChild->Attribute("direction");
        if (szDirection == nullptr) {
            mergeStatus(outStatus, 2);
            // Skipping without counting means that the next element, if numbered correctly, is
            // reported as well.
            continue;
        }
        vecMapping.push_back(getNumberForDimensionMappingName(szDirection));
        ++ulNext;
    }
    // Reports fewer directions than announced: with count 3 and two directions, ulNext is 3 and
    // the test holds; with three it is 4 and does not.
    if (static_cast<long long>(iCount) >= static_cast<long long>(ulNext)) {
        mergeStatus(outStatus, 2);
    }
    if (!bRestoreDomain) return nullptr;
    return restoreXmlDomain(pDomainElement, outStatus);
}

bool cTypeDimension::store(std::ostream& stream, char& cRestBits,
                           unsigned char& uiRestBitPosition) const {
    const unsigned long long ulDimensions = vecMapping.size();
    const unsigned int uiDirectionBits = getDirectionBits();
    const unsigned long long ulBodyBits =
        roundUpToFullByte(static_cast<unsigned long>(16 + ulDimensions * uiDirectionBits));
    // These limits are tested before the first write, so that a mapping too large for the 16-bit
    // fields leaves the stream untouched.
    if (uiRestBitPosition > 7 || ulDimensions > limits::uiMaxDimensions ||
        ulBodyBits / 8 > ulMaxField) {
        return false;
    }
    // The fields take up the room that rounding the body to whole bytes left.
    const unsigned int uiFieldBits =
        (ulDimensions == 0) ? 0 : static_cast<unsigned int>((ulBodyBits - 16) / ulDimensions);
    const unsigned int uiBodyBytes = static_cast<unsigned int>(ulBodyBits / 8);
    const unsigned int uiDimensions = static_cast<unsigned int>(ulDimensions);
    if (!storeTypeByte(stream, cRestBits, uiRestBitPosition, 0x0E) ||
        !nBitStream::store(stream, cRestBits, uiRestBitPosition, uiBodyBytes, 16) ||
        !nBitStream::store(stream, cRestBits, uiRestBitPosition, uiDimensions, 16)) {
        return false;
    }
    for (unsigned int uiDirection : vecMapping) {
        const unsigned long long ulDirection = uiDirection;
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulDirection,
                               static_cast<unsigned char>(uiFieldBits))) {
            return false;
        }
    }
    // What the division leaves over, at most 7 bits. For 1, 2, 3 the body has 24 bits, the fields
    // take 3 * 2 after the count, and 2 bits remain.
    const unsigned int uiPadding = 0;
    return nBitStream::store(
        stream, cRestBits, uiRestBitPosition, uiPadding,
        static_cast<unsigned char>(ulBodyBits - 16 - ulDimensions * uiFieldBits));
}

int cTypeDimension::restore(cReadBits& iBitStream) {
    unsigned int uiTypeByte = 0;
    const int iStatus = readTypeByte(iBitStream, 0x0E, 0xFF, uiTypeByte);
    if (iStatus != 0) return iStatus;
    unsigned int uiBodyBytes = 0;
    if (iBitStream.readBits(uiBodyBytes, 16) != 16 || !iBitStream.getStream().good()) return -2;
    const unsigned long long ulBodyBits = static_cast<unsigned long long>(uiBodyBytes) * 8;
    if (ulBodyBits < 16) {
        // A body too short for its count: skipped, so that the stream stays in step.
        return dropBits(iBitStream, ulBodyBits) ? 2 : -2;
    }
    unsigned int uiDimensions = 0;
    if (iBitStream.readBits(uiDimensions, 16) != 16 || !iBitStream.getStream().good()) return -2;
    // Checked before anything is stored, so the mapping keeps its old content on this and the
    // earlier returns.
    if (uiDimensions > limits::uiMaxDimensions) return -2;
    vecMapping.clear();
    const unsigned long long ulFieldBits =
        (uiDimensions == 0) ? 0 : (ulBodyBits - 16) / uiDimensions;
    // A field must fit the 64-bit variable it is read into: one dimension in a body of 12 bytes
    // would have 80 bits and is refused.
    if (ulFieldBits > 64) return -2;
    // Directions of 0 bits are held by no input.
    const cReadBudget budget(0);
    // With fields of at least 1 bit, the input itself bounds the number of directions. A body of 2
    // bytes has no field bits yet can announce many dimensions, so the memory for them is charged
    // to the budget first.
    if (ulFieldBits == 0 && !cReadBudget::spend(uiDimensions, sizeof(unsigned int))) return -2;
    for (unsigned int uiDimension = 0; uiDimension < uiDimensions; ++uiDimension) {
        unsigned long long ulDirection = 0;
        if (ulFieldBits > 0) {
            const unsigned int uiFieldBits = static_cast<unsigned int>(ulFieldBits);
            if (iBitStream.readBits(ulDirection, uiFieldBits) != uiFieldBits ||
                !iBitStream.getStream().good()) {
                return -2;
            }
        }
        vecMapping.push_back(static_cast<unsigned int>(ulDirection));
    }
    // Moves past the padding to the end of the announced body, where the next record starts. A
    // body of 3 bytes with 9 dimensions has fields of 8 / 9 = 0 bits, so all 8 remaining bits are
    // dropped here.
    return dropBits(iBitStream, ulBodyBits - 16 - uiDimensions * ulFieldBits) ? 0 : -2;
}

// Gives one entry per dimension; a direction without a table entry gets an empty text, so
// positions still match the dimensions.
std::vector<std::string> cTypeDimension::getUnit() const {
    std::vector<std::string> vecUnits;
    for (unsigned int uiDirection : vecMapping) {
        const tDirection* pDirection = findDirection(uiDirection);
        vecUnits.push_back((pDirection != nullptr) ? pDirection->szUnit : "");
    }
    return vecUnits;
}

unsigned int cTypeDimension::getNumberOfDimensions() const {
    return static_cast<unsigned int>(vecMapping.size());
}

unsigned int cTypeDimension::getDimensionMapping(unsigned int uiDimension) const {
    if (uiDimension == 0 || uiDimension > vecMapping.size()) return 0;
    return vecMapping[uiDimension - 1];
}

// Setting the direction that the dimension already has succeeds without a change. With the mapping
// 1, 2, 0, giving dimension 3 the direction 2 is refused, while giving dimension 1 the direction 0
// succeeds, since 0 may be shared.
bool cTypeDimension::setDimensionMapping(unsigned int uiDimension, unsigned int uiDirection) {
    if (uiDimension == 0 || uiDimension > vecMapping.size()) return false;
    for (unsigned int uiOther = 1; uiOther <= vecMapping.size(); ++uiOther) {
        if (vecMapping[uiOther - 1] != uiDirection) continue;
        if (uiOther == uiDimension) return true;
        if (uiDirection != 0) return false;
    }
    vecMapping[uiDimension - 1] = uiDirection;
    return true;
}

// The counterpart of getNumberForDimensionMappingName: 2 becomes vertical, and 7, which has no
// name, becomes the text 7, which that method reads back as a number.
std::string cTypeDimension::getDimensionMappingName(unsigned int uiDirection) const {
    const tDirection* pDirection = findDirection(uiDirection);
    return (pDirection != nullptr) ? pDirection->szName : std::to_string(uiDirection);
}

// Names must match exactly, including case, before the text is tried as a number.
unsigned int cTypeDimension::getNumberForDimensionMappingName(std::string szName) const {
    for (const tDirection& direction : directions) {
        if (szName == direction.szName) return direction.uiNumber;
    }
    return getLeadingNumber(szName);
}

}  // namespace qel
