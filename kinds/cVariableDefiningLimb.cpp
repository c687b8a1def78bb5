/*
 * Shared behaviour of the two element kinds, set and matrix, that define variables, hold value
 * vectors and pass evaluation on to one subobject. Evaluation and time need both hand walkPoints a
 * callback that works on the subobject. Queries about variables reach the vectors through
 * forEachOwnVector, which takes the leading vectors before the value vectors. An element can be
 * written and read as XML or as bits; the bit form has no separators, so writing, reading and size
 * counting must keep the same order of parts. Hooks with neutral defaults let a kind add leading
 * parts of its own.
 */
#include "kinds/cVariableDefiningLimb.h"

#include <tinyxml.h>

#include <algorithm>

#include "elements/cDefinedVariablesScope.h"
#include "elements/cDomainsInForce.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "kinds/cQelMatrix.h"
#include "kinds/cQelSet.h"
#include "kinds/nVariableDefiners.h"
#include "values/cDomainIntegerBasis.h"
#include "values/cDomainVectorBasis.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cVectorProperty.h"
#include "values/nBitStream.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// Written in 4 bits; the 12-bit extension that follows it tells the two kinds apart.
constexpr unsigned int uiCodeExtended = 15;
// The code and its extension.
constexpr unsigned long long ulHeadBits = 4 + 12;

// The element name, the extension of code 15 and the position of the value
// vectors' domain in the kind's domain.
struct tKindForm {
    const char* szName;
    // 1 for a set, 2 for a matrix; storeBit writes it right behind the code.
    unsigned int uiExtension;
    // Also the least number of elements a domain must have: storeBit and restoreBitParts refuse a
    // shorter one.
    unsigned int uiValuePosition;
};

// Every kind other than SET gets the matrix form.
tKindForm formOf(cNumberedDomain::eKind kind) {
    return (kind == cNumberedDomain::SET) ? tKindForm{"set", 1, 3} : tKindForm{"matrix", 2, 4};
}

// The test subtracts from the maximum instead of adding, so it can't wrap itself. With ulFirst two
// below the maximum and ulSecond 5, the room left is exceeded and the maximum is returned instead
// of a small wrapped sum.
unsigned long long addSaturated(unsigned long long ulFirst, unsigned long long ulSecond) {
    return (ulFirst > ~0ULL - ulSecond) ? ~0ULL : ulFirst + ulSecond;
}

}  // namespace

// valueVectors only stores the pointer here, so it may be given this element while it is still
// being built.
template <class tSelf, class tVector>
cVariableDefiningLimb<tSelf, tVector>::cVariableDefiningLimb(cQelElement* pInUnderObject,
                                                             cQelElement* pInSuperiorElement)
    : cQelLimb(pInUnderObject, pInSuperiorElement), valueVectors(this) {}

// The vectors are copied with this element as owner, but may still refer to the variables of the
// other element. New variables are made next, and then the references are moved over to them.
template <class tSelf, class tVector>
cVariableDefiningLimb<tSelf, tVector>::cVariableDefiningLimb(const cVariableDefiningLimb& other)
    : cQelLimb(other), uiDomainNr(other.uiDomainNr), valueVectors(other.valueVectors, this) {
    // As many variables as the other element has, made before the loop so that each old variable
    // has a counterpart to be replaced by.
    nVariableDefiners::appendNew(vecDefinedVariables, other.vecDefinedVariables.size(), this);
    // Only the value vectors are handled here: whatever tSelf holds itself is not built yet while
    // this base constructor runs.
    for (tVector& vector : valueVectors.getList()) {
        nVariableDefiners::replaceAll(other.vecDefinedVariables, vecDefinedVariables, vector);
    }
}

// The element owns its variables. They are deleted in the body, so before valueVectors and the
// base part are destroyed.
template <class tSelf, class tVector>
cVariableDefiningLimb<tSelf, tVector>::~cVariableDefiningLimb() {
    nVariableDefiners::deleteAll(vecDefinedVariables);
}

