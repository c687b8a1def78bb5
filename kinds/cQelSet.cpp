#include "kinds/cQelSet.h"

#include <tinyxml.h>

#include <algorithm>

#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "kinds/cNumberedDomain.h"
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

constexpr unsigned int uiCodeExtended = 15;
constexpr unsigned int uiCodeSet = 1;
// The code, its extension and the domain-number flag.
constexpr unsigned long long ulHeadBits = 4 + 12;

unsigned long long addSaturated(unsigned long long ulFirst, unsigned long long ulSecond) {
    return (ulFirst > ~0ULL - ulSecond) ? ~0ULL : ulFirst + ulSecond;
}

unsigned long long multiplySaturated(unsigned long long ulFirst, unsigned long long ulSecond) {
    if (ulFirst != 0 && ulSecond > ~0ULL / ulFirst) return ~0ULL;
    return ulFirst * ulSecond;
}

}  // namespace

cQelSet::cQelSet(unsigned int uiNumberOfVariables, cQelElement* pInUnderObject,
                 cQelElement* pInSuperiorElement)
    : cVariableDefiningLimb(pInUnderObject, pInSuperiorElement) {
    nVariableDefiners::appendNew(vecDefinedVariables, std::max(uiNumberOfVariables, 1u), this);
    enterOrUpdate(pInSuperiorElement);
}

cQelSet::cQelSet(const cQelSet& set) : cVariableDefiningLimb(set) {}

cQelSet::cQelSet(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables)
    : cVariableDefiningLimb(nullptr, nullptr) {
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
    nVariableDefiners::removeFromList(vecDefinedVariables, liDefinedVariables);
}

cQelSet::cQelSet(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                 cRoot* pNextRoot)
    : cVariableDefiningLimb(nullptr, nullptr) {
    restoreBitParts(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
    nVariableDefiners::removeFromList(vecDefinedVariables, liDefinedVariables);
}

cQelSet::~cQelSet() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
}

char cQelSet::getType() const {
    return 'v';
}

bool cQelSet::isValidQelElement() const {
    if (vecDefinedVariables.empty() || valueVectors.empty()) return false;
    for (const cVectorQelSet& vector : valueVectors.getList()) {
        if (vector.getNumberOfElements() != vecDefinedVariables.size()) return false;
    }
    return true;
}

// Evaluation

void cQelSet::setVariablesFrom(const cVectorQelSet& vector) const {
    for (unsigned int uiIndex = 0; uiIndex < vecDefinedVariables.size(); ++uiIndex) {
        vecDefinedVariables[uiIndex]->setValue(vector.getValue(uiIndex + 1));
    }
}

bool cQelSet::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                           std::list<cVectorProperty>& liVecProperties) const {
    if (pUnderObject == nullptr) return false;
    for (const cVectorQelSet& vector : valueVectors.getList()) {
        // A time limit ends a long walk even where no point is handed over.
        if (evaluePosition.isEvaluationStopped()) return false;
        setVariablesFrom(vector);
        std::list<cVectorProperty> liOwnProperties(liVecProperties);
        if (!pUnderObject->evalueObject(evaluePosition, uiObjectPoint, liOwnProperties)) {
            return false;
        }
    }
    return true;
}

bool cQelSet::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                           std::list<cVectorProperty>& liVecProperties,
                           const std::list<char>& liCType) {
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (pUnderObject == nullptr) return false;
    for (const cVectorQelSet& vector : valueVectors.getList()) {
        setVariablesFrom(vector);
        std::list<cVectorProperty> liOwnProperties(liVecProperties);
        if (!pUnderObject->evalueObject(evalueQelElement, uiObjectPoint, liOwnProperties,
                                        liCType)) {
            return false;
        }
    }
    return true;
}

unsigned long long cQelSet::getTimeNeed(unsigned long long ulMaxTime) const {
    if (ulMaxTime == 1) return 1;
    unsigned long long ulTime = multiplySaturated(valueVectors.size(), vecDefinedVariables.size());
    if (ulMaxTime != 0 && ulTime >= ulMaxTime) return ulMaxTime;
    if (pUnderObject == nullptr) return ulTime;
    for (const cVectorQelSet& vector : valueVectors.getList()) {
        setVariablesFrom(vector);
        ulTime = addSaturated(ulTime,
                              pUnderObject->getTimeNeed((ulMaxTime != 0) ? ulMaxTime - ulTime : 0));
        if (ulMaxTime != 0 && ulTime >= ulMaxTime) return ulMaxTime;
    }
    return ulTime;
}

