/*
 * Implements a type element keyed by a property kind, with the facts about the known kinds held in
 * one table. Name, units, standard domain, overwriting and evaluation are looked up there through
 * findPropertyKind; kinds without an entry share one fallback. The number of dimensions only sizes
 * the direction kinds: it is not part of equality, order, hash or either stored form. After
 * reading, it has to be recovered from a domain by fitDimensionsToDomain.
 */
#include "values/cTypeProperty.h"

#include <tinyxml.h>

#include <algorithm>

#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVectorBasis.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// One vector element of a kind: its standard domain (bits and scaling factor) and unit.
struct tElement {
    unsigned int uiBits;
    double dScalingFactor;
    const char* szUnit;
};

// Which kinds overwrite a property of a kind.
enum eOverwrittenBy { NEVER, COLOURS, OWN_KIND };

// One row of the table, filled by position, so the field order here must match the initialisers
// below. The elements are those for at most one dimension; getElements adds the rest.
struct tPropertyKind {
    unsigned int uiKind;
    const char* szName;
    std::vector<tElement> vecElements;
    // Compatible with a vector of any number of elements.
    bool bAnyNumberOfElements;
    // One more direction angle for each dimension after the first.
    bool bDirections;
    // Read by both getOverwritenTyps and isOverwritenTyp: COLOURS stands for kinds 1 and 2
    // together, OWN_KIND for the same kind only.
    eOverwrittenBy overwrittenBy;
    bool bEvalued;
};

// Powers of two are exact in a double. A 16-bit element with factor 1/65536 covers 0 up to
// 65535/65536, just below 1.
constexpr double d2PowMinus16 = 1.0 / 65536.0;
constexpr double d2PowMinus8 = 1.0 / 256.0;
constexpr double d2PowMinus4 = 1.0 / 16.0;

// The direction angle element of the kinds 301 and 410.
const tElement directionElement = {16, d2PowMinus16, "radian"};

// Built on the first call and constant afterwards. The kind index keeps pointers into this vector,
// so it must not be changed or moved. Each row needs a name, because the name search compares
// against it without a null test.
const std::vector<tPropertyKind>& getPropertyKinds() {
    static const std::vector<tPropertyKind> kinds = {
        {0, "none", {{16, 1, ""}}, true, false, NEVER, false},
        {1,
         "colorRGB",
         {{8, 1, "red"}, {8, 1, "green"}, {8, 1, "blue"}},
         false,
         false,
         COLOURS,
         true},
        {2, "colorGrayscale", {{8, 1, "white"}}, false, false, COLOURS, true},
        {100, "layer", {{4, 1, "layer"}}, false, false, OWN_KIND, true},
        {200, "transparency", {{8, 1, "fraction"}}, false, false, OWN_KIND, true},
        {300,
         "sound",
         {{16, 1, "1/s"}, {32, 1, "Pa"}, {16, d2PowMinus16, "radian"}, {32, d2PowMinus8, "s"}},
         false,
         false,
         NEVER,
         true},
        {301,
         "soundPolarized",
         {{16, 1, "1/s"}, {32, 1, "Pa"}, {16, d2PowMinus16, "radian"}, {32, d2PowMinus8, "s"}},
         false,
         true,
         NEVER,
         true},
        {305, "soundAmplitude", {{16, 1, ""}}, true, false, NEVER, true},
        {310, "soundBarrier", {{16, 1, "m/s"}}, false, false, OWN_KIND, true},
        {311, "soundReflected", {{16, d2PowMinus16, "fraction"}}, false, false, OWN_KIND, true},
        {312, "soundDamping", {{16, d2PowMinus16, "fraction"}}, false, false, OWN_KIND, true},
        {400, "kelvin", {{16, d2PowMinus4, "K"}}, false, false, OWN_KIND, true},
        {410,
         "electroMagnetic",
         {{64, 1, "1/s"},
          {64, d2PowMinus16, "cd"},
          {16, d2PowMinus16, "radian"},
          {32, d2PowMinus8, "s"}},
         false,
         true,
         NEVER,
         true},
        {600,
         "checksum",
         {{4, 1, "type"}, {8, 1, "bits"}, {8, 1, "bits"}},
         false,
         false,
         OWN_KIND,
         false},
    };
    return kinds;
}