// Evaluation

template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::evalueObject(
    iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
    std::list<cVectorProperty>& liVecProperties) const {
    // Without a subobject there is nothing to evaluate, which counts as failure.
    if (pUnderObject == nullptr) return false;
    return walkPoints([&]() {
        // A time limit ends a long walk even where no point is handed over.
        if (evaluePosition.isEvaluationStopped()) return false;
        // Each point starts from a fresh copy, so properties changed below at one point reach
        // neither the next point nor the caller's list.
        std::list<cVectorProperty> liOwnProperties(liVecProperties);
        return pUnderObject->evalueObject(evaluePosition, uiObjectPoint, liOwnProperties);
    });
}

// An element whose type is in liCType is handed over itself, and this method then walks no points.
// Otherwise the search goes on in the subobject, once for each point the walk calls back for.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::evalueObject(
    iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
    std::list<cVectorProperty>& liVecProperties, const std::list<char>& liCType) {
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (pUnderObject == nullptr) return false;
    return walkPoints([&]() {
        std::list<cVectorProperty> liOwnProperties(liVecProperties);
        return pUnderObject->evalueObject(evalueQelElement, uiObjectPoint, liOwnProperties,
                                          liCType);
    });
}

// Adds the element's own cost and, for each point, the point cost and the subobject's need; a
// limit of 0 means none. With limit 10, own cost 2, point cost 1 and subobject need 3, the first
// point brings 2 to 6, the second 6 to 10, and the walk ends with 10.
template <class tSelf, class tVector>
unsigned long long cVariableDefiningLimb<tSelf, tVector>::getTimeNeed(
    unsigned long long ulMaxTime) const {
    if (ulMaxTime == 1) return 1;
    unsigned long long ulTime = getOwnTimeNeed();
    // A limit of 0 is never reached, so the walk then runs through to its end.
    const auto reached = [&ulTime, ulMaxTime]() { return ulMaxTime != 0 && ulTime >= ulMaxTime; };
    if (reached()) return ulMaxTime;
    if (pUnderObject == nullptr) return ulTime;
    // Asked once before the walk, as it is the same for every point.
    const unsigned long long ulPointCost = getPointTimeNeed();
    walkPoints([&]() {
        ulTime = addSaturated(ulTime, ulPointCost);
        // Must come before the subtraction below: at ulTime equal to the limit the subobject would
        // be given 0, which means no limit, and above it the difference would wrap.
        if (reached()) return false;
        ulTime = addSaturated(ulTime,
                              pUnderObject->getTimeNeed((ulMaxTime != 0) ? ulMaxTime - ulTime : 0));
        return !reached();
    });
    // The last addition may overshoot the limit, so the limit itself is returned in that case.
    return reached() ? ulMaxTime : ulTime;
}

// A kind without a cost of its own starts the sum in getTimeNeed at 0.
template <class tSelf, class tVector>
unsigned long long cVariableDefiningLimb<tSelf, tVector>::getOwnTimeNeed() const {
    return 0;
}

template <class tSelf, class tVector>
unsigned long long cVariableDefiningLimb<tSelf, tVector>::getPointTimeNeed() const {
    return 0;
}

// Variables

template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::forEachOwnVector(const tVectorVisit& visit) const {
    // A visit that returns false ends the walk, and the value vectors are then not reached.
    // Callers give that false their own meaning: isUsedVariable and storeBit take it as found,
    // replaceVariable as failed.
    if (!forEachLeadingVector(visit)) return false;
    for (const tVector& vector : valueVectors.getList()) {
        // The element keeps its vectors; the visits may change them.
        if (!visit(const_cast<tVector&>(vector))) return false;
    }
    return true;
}

