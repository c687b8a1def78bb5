/*
 * Puts one property vector in force for everything below it: evaluation appends the vector to a
 * running list and hands that list on to the subobject. The vector is a member of the element and
 * is made to name this element as its defining element after it is built, copied or read. Storing
 * and reading keep one field order, code, property kind, vector, subobject, and the size count
 * adds up the same fields, so a change to one concerns all three. The kind is stored through a
 * root, hence writing needs a root above and reading needs one handed in.
 */
#include "elements/cProperty.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "elements/cBlockPool.h"
#include "elements/cDomainsInForce.h"
#include "elements/cRoot.h"
#include "elements/cStoredVectorDomains.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "elements/nPropertiesInForce.h"
#include "values/cDomain.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cReadBits.h"
#include "values/cTypeProperty.h"
#include "values/cTypeVariable.h"
#include "values/nBitStream.h"
#include "values/qelStatus.h"

namespace qel {

void* cProperty::operator new(std::size_t uiBytes) {
    return cBlockPool<cProperty>::allocate(uiBytes);
}

void cProperty::operator delete(void* pBlock, std::size_t uiBytes) noexcept {
    cBlockPool<cProperty>::release(pBlock, uiBytes);
}

namespace {

// The code goes out in four bits as 0011. The reading constructor starts after it, so whoever
// calls that constructor has already consumed these bits.
constexpr unsigned int uiCodeProperty = 3;
constexpr unsigned char uiCodeBits = 4;

// The "type" of a property vector begins with these characters.
constexpr const char* szPropertyVectorPrefix = "property.";

}  // namespace

cProperty::cProperty(const cVectorProperty& vecInProperty, cQelElement* pInUnderObject,
                     cQelElement* pInSuperiorElement)
    : cQelLimb(pInUnderObject, pInSuperiorElement), vecProperty(vecInProperty) {
    // Named without fitting at first, since there is no superior yet. The second call comes after
    // enterIntoSuperior because fitting needs the elements above.
    vecProperty.setDefiningQelElement(this, false);
    enterIntoSuperior(pInSuperiorElement);
    if (pInSuperiorElement != nullptr) vecProperty.setDefiningQelElement(this, true);
}

cProperty::cProperty(const cProperty& property)
    : cQelLimb(property), vecProperty(property.vecProperty) {
    // The copied vector still names the source element, so it is pointed at the copy before anyone
    // can ask for it.
    vecProperty.setDefiningQelElement(this, false);
}

cProperty::cProperty(const TiXmlElement* pXmlElement, int& outStatus,
                     std::list<cQelVariable*>& liDefinedVariables)
    : cQelLimb(nullptr, nullptr), vecProperty(0u, 0u) {
    vecProperty.setDefiningQelElement(this, false);
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
}

cProperty::cProperty(cReadBits& iBitStream, int& outStatus,
                     std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                     cRoot* pNextRoot)
    : cQelLimb(nullptr, nullptr),
      vecProperty(
          restoreBitVector(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot)) {
    // The vector was read in the initialiser list, before the subobject, because that is its place
    // in the stream. After a negative status the position in the stream means nothing, so the
    // subobject is not tried and stays null.
    vecProperty.setDefiningQelElement(this, false);
    if (outStatus < 0) return;
    restoreBitSubobject(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cProperty::~cProperty() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
}

char cProperty::getType() const {
    return 'y';
}

// Evaluation

void cProperty::appendInForce(std::list<cVectorProperty>& liVecProperties) const {
    // The copy keeps this element as its defining element.
    if (vecProperty.isEvalued()) nPropertiesInForce::append(liVecProperties, vecProperty);
}

bool cProperty::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                             std::list<cVectorProperty>& liVecProperties) const {
    // Tested before the append, so that a failing call leaves the caller's list as it was.
    if (pUnderObject == nullptr) return false;
    appendInForce(liVecProperties);
    return pUnderObject->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
}

bool cProperty::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                             std::list<cVectorProperty>& liVecProperties,
                             const std::list<char>& liCType) {
    // The visitor gets the list without this element's own vector, and gets the element even when
    // it has no subobject. Nothing below is visited from here in that case; going deeper is up to
    // the visitor.
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (pUnderObject == nullptr) return false;
    appendInForce(liVecProperties);
    return pUnderObject->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
}