// What every kind without an entry of its own is like.
const tPropertyKind& getOtherKind() {
    // The null name tells getNameOfProperty to write the number instead. The 0 is only a filler,
    // so callers must use their own kind number and not this one.
    static const tPropertyKind otherKind = {0, nullptr, {{16, 1, ""}}, true, false, NEVER, true};
    return otherKind;
}

// The entry of each kind number up to the largest listed one; evaluation
// asks for a property's kind at every point.
std::vector<const tPropertyKind*> makeKindIndex() {
    unsigned int uiLargest = 0;
    for (const tPropertyKind& kind : getPropertyKinds())
        uiLargest = std::max(uiLargest, kind.uiKind);
    // Each slot starts at the fallback, so the gaps between listed numbers are answered without a
    // null test. With 600 as the largest kind the index has 601 slots.
    std::vector<const tPropertyKind*> vecIndex(uiLargest + 1, &getOtherKind());
    for (const tPropertyKind& kind : getPropertyKinds()) {
        // The first entry of a number answers for it, as a search would.
        if (vecIndex[kind.uiKind] == &getOtherKind()) vecIndex[kind.uiKind] = &kind;
    }
    return vecIndex;
}

const tPropertyKind& findPropertyKind(unsigned int uiKind) {
    static const std::vector<const tPropertyKind*> vecIndex = makeKindIndex();
    // Kind 150 finds the fallback in its slot; kind 601 lies past the end and gets it from the
    // bounds test.
    return uiKind < vecIndex.size() ? *vecIndex[uiKind] : getOtherKind();
}

// The kind's vector elements; the direction kinds with every dimension after the first.
std::vector<tElement> getElements(const tPropertyKind& kind, unsigned int uiDimensions) {
    // A copy, so that the angles added below do not end up in the shared table.
    std::vector<tElement> vecElements = kind.vecElements;
    if (kind.bDirections) {
        // The table row already holds the first angle, hence the start at 2: with 0 or 1
        // dimensions nothing is added, with 3 dimensions kind 301 grows from 4 to 6 elements.
        for (unsigned int uiDimension = 2; uiDimension <= uiDimensions; ++uiDimension) {
            vecElements.push_back(directionElement);
        }
    }
    return vecElements;
}

bool isDirectionKind(unsigned int uiKind) {
    return findPropertyKind(uiKind).bDirections;
}

}  // namespace

cTypeProperty::cTypeProperty(unsigned int uiPropertyKind, unsigned int uiNumberOfDimensions)
    : uiPropertyKind(uiPropertyKind), uiNumberOfDimensions(uiNumberOfDimensions) {}

// Copies the kind and takes the dimensions from the domain where the kind has directions;
// otherwise the copied dimensions stay.
cTypeProperty::cTypeProperty(const cTypeProperty& typeElement, const cDomain& domain)
    : cTypeProperty(typeElement) {
    fitDimensionsToDomain(domain);
}

void cTypeProperty::fitDimensionsToDomain(const cDomain& domain) {
    const cDomainVectorBasis* pVector = getVectorDomain(&domain);
    if (pVector == nullptr || !isDirectionKind(uiPropertyKind)) return;
    const unsigned int uiElements = pVector->getNumberOfElements();
    // The reverse of getElements: three fixed elements plus one angle per dimension, so 6 elements
    // give 3 dimensions. Below 4 elements the result is 0, which also keeps the unsigned
    // subtraction from wrapping.
    uiNumberOfDimensions = (uiElements >= 4) ? uiElements - 3 : 0;
}

unsigned int cTypeProperty::getType() const {
    return 6;
}