// Variables

bool cQelSet::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    if (coversThis(direction) && valueVectors.isUsedVariable(pVariable)) {
        return true;
    }
    return cQelLimb::isUsedVariable(pVariable, direction);
}

std::set<cQelVariable*> cQelSet::getUsedVariables(edDirection direction) {
    std::set<cQelVariable*> setVariables = cQelLimb::getUsedVariables(direction);
    if (coversThis(direction)) valueVectors.addUsedVariables(setVariables);
    return setVariables;
}

bool cQelSet::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    return valueVectors.replaceVariable(pVariableOld, pVariableNew) &&
           cQelLimb::replaceVariable(pVariableOld, pVariableNew);
}

// Comparison

bool cQelSet::equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                                   tMapElements& mapEqualDefinedVariables,
                                   bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != 'v') return false;
    const cQelSet* pOther = dynamic_cast<const cQelSet*>(&ofQelElement);
    return pOther != nullptr && pOther->vecDefinedVariables.size() == vecDefinedVariables.size() &&
           pOther->uiDomainNr == uiDomainNr &&
           valueVectors.equalInternal(pOther->valueVectors, mapEqualRootObjects,
                                      mapEqualDefinedVariables, bCheckExternalObjects);
}

// Storing

bool cQelSet::storeXml(std::ostream& ostream) const {
    ostream << "<set";
    if (uiDomainNr != 0) ostream << " domainNr=\"" << uiDomainNr << "\"";
    ostream << ">" << std::endl;
    nVariableDefiners::storeXml(ostream, vecDefinedVariables);
    ostream << "<values>" << std::endl;
    for (const cVectorQelSet& vector : valueVectors.getList()) {
        if (!vector.storeXml(ostream)) return false;
    }
    ostream << "</values>" << std::endl;
    // The reader would make up a variable, a value vector or miss the subobject.
    bool bStored = !vecDefinedVariables.empty() && !valueVectors.empty();
    bStored = (pUnderObject != nullptr) && pUnderObject->storeXml(ostream) && bStored;
    ostream << "</set>" << std::endl;
    return bStored && ostream.good();
}

unsigned long long cQelSet::getCompressedSize() const {
    const cDomains validDomains = getValidValueDomains();
    unsigned long long ulBits = ulHeadBits + cNumberedDomain::getDomainNumberSize(
                                                 validDomains, cNumberedDomain::SET, uiDomainNr);
    const cNumberedDomain domain(validDomains, cNumberedDomain::SET, uiDomainNr);
    for (unsigned int uiPosition = 1; uiPosition <= 2; ++uiPosition) {
        const cDomainIntegerBasis* pCounter = domain.getCounter(uiPosition);
        if (pCounter != nullptr) ulBits += pCounter->getCompressedSizeForValue();
    }
    const cDomainVectorBasis* pValues = domain.getVectorElement(3);
    if (pValues != nullptr && domain.getVariableDomain() != nullptr) {
        ulBits += valueVectors.getCompressedSize(*pValues, *domain.getVariableDomain(),
                                                 getNumberOfVariables());
    }
    if (pUnderObject != nullptr) ulBits += pUnderObject->getCompressedSize();
    return ulBits;
}

bool cQelSet::storeBit(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const {
    if (pUnderObject == nullptr) return false;
    const cDomains validDomains = getValidValueDomains();
    const cNumberedDomain domain(validDomains, cNumberedDomain::SET, uiDomainNr);
    const cDomainVectorBasis* pValues = domain.getVectorElement(3);
    const unsigned int uiVariables = getNumberOfVariables();
    if (domain.getNumberOfElements() <= 2 || pValues == nullptr ||
        domain.getVariableDomain() == nullptr ||
        (uiVariables != 0 && pValues->getElementDomain(uiVariables) == nullptr) ||
        valueVectors.refersToAny(nVariableDefiners::asSet(vecDefinedVariables))) {
        return false;
    }
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeExtended, 4) &&
           nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeSet, 12) &&
           cNumberedDomain::storeDomainNumber(stream, cRestBits, uiRestBitPosition, validDomains,
                                              cNumberedDomain::SET, uiDomainNr) &&
           cNumberedDomain::storeCount(domain.getCounter(1), uiVariables, stream, cRestBits,
                                       uiRestBitPosition) &&
           cNumberedDomain::storeCount(domain.getCounter(2), valueVectors.size(), stream, cRestBits,
                                       uiRestBitPosition) &&
           valueVectors.store(stream, cRestBits, uiRestBitPosition, *pValues,
                              *domain.getVariableDomain(), uiVariables) &&
           pUnderObject->storeBit(stream, cRestBits, uiRestBitPosition);
}