unsigned long long cProperty::getTimeNeed(unsigned long long ulMaxTime) const {
    // One unit per vector entry and one for the element. With 3 entries the own cost is 4: a limit
    // of 4 is answered with 4 at once, while a limit of 10 leaves 6 for the subobject.
    const unsigned long long ulOwnCost = vecProperty.getNumberOfElements() + 1ULL;
    if (ulMaxTime != 0 && ulMaxTime <= ulOwnCost) return ulMaxTime;
    if (pUnderObject == nullptr) return ulOwnCost;
    // A limit of 0 means no limit. The return above ensures that a real limit leaves at least 1
    // here, so it can't turn into "no limit" on the way down.
    const unsigned long long ulRest = (ulMaxTime == 0) ? 0 : ulMaxTime - ulOwnCost;
    return ulOwnCost + pUnderObject->getTimeNeed(ulRest);
}

unsigned long long cProperty::getCompressedSize() const {
    // Counts what storeBit would write. A part that is absent or does not fit adds nothing here,
    // whereas storeBit fails on it, so the number alone does not prove that the element can be
    // stored.
    unsigned long long ulBits = uiCodeBits;
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validDomains = validDomainsInForce.get();
    const cStoredVectorDomains stored(validDomains, cTypeProperty(vecProperty.getPropertyType()));
    if (stored.fits(vecProperty)) {
        ulBits += vecProperty.getCompressedSize(stored.getFields());
    }
    const cRoot* pRoot = getSuperiorRootElement();
    if (pRoot != nullptr) ulBits += pRoot->getBitsForStoredPropertyType();
    if (pUnderObject != nullptr) ulBits += pUnderObject->getCompressedSize();
    return ulBits;
}

// Variables

bool cProperty::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    // The own vector counts only when the direction includes this element; the rest of the
    // direction is left to the limb.
    if (coversThis(direction) && vecProperty.isUsedVariable(pVariable)) return true;
    return cQelLimb::isUsedVariable(pVariable, direction);
}

std::set<cQelVariable*> cProperty::getUsedVariables(edDirection direction) {
    std::set<cQelVariable*> setVariables;
    if (coversThis(direction)) setVariables = vecProperty.getUsedVariables();
    const std::set<cQelVariable*> setLimb = cQelLimb::getUsedVariables(direction);
    setVariables.insert(setLimb.begin(), setLimb.end());
    return setVariables;
}

bool cProperty::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    // With either variable null nothing is changed at all.
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    // Both parts are replaced even when one of them fails.
    const bool bVectorReplaced = vecProperty.replaceVariable(pVariableOld, pVariableNew);
    const bool bBelowReplaced = cQelLimb::replaceVariable(pVariableOld, pVariableNew);
    return bVectorReplaced && bBelowReplaced;
}

// Copying and comparison

cQelElement* cProperty::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    // Number 0 means just this element, so the copy has neither subobject nor superior, and the
    // type and bAbsolute play no part.
    if (uiElementPoint == 0) return new cProperty(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

cQelElement* cProperty::copyInternal(unsigned int uiObjectPoint) const {
    // The copy constructor takes no subobject along, so the limb's helper gets a bare copy to
    // complete.
    return copyWithSubobject(new cProperty(*this), uiObjectPoint);
}

bool cProperty::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const {
    // The vectors are compared before the subobjects, and both steps fill the same two maps, so
    // pairs matched in the vector hold for the subobject too.
    return equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                bCheckExternalObjects) &&
           cQelLimb::equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
}

bool cProperty::equalElementInternal(const cQelElement& ofQelElement,
                                     tMapRoots& mapEqualRootObjects,
                                     tMapElements& mapEqualDefinedVariables,
                                     bool bCheckExternalObjects) const {
    // Compares the element alone, without its subobject. The type character sorts out other
    // elements before the cast is tried.
    if (ofQelElement.getType() != getType()) return false;
    const cProperty* pOther = dynamic_cast<const cProperty*>(&ofQelElement);
    if (pOther == nullptr) return false;
    return vecProperty.equalInternal(pOther->vecProperty, mapEqualRootObjects,
                                     mapEqualDefinedVariables, bCheckExternalObjects);
}

// Storing

