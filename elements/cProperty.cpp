#include "elements/cProperty.h"

#include <algorithm>

#include "elements/cRoot.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "values/nBitStream.h"

namespace qel {

namespace {

constexpr unsigned int uiCodeProperty = 3;
constexpr unsigned char uiCodeBits = 4;

}  // namespace

cProperty::cProperty(const cVectorProperty& vecInProperty, cQelElement* pInUnderObject,
                     cQelElement* pInSuperiorElement)
    : cQelLimb(pInUnderObject, pInSuperiorElement), vecProperty(vecInProperty) {
    vecProperty.setDefiningQelElement(this, false);
    enterIntoSuperior(pInSuperiorElement);
    if (pInSuperiorElement != nullptr) vecProperty.setDefiningQelElement(this, true);
}

cProperty::cProperty(const cProperty& property)
    : cQelLimb(property), vecProperty(property.vecProperty) {
    vecProperty.setDefiningQelElement(this, false);
}

cProperty::~cProperty() = default;

char cProperty::getType() const {
    return 'y';
}

// Evaluation

void cProperty::appendInForce(std::list<cVectorProperty>& liVecProperties) const {
    // The copy keeps this element as its defining element.
    if (vecProperty.isEvalued()) liVecProperties.push_back(vecProperty);
}

bool cProperty::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                             std::list<cVectorProperty>& liVecProperties) const {
    if (pUnderObject == nullptr) return false;
    appendInForce(liVecProperties);
    return pUnderObject->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
}

bool cProperty::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                             std::list<cVectorProperty>& liVecProperties,
                             const std::list<char>& liCType) {
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (pUnderObject == nullptr) return false;
    appendInForce(liVecProperties);
    return pUnderObject->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
}

unsigned long long cProperty::getTimeNeed(unsigned long long ulMaxTime) const {
    const unsigned long long ulOwnCost = vecProperty.getNumberOfElements() + 1ULL;
    if (ulMaxTime != 0 && ulMaxTime <= ulOwnCost) return ulMaxTime;
    if (pUnderObject == nullptr) return ulOwnCost;
    const unsigned long long ulRest = (ulMaxTime == 0) ? 0 : ulMaxTime - ulOwnCost;
    return ulOwnCost + pUnderObject->getTimeNeed(ulRest);
}

unsigned long long cProperty::getCompressedSize() const {
    unsigned long long ulBits = uiCodeBits + vecProperty.getCompressedSize();
    const cRoot* pRoot = getSuperiorRootElement();
    if (pRoot != nullptr) ulBits += getBitsForPropertyKind(*pRoot);
    if (pUnderObject != nullptr) ulBits += pUnderObject->getCompressedSize();
    return ulBits;
}

// Variables

bool cProperty::coversThis(edDirection direction) {
    return direction == ED_ALL || direction == ED_THIS || direction == ED_THIS_AND_BELOW ||
           direction == ED_THIS_AND_ABOVE;
}

bool cProperty::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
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
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    // Both parts are replaced even when one of them fails.
    const bool bVectorReplaced = vecProperty.replaceVariable(pVariableOld, pVariableNew);
    const bool bBelowReplaced = cQelLimb::replaceVariable(pVariableOld, pVariableNew);
    return bVectorReplaced && bBelowReplaced;
}

// Copying and comparison

cQelElement* cProperty::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    if (uiElementPoint == 0) return new cProperty(*this);
    const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
    return (pElement != nullptr) ? pElement->copyElement('u', 0, false) : nullptr;
}

cQelElement* cProperty::copyInternal(unsigned int uiObjectPoint) const {
    return copyWithSubobject(new cProperty(*this), uiObjectPoint);
}

bool cProperty::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const {
    return equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                bCheckExternalObjects) &&
           cQelLimb::equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
}

bool cProperty::equalElementInternal(const cQelElement& ofQelElement,
                                     tMapRoots& mapEqualRootObjects,
                                     tMapElements& mapEqualDefinedVariables,
                                     bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != getType()) return false;
    const cProperty* pOther = dynamic_cast<const cProperty*>(&ofQelElement);
    if (pOther == nullptr) return false;
    return vecProperty.equalInternal(pOther->vecProperty, mapEqualRootObjects,
                                     mapEqualDefinedVariables, bCheckExternalObjects);
}

// Storing

bool cProperty::storeXml(std::ostream& ostream) const {
    ostream << "<property>\n";
    bool bStored = vecProperty.storeXml(ostream);
    // Without subobject the text could not be read back: a failure.
    bStored = (pUnderObject != nullptr) && pUnderObject->storeXml(ostream) && bStored;
    ostream << "</property>\n";
    return bStored && ostream.good();
}

bool cProperty::storeBit(std::ostream& stream, char& cRestBits,
                         unsigned char& uiRestBitPosition) const {
    if (pUnderObject == nullptr) return false;
    const cRoot* pRoot = getSuperiorRootElement();
    if (pRoot == nullptr) return false;
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeProperty, uiCodeBits)) {
        return false;
    }
    if (!storePropertyKind(*pRoot, stream, cRestBits, uiRestBitPosition)) return false;
    if (!vecProperty.store(stream, cRestBits, uiRestBitPosition)) return false;
    return pUnderObject->storeBit(stream, cRestBits, uiRestBitPosition);
}

// The root keeps the list of the property kinds it stores; until it offers
// that list, no kind has an index and nothing is counted for it.
unsigned long long cProperty::getBitsForPropertyKind(const cRoot& /*root*/) {
    return 0;
}

bool cProperty::storePropertyKind(const cRoot& /*root*/, std::ostream& /*stream*/,
                                  char& /*cRestBits*/, unsigned char& /*uiRestBitPosition*/) const {
    return false;
}

// Property vector

cVectorProperty* cProperty::getProperty() {
    return &vecProperty;
}

const cVectorProperty* cProperty::getProperty() const {
    return &vecProperty;
}

}  // namespace qel