// Readers

void cQelSet::restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                              std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "set") {
        mergeStatus(outStatus, -2);
        return;
    }
    long long lDomainNumber = 0;
    if (nVariableDefiners::readXmlDecimal(pXmlElement, "domainNr", lDomainNumber)) {
        setDomainNr(static_cast<unsigned long long>(lDomainNumber));
    }
    const unsigned long long ulAbove = liDefinedVariables.size();
    // Comments, declarations and text are passed over.
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        const std::string& szName = pChild->ValueStr();
        if (szName == "defined_variables") {
            nVariableDefiners::restoreXml(pChild, outStatus, liDefinedVariables, this,
                                          vecDefinedVariables);
            continue;
        }
        if (szName == "values") {
            for (const TiXmlElement* pVector = pChild->FirstChildElement("vector");
                 pVector != nullptr; pVector = pVector->NextSiblingElement("vector")) {
                const char* szType = pVector->Attribute("type");
                if (szType == nullptr || std::string(szType) != "set") {
                    mergeStatus(outStatus, 2);
                    continue;
                }
                const cVectorQelSet vector(pVector, outStatus, liDefinedVariables);
                if (outStatus < 0) return;
                valueVectors.append(vector);
            }
            continue;
        }
        if (pUnderObject != nullptr) {
            mergeStatus(outStatus, 2);
            continue;
        }
        cQelElement* pSubobject = cQelElement::restoreXml(pChild, outStatus, liDefinedVariables);
        if (pSubobject != nullptr) takeRead(pSubobject);
        if (outStatus < 0) return;
    }
    if (vecDefinedVariables.empty()) {
        mergeStatus(outStatus, 2);
        nVariableDefiners::appendUnlisted(vecDefinedVariables, 1, this, ulAbove);
    }
    if (valueVectors.empty()) {
        mergeStatus(outStatus, 2);
        valueVectors.append(cVectorQelSet(getNumberOfVariables(), this));
    }
    if (pUnderObject == nullptr) mergeStatus(outStatus, -2);
}

void cQelSet::restoreBitParts(cReadBits& iBitStream, int& outStatus,
                              std::list<cQelVariable*>& liDefinedVariables,
                              const cDomains& validDomains, cRoot* pNextRoot) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    uiDomainNr = cNumberedDomain::restoreDomainNumber(iBitStream, outStatus, validDomains,
                                                      cNumberedDomain::SET);
    const cNumberedDomain domain(validDomains, cNumberedDomain::SET, uiDomainNr);
    if (domain.getNumberOfElements() <= 2) {
        outStatus = -2;
        return;
    }
    const unsigned long long ulVariables =
        cNumberedDomain::restoreCount(domain.getCounter(1), iBitStream, outStatus) & 0xFFFFFFFFULL;
    if (outStatus < 0) return;
    const unsigned long long ulVectors =
        cNumberedDomain::restoreCount(domain.getCounter(2), iBitStream, outStatus);
    if (outStatus < 0) return;
    // The variables take no bits; the vectors' entries take at least one each.
    if (ulVariables > limits::ulMaxUnreadDefinitions || domain.getVectorElement(3) == nullptr) {
        outStatus = -2;
        return;
    }
    restoreBitEnd(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot, domain, 3,
                  static_cast<unsigned int>(ulVariables), ulVectors, ulVariables);
}

// Own operations

unsigned int cQelSet::getNumberOfVariables() const {
    return static_cast<unsigned int>(vecDefinedVariables.size());
}

unsigned int cQelSet::getNumberOfVectorEntries() const {
    return getNumberOfVariables();
}

}  // namespace qel