bool cProperty::storeXml(std::ostream& ostream) const {
    ostream << "<property>\n";
    // A failed vector does not keep the subobject from being written, as bStored stands last in
    // the condition below. The closing tag is written in any case, which keeps the tags paired.
    bool bStored = vecProperty.storeXml(ostream);
    // Without subobject the text could not be read back: a failure.
    bStored = (pUnderObject != nullptr) && pUnderObject->storeXml(ostream) && bStored;
    ostream << "</property>\n";
    return bStored && ostream.good();
}

bool cProperty::storeBit(std::ostream& stream, char& cRestBits,
                         unsigned char& uiRestBitPosition) const {
    // Both conditions are tested before the first bit goes out. Failures further down leave a
    // partly written element in the stream.
    if (pUnderObject == nullptr) return false;
    const cRoot* pRoot = getSuperiorRootElement();
    if (pRoot == nullptr) return false;
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeProperty, uiCodeBits)) {
        return false;
    }
    const cTypeProperty typeProperty(vecProperty.getPropertyType());
    if (!pRoot->storePropertyType(stream, cRestBits, uiRestBitPosition, typeProperty)) {
        return false;
    }
    // The reader takes the domains below and as many entries as they have.
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validDomains = validDomainsInForce.get();
    const cStoredVectorDomains stored(validDomains, typeProperty);
    if (!stored.fits(vecProperty) ||
        !vecProperty.store(stream, cRestBits, uiRestBitPosition, stored.getFields())) {
        return false;
    }
    return pUnderObject->storeBit(stream, cRestBits, uiRestBitPosition);
}

// Readers

void cProperty::restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                                std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    // FirstChild also counts text and comments, so an element holding only text gets past this
    // test and is caught by the last check with the same status.
    if (pXmlElement->ValueStr() != "property" || pXmlElement->FirstChild() == nullptr) {
        mergeStatus(outStatus, -2);
        return;
    }
    bool bVectorRead = false;
    // Comments, declarations and text are passed over.
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        if (pChild->ValueStr() == "vector") {
            const char* szType = pChild->Attribute("type");
            // The first property vector wins. A second one, or one whose type lacks the prefix
            // (such as "position"), merges status 2 and is skipped, and reading goes on.
            if (bVectorRead || szType == nullptr ||
                std::strncmp(szType, szPropertyVectorPrefix, std::strlen(szPropertyVectorPrefix)) !=
                    0) {
                mergeStatus(outStatus, 2);
                continue;
            }
            // Read into a local, so the element keeps its initial vector when the reader fails.
            const cVectorProperty vecRead(pChild, outStatus, liDefinedVariables);
            if (outStatus < 0) return;
            vecProperty = vecRead;
            vecProperty.setDefiningQelElement(this, false);
            bVectorRead = true;
            continue;
        }
        // A false ends the reading at once, without the check for missing parts.
        if (!restoreXmlSubobject(pChild, outStatus, liDefinedVariables)) return;
    }
    // Both parts are required, and only here, after all children, is it known whether they came.
    if (!bVectorRead || pUnderObject == nullptr) mergeStatus(outStatus, -2);
}

cVectorProperty cProperty::restoreBitVector(cReadBits& iBitStream, int& outStatus,
                                            std::list<cQelVariable*>& liDefinedVariables,
                                            const cDomains& validDomains, cRoot* pNextRoot) {
    // Static because it runs while the element's vector is still being built. Each failure is
    // answered with the empty vector, and the constructor stops on the negative status.
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return cVectorProperty(0u, 0u);
    }
    // The kind is stored as an index that only the root can resolve, so without a root nothing
    // after it could be read.
    if (pNextRoot == nullptr) {
        mergeStatus(outStatus, -2);
        return cVectorProperty(0u, 0u);
    }
    const cTypeProperty typeProperty = pNextRoot->restorePropertyType(iBitStream, outStatus);
    if (outStatus < 0) return cVectorProperty(0u, 0u);
    // The vector reader refuses domains of the wrong kinds (null here).
    const cStoredVectorDomains stored(validDomains, typeProperty);
    return cVectorProperty(iBitStream, outStatus, liDefinedVariables, stored.getFields(),
                           typeProperty.getNumberOfProperty());
}

// Property vector

cVectorProperty* cProperty::getProperty() {
    return &vecProperty;
}

const cVectorProperty* cProperty::getProperty() const {
    return &vecProperty;
}

}  // namespace qel