// The visit answers in reverse, returning false at the first vector that uses the variable. So a
// false result of the walk means it was found, and the remaining vectors are skipped.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::isUsedVariable(const cQelVariable* pVariable,
                                                           edDirection direction) const {
    if (coversThis(direction) && !forEachOwnVector([pVariable](cQelVector& vector) {
            return !vector.isUsedVariable(pVariable);
        })) {
        return true;
    }
    return cQelLimb::isUsedVariable(pVariable, direction);
}

template <class tSelf, class tVector>
std::set<cQelVariable*> cVariableDefiningLimb<tSelf, tVector>::getUsedVariables(
    edDirection direction) {
    // Starts from what the base class finds and adds the own vectors; the set drops variables met
    // more than once.
    std::set<cQelVariable*> setVariables = cQelLimb::getUsedVariables(direction);
    if (coversThis(direction)) {
        forEachOwnVector([&setVariables](cQelVector& vector) {
            const std::set<cQelVariable*> setVector = vector.getUsedVariables();
            setVariables.insert(setVector.begin(), setVector.end());
            // Always true, so that no vector is left out of the collection.
            return true;
        });
    }
    return setVariables;
}

// Changes the references in the own vectors first, then lets the base class go on;
// vecDefinedVariables is not touched. The first failure ends the work, and vectors already visited
// keep the new variable.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::replaceVariable(cQelVariable* pVariableOld,
                                                            cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    return forEachOwnVector([pVariableOld, pVariableNew](cQelVector& vector) {
               return vector.replaceVariable(pVariableOld, pVariableNew);
           }) &&
           cQelLimb::replaceVariable(pVariableOld, pVariableNew);
}

// The inner call runs first: the own variables are numbered from the given last number on, and the
// base class continues from the number that returns. This matches restoreBitParts, where the own
// variables come after those above and before the subobject is read.
template <class tSelf, class tVector>
unsigned int cVariableDefiningLimb<tSelf, tVector>::enumerateVariablesForStoring(
    unsigned int uiLastVariableNumber) {
    return cQelLimb::enumerateVariablesForStoring(
        nVariableDefiners::enumerate(vecDefinedVariables, uiLastVariableNumber));
}

// The own list is asked only if the direction covers this element; anything not found there is
// left to the base class, along with the calling element.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::isDefinedVariableInternal(
    const cQelVariable* pVariable, edDirection direction,
    const cQelElement* pCallingElement) const {
    if (coversThis(direction) && nVariableDefiners::contains(vecDefinedVariables, pVariable)) {
        return true;
    }
    return cQelLimb::isDefinedVariableInternal(pVariable, direction, pCallingElement);
}

template <class tSelf, class tVector>
std::list<cQelVariable*> cVariableDefiningLimb<tSelf, tVector>::getDefinedVariablesInternal(
    edDirection direction, const cQelElement* pCallingElement) {
    return nVariableDefiners::collect(direction, *this, pCallingElement, vecDefinedVariables);
}

// Copying

template <class tSelf, class tVector>
cQelElement* cVariableDefiningLimb<tSelf, tVector>::copyElement(char cType,
                                                                unsigned int uiElementPoint,
                                                                bool bAbsolute) const {
    // Point 0 is this element itself. It is copied as a tSelf, so that the parts of the derived
    // kind come along; the caller gets a new object.
    if (uiElementPoint == 0) return new tSelf(static_cast<const tSelf&>(*this));
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

// The copy constructor has already moved the value vectors to the new variables, so only the
// subobject is left to be moved over here.
template <class tSelf, class tVector>
cQelElement* cVariableDefiningLimb<tSelf, tVector>::copyInternal(unsigned int uiObjectPoint) const {
    tSelf* pCopy = new tSelf(static_cast<const tSelf&>(*this));
    if (copyWithSubobject(pCopy, uiObjectPoint) == nullptr) return nullptr;
    // The copied subobject may still refer to the variables of this element. Left so, it would
    // depend on an element other than the one above it.
    if (pCopy->pUnderObject != nullptr) {
        nVariableDefiners::replaceAll(vecDefinedVariables, pCopy->vecDefinedVariables,
                                      pCopy->pUnderObject);
    }
    return pCopy;
}

// Comparison

template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::equalElementInternal(
    const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
    tMapElements& mapEqualDefinedVariables, bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != getType()) return false;
    const tSelf* pOther = dynamic_cast<const tSelf*>(&ofQelElement);
    // The cheap comparisons of counts and domain number come first, before any vector is looked
    // at. The subobjects are not compared here.
    return pOther != nullptr && pOther->vecDefinedVariables.size() == vecDefinedVariables.size() &&
           pOther->uiDomainNr == uiDomainNr &&
           equalLeadingParts(*pOther, mapEqualRootObjects, mapEqualDefinedVariables,
                             bCheckExternalObjects) &&
           valueVectors.equalInternal(pOther->valueVectors, mapEqualRootObjects,
                                      mapEqualDefinedVariables, bCheckExternalObjects);
}