bool cTypeProperty::isCompatible(const cDomain& domain) const {
    const cDomainVectorBasis* pVector = getVectorDomain(&domain);
    if (pVector == nullptr || !hasScalarElements(*pVector)) return false;
    const tPropertyKind& kind = findPropertyKind(uiPropertyKind);
    // Kinds such as 0 and 305, and those without a table entry, need only scalar elements; the
    // count does not matter.
    if (kind.bAnyNumberOfElements) return true;
    // The standard domain has the required count; the direction kinds have
    // four elements also with no dimensions.
    const unsigned int uiElements = pVector->getNumberOfElements();
    if (uiElements != getElements(kind, uiNumberOfDimensions).size()) return false;
    // Only the checksum kind also restricts the element type, to natural-number domains.
    if (uiPropertyKind != 600) return true;
    for (unsigned int uiElement = 1; uiElement <= uiElements; ++uiElement) {
        if (!hasTypePrefix(pVector->getElementDomain(uiElement), "DomainNaturalNumber")) {
            return false;
        }
    }
    return true;
}

cDomain* cTypeProperty::getStandardDomain() const {
    std::vector<cDomain*> vecDomains;
    for (const tElement& element :
         getElements(findPropertyKind(uiPropertyKind), uiNumberOfDimensions)) {
        vecDomains.push_back(new cDomainNaturalNumberBit(element.uiBits, element.dScalingFactor));
    }
    return newVectorDomain(vecDomains);
}

bool cTypeProperty::operator==(const cTypeElement& typeElement) const {
    // Every type class has a type code of its own.
    if (typeElement.getType() != getType()) return false;
    // Dimensions are left out on purpose of the key: kind 301 in two and in three dimensions is
    // the same type. The hash and operator< follow the same rule and must change together with
    // this one.
    return static_cast<const cTypeProperty&>(typeElement).uiPropertyKind == uiPropertyKind;
}

std::size_t cTypeProperty::getElementTypeHash() const {
    return hashElementTypeKey(static_cast<unsigned long long>(uiPropertyKind));
}

cTypeProperty* cTypeProperty::clone() const {
    return new cTypeProperty(*this);
}

unsigned long long cTypeProperty::getCompressedSize() const {
    // Counts the kind only, as store writes no dimensions: kind 1 takes 16 bits, kind 300 takes
    // 72.
    return 8 + getNumberFieldBits(uiPropertyKind, false);
}

bool cTypeProperty::storeXml(std::ostream& ostream, const cDomain* pDomain) const {
    return storeXmlElement(ostream, "property", {{"name", getNameOfProperty()}}, pDomain, true);
}

cDomain* cTypeProperty::restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                             bool bRestoreDomain) {
    if (!isXmlElementOf(pXmlElement, outStatus, {"property"})) return nullptr;
    // Reset first, so an element without a name ends as kind 0 with status 2 merged in, and not
    // with the kind held before.
    uiPropertyKind = 0;
    const char* szName = pXmlElement->Attribute("name");
    if (szName != nullptr) {
        uiPropertyKind = getNumberForPropertyName(szName);
    } else {
        mergeStatus(outStatus, 2);
    }
    cDomain* pDomain = restoreXmlDomainChild(pXmlElement, outStatus, bRestoreDomain);
    if (pDomain != nullptr) {
        // Two dimensions are assumed, then corrected from the domain for direction kinds: a
        // soundPolarized domain of 6 elements gives 3. When no domain was read, the old number of
        // dimensions stays.
        uiNumberOfDimensions = 2;
        fitDimensionsToDomain(*pDomain);
    }
    return pDomain;
}

bool cTypeProperty::store(std::ostream& stream, char& cRestBits,
                          unsigned char& uiRestBitPosition) const {
    return storeNumberRecord(stream, cRestBits, uiRestBitPosition, 0x20, uiPropertyKind,
                             getNumberFieldBits(uiPropertyKind, false));
}