template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::equalInternal(const cQelElement& ofQelElement,
                                                          tMapRoots& mapEqualRootObjects,
                                                          tMapElements& mapEqualDefinedVariables,
                                                          bool bCheckExternalObjects) const {
    return equalAsDefiningInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
}

// Two variables match if they stand at the same position in their defining elements and those
// elements are equal. If a set holds its own variable x and the other its own x', comparing the
// vectors leads back here for x and x', finds the pair already entered and answers true.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::equalValuesSetInternal(
    const cQelVariable* pVariableOwn, const cQelElement& element,
    const cQelVariable* pVariableElement, tMapRoots& mapEqualRootObjects,
    tMapElements& mapEqualDefinedVariables, bool bCheckExternalObjects) const {
    if (element.getType() != getType()) return false;
    const tSelf* pOther = dynamic_cast<const tSelf*>(&element);
    if (pOther == nullptr ||
        !nVariableDefiners::atSamePosition(vecDefinedVariables, pVariableOwn,
                                           pOther->vecDefinedVariables, pVariableElement)) {
        return false;
    }
    // A pair already entered is either proven equal or under comparison further up the call chain;
    // both count as equal here.
    const auto itPair = mapEqualDefinedVariables.find(this);
    if (itPair != mapEqualDefinedVariables.end() && itPair->second == &element) return true;
    // Paired while the elements are compared: an own vector may hold an own
    // variable, which would ask again without end.
    mapEqualDefinedVariables[this] = &element;
    if (equalElementInternal(element, mapEqualRootObjects, mapEqualDefinedVariables,
                             bCheckExternalObjects)) {
        return true;
    }
    // The pairing was only an assumption and has failed; left in the map, it would make later
    // questions answer true. After a success it stays and saves a second comparison.
    mapEqualDefinedVariables.erase(this);
    return false;
}

// A kind without leading parts has nothing that could differ.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::equalLeadingParts(const tSelf&, tMapRoots&,
                                                              tMapElements&, bool) const {
    return true;
}

// The XML form

template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::storeXml(std::ostream& ostream) const {
    const char* szName = formOf(getDomainKind()).szName;
    ostream << "<" << szName;
    storeXmlAttributes(ostream);
    // A domain number of 0 is left out; on reading, a missing attribute leaves uiDomainNr as it
    // is.
    if (uiDomainNr != 0) ostream << " domainNr=\"" << uiDomainNr << "\"";
    ostream << ">" << std::endl;
    // Written ahead of the values, because restoreXmlParts takes the children in document order
    // and the vectors may refer to variables.
    nVariableDefiners::storeXml(ostream, vecDefinedVariables);
    if (!storeXmlLeadingParts(ostream)) return false;
    ostream << "<values>" << std::endl;
    for (const tVector& vector : valueVectors.getList()) {
        if (!vector.storeXml(ostream)) return false;
    }
    ostream << "</values>" << std::endl;
    // An incomplete element or a failing subobject makes the result false but doesn't stop the
    // writing, so the closing tag still follows.
    bool bStored = isCompleteForXml();
    // The subobject's call stands left of the && so that it is written even if bStored is already
    // false.
    if (pUnderObject != nullptr) bStored = pUnderObject->storeXml(ostream) && bStored;
    ostream << "</" << szName << ">" << std::endl;
    return bStored && ostream.good();
}

template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::storeXmlAttributes(std::ostream&) const {}

template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::storeXmlLeadingParts(std::ostream&) const {
    return true;
}

// The scope is held here, around the whole reading, because restoreXmlParts has several early
// returns; it ends after any of them, once the subobject has been read too.
template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::restoreXml(
    const TiXmlElement* pXmlElement, int& outStatus, std::list<cQelVariable*>& liDefinedVariables) {
    const cDefinedVariablesScope scope(liDefinedVariables);
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
}

template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::restoreXmlParts(
    const TiXmlElement* pXmlElement, int& outStatus, std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != formOf(getDomainKind()).szName) {
        mergeStatus(outStatus, -2);
        return;
    }
    unsigned long long ulDomainNumber = 0;
    if (nVariableDefiners::readXmlLeadingNumber(pXmlElement, "domainNr", ulDomainNumber)) {
        setDomainNr(ulDomainNumber);
    }
    // The number of variables known from above, taken before the own ones can join the list;
    // completeXml needs it afterwards.
    const unsigned long long ulAbove = liDefinedVariables.size();
    // Comments, declarations and text are passed over.
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        // Any child that is neither the variables, the values nor a leading part of the kind is
        // read as the subobject.
        const std::string& szName = pChild->ValueStr();
        if (szName == "defined_variables") {
            nVariableDefiners::restoreXml(pChild, outStatus, liDefinedVariables, this,
                                          vecDefinedVariables);
        } else if (szName == "values") {
            restoreXmlValues(pChild, outStatus, liDefinedVariables);
        } else if (!restoreXmlLeadingPart(pChild, outStatus, liDefinedVariables)) {
            restoreXmlSubobject(pChild, outStatus, liDefinedVariables);
        }
        // Only negative statuses end the reading; a positive one, such as 2 for a skipped vector,
        // lets it go on.
        if (outStatus < 0) return;
    }
    completeXml(pXmlElement, ulAbove, outStatus);
    // The element can't stand without a subobject, so a missing one is an error, though the other
    // parts have been read.
    if (pUnderObject == nullptr) mergeStatus(outStatus, -2);
}

// A vector whose type is missing or names the other kind is passed over with status 2, and the
// reading continues with the next.
template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::restoreXmlValues(
    const TiXmlElement* pXmlElement, int& outStatus, std::list<cQelVariable*>& liDefinedVariables) {
    const std::string szType = formOf(getDomainKind()).szName;
    for (const TiXmlElement* pVector = pXmlElement->FirstChildElement("vector"); pVector != nullptr;
         pVector = pVector->NextSiblingElement("vector")) {
        const char* szGiven = pVector->Attribute("type");
        if (szGiven == nullptr || szType != szGiven) {
            mergeStatus(outStatus, 2);
            continue;
        }
        // Built as a local first, so a vector that fails to read never enters the list.
        const tVector vector(pVector, outStatus, liDefinedVariables);
        if (outStatus < 0) return;
        // The number of entries is not compared with what the element expects. A vector of 2
        // entries where 3 are expected stays as it is here and gets its third entry only in the
        // bit form.
        valueVectors.append(vector);
    }
}

// False tells restoreXmlParts that the child is no leading part, and it is then read as the
// subobject.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::restoreXmlLeadingPart(const TiXmlElement*, int&,
                                                                  std::list<cQelVariable*>&) {
    return false;
}