int cTypeProperty::restore(cReadBits& iBitStream) {
    unsigned long long ulKind = uiPropertyKind;
    const int iStatus =
        restoreNumberRecord(iBitStream, 0x20, NUMBER_FORMS_WIDE_DEFAULT, false, ulKind);
    uiPropertyKind = static_cast<unsigned int>(ulKind);
    return iStatus;
}

unsigned int cTypeProperty::getNumberOfProperty() const {
    return uiPropertyKind;
}

std::string cTypeProperty::getNameOfProperty() const {
    const tPropertyKind& kind = findPropertyKind(uiPropertyKind);
    // getNumberForPropertyName reverses this: kind 1 goes out as colorRGB, kind 7 as the text 7,
    // and both come back as the same number.
    return (kind.szName != nullptr) ? kind.szName : std::to_string(uiPropertyKind);
}

std::vector<std::string> cTypeProperty::getUnit() const {
    std::vector<std::string> vecUnits;
    // One unit for each element of the standard domain, in the same order, including those of the
    // added angles.
    for (const tElement& element :
         getElements(findPropertyKind(uiPropertyKind), uiNumberOfDimensions)) {
        vecUnits.push_back(element.szUnit);
    }
    return vecUnits;
}

std::list<cTypeProperty> cTypeProperty::getOverwritenTyps() const {
    switch (findPropertyKind(uiPropertyKind).overwrittenBy) {
        case COLOURS:
            // The list includes the property's own kind. The dimensions given here have no effect
            // on comparison.
            return {cTypeProperty(1, 2), cTypeProperty(2, 2)};
        case OWN_KIND:
            return {cTypeProperty(uiPropertyKind, 2)};
        case NEVER:
            break;
    }
    return {};
}

bool cTypeProperty::isEvalued() const {
    return isEvalued(uiPropertyKind);
}

bool cTypeProperty::operator<(const cTypeProperty& typeProperty) const {
    return getNumberOfProperty() < typeProperty.getNumberOfProperty();
}

unsigned int cTypeProperty::getNumberForPropertyName(const std::string& szName) {
    for (const tPropertyKind& kind : getPropertyKinds()) {
        if (szName == kind.szName) return kind.uiKind;
    }
    // Reached for names not in the table: 12 gives kind 12, while a text that begins with no
    // number gives 0, the same as none.
    return getLeadingNumber(szName);
}

bool cTypeProperty::isOverwritenTyp(const cTypeProperty& typeProperty) const {
    return isOverwritenTyp(typeProperty.getNumberOfProperty());
}

// Gives the same answer as searching the list from getOverwritenTyps, without building it; a new
// case must be added to both.
bool cTypeProperty::isOverwritenTyp(const unsigned int& uiOtherKind) const {
    switch (findPropertyKind(uiPropertyKind).overwrittenBy) {
        case COLOURS:
            return uiOtherKind == 1 || uiOtherKind == 2;
        case OWN_KIND:
            return uiOtherKind == uiPropertyKind;
        case NEVER:
            break;
    }
    return false;
}

bool cTypeProperty::isOverwriting() const {
    return isOverwriting(uiPropertyKind);
}

bool cTypeProperty::isOverwriting(unsigned int uiPropertyKind) {
    return findPropertyKind(uiPropertyKind).overwrittenBy != NEVER;
}

bool cTypeProperty::isEvalued(unsigned int uiPropertyKind) {
    return findPropertyKind(uiPropertyKind).bEvalued;
}

bool cTypeProperty::lowerTypeProperty(const cTypeProperty& first, const cTypeProperty& second) {
    return first < second;
}

bool cTypeProperty::lowerTypeProperty(const cTypeProperty* pFirst, const cTypeProperty* pSecond) {
    // Null sorts before every object, and two nulls are equal: (null, x) is true, (x, null) and
    // (null, null) are false. A sort needs this, since an element must never be lower than itself.
    if (pSecond == nullptr) return false;
    return pFirst == nullptr || *pFirst < *pSecond;
}

}  // namespace qel