// The budget is spent before the variables are made, so a count that is too large costs no memory
// and leaves the list unchanged.
template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::appendUnlisted(unsigned long long ulCount,
                                                           unsigned long long ulAbove,
                                                           int& outStatus) {
    if (!nVariableDefiners::spendForVariables(ulCount)) {
        outStatus = -2;
        return;
    }
    nVariableDefiners::appendUnlisted(vecDefinedVariables, ulCount, this, ulAbove);
}

// The compressed form

template <class tSelf, class tVector>
unsigned long long cVariableDefiningLimb<tSelf, tVector>::getCompressedSize() const {
    const cNumberedDomain::eKind kind = getDomainKind();
    // Kept in a local because validDomains, and the domain built from it, refer to what it
    // provides until the end of the method.
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validDomains = validDomainsInForce.get();
    unsigned long long ulBits =
        ulHeadBits + cNumberedDomain::getDomainNumberSize(validDomains, kind, uiDomainNr);
    const cNumberedDomain domain(validDomains, kind, uiDomainNr);
    const cDomainIntegerBasis* pCounts = domain.getCounter(1);
    if (pCounts != nullptr) {
        // All stored counts share the first counter, so two counts at 8 bits each add 16.
        ulBits += getStoredCounts().size() * pCounts->getCompressedSizeForValue();
    }
    const cDomainIntegerBasis* pVectorCount = domain.getCounter(2);
    if (pVectorCount != nullptr) ulBits += pVectorCount->getCompressedSizeForValue();
    ulBits += getCompressedSizeOfLeadingParts(domain);
    // The parts are added even where storeBit would refuse the element: a missing domain simply
    // contributes no bits here.
    const cDomainVectorBasis* pValues = domain.getVectorElement(formOf(kind).uiValuePosition);
    if (pValues != nullptr && domain.getVariableDomain() != nullptr) {
        ulBits += valueVectors.getCompressedSize(*pValues, *domain.getVariableDomain(),
                                                 getNumberOfVectorEntries());
    }
    if (pUnderObject != nullptr) ulBits += pUnderObject->getCompressedSize();
    return ulBits;
}

// Everything that can be checked beforehand is checked before the first bit is written, so these
// refusals leave the stream untouched. A failure later on leaves the bits written so far.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::storeBit(std::ostream& stream, char& cRestBits,
                                                     unsigned char& uiRestBitPosition) const {
    if (pUnderObject == nullptr) return false;
    const cNumberedDomain::eKind kind = getDomainKind();
    const tKindForm form = formOf(kind);
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validDomains = validDomainsInForce.get();
    const cNumberedDomain domain(validDomains, kind, uiDomainNr);
    const cDomainVectorBasis* pValues = domain.getVectorElement(form.uiValuePosition);
    const unsigned int uiEntries = getNumberOfVectorEntries();
    // restoreBitParts reads the own vectors before the own variables join the known ones, so a
    // vector that refers to one of them could not be read back. Such an element is refused below.
    const std::unordered_set<const cQelVariable*> setOwn =
        nVariableDefiners::asSet(vecDefinedVariables);
    // With 0 entries no element domain is looked up, since the vectors then have nothing to store.
    if (domain.getNumberOfElements() < form.uiValuePosition || pValues == nullptr ||
        domain.getVariableDomain() == nullptr ||
        (uiEntries != 0 && pValues->getElementDomain(uiEntries) == nullptr) ||
        !canStoreLeadingParts(domain) || !forEachOwnVector([&setOwn](cQelVector& vector) {
            return !nVariableDefiners::refersTo(vector, setOwn);
        })) {
        return false;
    }
    // Together the 16 bits of ulHeadBits. restoreBitParts starts behind them, with the domain
    // number.
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeExtended, 4) ||
        !nBitStream::store(stream, cRestBits, uiRestBitPosition, form.uiExtension, 12) ||
        !cNumberedDomain::storeDomainNumber(stream, cRestBits, uiRestBitPosition, validDomains,
                                            kind, uiDomainNr)) {
        return false;
    }
    for (const unsigned long long ulCount : getStoredCounts()) {
        if (!cNumberedDomain::storeCount(domain.getCounter(1), ulCount, stream, cRestBits,
                                         uiRestBitPosition)) {
            return false;
        }
    }
    // Number of vectors, leading parts, vectors, subobject: the order restoreBitParts reads in.
    // The chain stops at the first part that fails.
    return cNumberedDomain::storeCount(domain.getCounter(2), valueVectors.size(), stream, cRestBits,
                                       uiRestBitPosition) &&
           storeBitLeadingParts(stream, cRestBits, uiRestBitPosition, domain) &&
           valueVectors.store(stream, cRestBits, uiRestBitPosition, *pValues,
                              *domain.getVariableDomain(), uiEntries) &&
           pUnderObject->storeBit(stream, cRestBits, uiRestBitPosition);
}

// This and the next three defaults fit a kind without leading parts: no bits counted, nothing
// refused, written or read. A kind that replaces one must keep the others in step, or everything
// behind the leading parts is read from the wrong bit.
template <class tSelf, class tVector>
unsigned long long cVariableDefiningLimb<tSelf, tVector>::getCompressedSizeOfLeadingParts(
    const cNumberedDomain&) const {
    return 0;
}

template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::canStoreLeadingParts(const cNumberedDomain&) const {
    return true;
}

template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::storeBitLeadingParts(std::ostream&, char&,
                                                                 unsigned char&,
                                                                 const cNumberedDomain&) const {
    return true;
}

template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::restoreBitLeadingParts(cReadBits&, int&,
                                                                   std::list<cQelVariable*>&,
                                                                   const cNumberedDomain&,
                                                                   const tDefinitions&) {}

template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::restoreBit(cReadBits& iBitStream, int& outStatus,
                                                       std::list<cQelVariable*>& liDefinedVariables,
                                                       const cDomains& validDomains,
                                                       cRoot* pNextRoot) {
    // Lives until the subobject has been read, whichever return restoreBitParts takes.
    const cDefinedVariablesScope scope(liDefinedVariables);
    restoreBitParts(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::restoreBitParts(
    cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
    const cDomains& validDomains, cRoot* pNextRoot) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    const cNumberedDomain::eKind kind = getDomainKind();
    const unsigned int uiValuePosition = formOf(kind).uiValuePosition;
    // Read first, because the domain it selects decides how the counts and vectors that follow are
    // to be read.
    uiDomainNr = cNumberedDomain::restoreDomainNumber(iBitStream, outStatus, validDomains, kind);
    const cNumberedDomain domain(validDomains, kind, uiDomainNr);
    if (domain.getNumberOfElements() < uiValuePosition) {
        outStatus = -2;
        return;
    }
    // Gives the number of variables and of entries per vector, both needed before any vector can
    // be read.
    const tDefinitions definitions = restoreCounts(iBitStream, outStatus, domain);
    if (outStatus < 0) return;
    const unsigned long long ulVectors =
        cNumberedDomain::restoreCount(domain.getCounter(2), iBitStream, outStatus);
    if (outStatus < 0) return;
    // The variables take no bits: they spend the budget of the read.
    const cDomainVectorBasis* pValues = domain.getVectorElement(uiValuePosition);
    // The cap is tested first, so a count above it is refused without touching the budget.
    if (pValues == nullptr || definitions.ulVariables > limits::ulMaxUnreadDefinitions ||
        !nVariableDefiners::spendForVariables(definitions.ulVariables)) {
        outStatus = -2;
        return;
    }
    restoreBitLeadingParts(iBitStream, outStatus, liDefinedVariables, domain, definitions);
    // After a failed leading part the position in the stream means nothing, so no vectors are
    // read.
    if (outStatus >= 0) {
        valueVectors.restore(iBitStream, outStatus, liDefinedVariables, pValues,
                             domain.getVariableDomain(),
                             static_cast<unsigned int>(definitions.ulEntries), ulVectors);
    }
    // The own variables are numbered after those above and known below only.
    nVariableDefiners::appendNumbered(vecDefinedVariables, definitions.ulVariables, this,
                                      liDefinedVariables);
    // Checked only here, after the variables have been appended, so they exist even if a vector
    // could not be read.
    if (outStatus < 0) return;
    restoreBitSubobject(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

// Own operations

template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::enterOrUpdate(cQelElement* pSuperior) {
    // Without a superior element there is nothing to enter, and only the values are updated.
    if (pSuperior != nullptr) {
        enterIntoSuperior(pSuperior);
    } else {
        updateAllValues();
    }
}

// True lets forEachOwnVector go on to the value vectors.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::forEachLeadingVector(const tVectorVisit&) const {
    return true;
}

template <class tSelf, class tVector>
cQelVariable* cVariableDefiningLimb<tSelf, tVector>::getDefinedVariable(
    unsigned long long ulPosition) {
    return nVariableDefiners::get(vecDefinedVariables, ulPosition);
}

template <class tSelf, class tVector>
unsigned int cVariableDefiningLimb<tSelf, tVector>::getDomainNr() const {
    return uiDomainNr;
}

// Only the low 32 bits are kept: 4294967297 becomes 1.
template <class tSelf, class tVector>
void cVariableDefiningLimb<tSelf, tVector>::setDomainNr(unsigned long long ulDomainNumber) {
    uiDomainNr = static_cast<unsigned int>(ulDomainNumber & 0xFFFFFFFFULL);
}

template <class tSelf, class tVector>
unsigned long long cVariableDefiningLimb<tSelf, tVector>::getNumberOfVectors() const {
    return valueVectors.size();
}

// Points into the own list, or is null if there is no vector at that position. Adding or removing
// other vectors leaves it valid; deleting this one or calling setVectors ends it.
template <class tSelf, class tVector>
tVector* cVariableDefiningLimb<tSelf, tVector>::getVector(unsigned long long ulPosition) {
    return valueVectors.get(ulPosition);
}

// Copies with this element as their defining element; changing them leaves the element as it is.
template <class tSelf, class tVector>
std::list<tVector> cVariableDefiningLimb<tSelf, tVector>::getVectors() const {
    return valueVectors.getCopies();
}

// The own list itself without copying, so it changes along with the element.
template <class tSelf, class tVector>
const std::list<tVector>& cVariableDefiningLimb<tSelf, tVector>::getVectorList() const {
    return valueVectors.getList();
}

// False if the number of entries doesn't fit or the position holds no vector; the vector there is
// otherwise overwritten in place.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::setVector(const tVector& vector,
                                                      unsigned long long ulPosition) {
    return valueVectors.set(vector, ulPosition, getNumberOfVectorEntries());
}

// Inserts before the vector at that position. Where the lookup yields the end of the list, the new
// one is appended, so only a wrong number of entries is refused.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::addVector(const tVector& vector,
                                                      unsigned long long ulPosition) {
    return valueVectors.add(vector, ulPosition, getNumberOfVectorEntries());
}

template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::deleteVector(unsigned long long ulPosition) {
    return valueVectors.remove(ulPosition);
}

// All or nothing: with 3 entries expected, a list of vectors with 3, 3 and 2 entries is refused
// and the old vectors stay.
template <class tSelf, class tVector>
bool cVariableDefiningLimb<tSelf, tVector>::setVectors(const std::list<tVector>& liVectors) {
    return valueVectors.setAll(liVectors, getNumberOfVectorEntries());
}

// The two kinds.
template class cVariableDefiningLimb<cQelSet, cVectorQelSet>;
// The method bodies are in this source file, not in the header, so a further kind needs its own
// instantiation here or its users won't link.
template class cVariableDefiningLimb<cQelMatrix, cVectorQelMatrix>;

}  // namespace qel
