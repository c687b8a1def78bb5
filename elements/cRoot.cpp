#include "elements/cRoot.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "elements/cList.h"
#include "elements/cQelDatabase.h"
#include "elements/iEvalueQelElement.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cTypeDimension.h"
#include "values/cTypeInVar.h"
#include "values/cTypeVariable.h"
#include "values/cVectorChecksum.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"

namespace qel {

cQelDatabase* cRoot::pQelDatabase = nullptr;

// Construction and destruction

cRoot::cRoot(cQelElement* pInMainQelObject, cRoot* pInSuperiorRootElement)
    : cQelBranch(std::list<cQelElement*>(), nullptr),
      pMainQelObject(nullptr),
      multimediaInfo(this),
      pChecksum(nullptr) {
    liUnderObjects.push_back(nullptr);
    updateCounters();
    setMainQelObject(pInMainQelObject);
    // The superior learns of the root only as a whole, with its counts.
    if (pInSuperiorRootElement != nullptr) {
        if (pInSuperiorRootElement->getType() == 'r') {
            pInSuperiorRootElement->addSubRootObject(nextSubRootIdentifier(*pInSuperiorRootElement),
                                                     this, 0);
        } else {
            setSuperiorLink(this, pInSuperiorRootElement);
        }
    }
    ensureDatabase();
}

cRoot::cRoot(const cRoot& root)
    : cQelBranch(root),
      pMainQelObject(nullptr),
      multimediaInfo(this),
      optionalPart(root.optionalPart),
      domains(root.domains),
      valueDomains(root.valueDomains),
      pChecksum(nullptr) {
    liUnderObjects.push_back(nullptr);
    multimediaInfo.setQelVersion(root.multimediaInfo.getQelVersion());
    multimediaInfo.setDatabaseVersion(root.multimediaInfo.getDatabaseVersion());
    setChecksum(root.pChecksum);
    for (const tInputVariable& input : root.liInputVariables) {
        cQelVariable* pVariable = new cQelVariable(this);
        pVariable->setValue(input.second);
        liInputVariables.emplace_back(pVariable, input.second);
    }
    ensureDatabase();
    updateAllCounters();
}

cRoot::~cRoot() {
    delete pChecksum;
    for (auto it = liInputVariables.rbegin(); it != liInputVariables.rend(); ++it) {
        delete it->first;
    }
    for (std::list<cQelVariable*>& liSaved : liBackupInputVariables) {
        for (cQelVariable* pCopy : liSaved) delete pCopy;
    }
    for (std::list<cQelVariable*>& liSaved : liBackupDefinedVariables) {
        for (cQelVariable* pCopy : liSaved) delete pCopy;
    }
}

void cRoot::ensureDatabase() {
    pQelDatabase = cQelDatabase::getInstance();
}

long long cRoot::nextSubRootIdentifier(const cRoot& superior) {
    long long lLargest = 0;
    for (long long lIdentifier : superior.getAllAccessibleRootObjectIdentifiers()) {
        lLargest = std::max(lLargest, lIdentifier);
    }
    // The largest identifier has no successor; the look-ups take the first match.
    return lLargest == std::numeric_limits<long long>::max() ? lLargest : lLargest + 1;
}

const cRoot* cRoot::getSuperiorRoot() const {
    if (pSuperiorElement == nullptr || pSuperiorElement->getType() != 'r') return nullptr;
    return static_cast<const cRoot*>(pSuperiorElement);
}

// Simple answers

char cRoot::getType() const {
    return 'r';
}

bool cRoot::isValidQelElement() const {
    return pMainQelObject != nullptr && cQelBranch::isValidQelElement();
}

bool cRoot::isMovable() const {
    return false;
}

bool cRoot::hasUnderAllObjects() const {
    return pMainQelObject != nullptr && cQelBranch::hasUnderAllObjects();
}

unsigned long long cRoot::getCompressedSize() const {
    return getCompressedSize(true);
}

bool cRoot::storeBit(std::ostream& stream, char& cRestBits,
                     unsigned char& uiRestBitPosition) const {
    return storeBit(stream, cRestBits, uiRestBitPosition, true);
}

cMultimediaInfo* cRoot::getMultimediaInfo() {
    return &multimediaInfo;
}

cOptionalPart* cRoot::getOptionalPart() {
    return &optionalPart;
}

cDomains* cRoot::getDomains() {
    return &domains;
}

cDomains* cRoot::getValueDomains() {
    return &valueDomains;
}

cVectorChecksum* cRoot::getChecksum() {
    return pChecksum;
}

void cRoot::setChecksum(const cVectorChecksum* pInChecksum) {
    if (pInChecksum == pChecksum) return;
    cVectorChecksum* pNew =
        pInChecksum != nullptr ? new cVectorChecksum(*pInChecksum, this) : nullptr;
    delete pChecksum;
    pChecksum = pNew;
}

void cRoot::backupVariablesValues(bool bStore) const {
    if (bStore) {
        std::list<cQelVariable*> liSaved;
        for (const tInputVariable& input : liInputVariables) {
            liSaved.push_back(new cQelVariable(*input.first, nullptr));
        }
        liBackupInputVariables.push_back(std::move(liSaved));
        return;
    }
    if (liBackupInputVariables.empty()) return;
    std::list<cQelVariable*>& liSaved = liBackupInputVariables.back();
    auto itSaved = liSaved.begin();
    for (auto itInput = liInputVariables.begin();
         itInput != liInputVariables.end() && itSaved != liSaved.end(); ++itInput, ++itSaved) {
        *itInput->first = **itSaved;
    }
    for (cQelVariable* pCopy : liSaved) delete pCopy;
    liBackupInputVariables.pop_back();
}

// Evaluation

bool cRoot::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                         std::list<cVectorProperty>& liVecProperties) const {
    if (pMainQelObject == nullptr) return false;
    return pMainQelObject->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
}

bool cRoot::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                         std::list<cVectorProperty>& liVecProperties,
                         const std::list<char>& liCType) {
    if (std::find(liCType.begin(), liCType.end(), 'r') != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (pMainQelObject == nullptr) return false;
    return pMainQelObject->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
}

unsigned long long cRoot::getTimeNeed(unsigned long long ulMaxTime) const {
    if (pMainQelObject == nullptr) return 1;
    if (ulMaxTime >= 1 && ulMaxTime <= 3) return ulMaxTime;
    return 3 + pMainQelObject->getTimeNeed(ulMaxTime == 0 ? 0 : ulMaxTime - 3);
}

// Variables

bool cRoot::isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction,
                                      const cQelElement* pCallingElement) const {
    bool bInput = false;
    for (const tInputVariable& input : liInputVariables) {
        if (input.first == pVariable) bInput = true;
    }
    switch (direction) {
        case ED_THIS:
            return bInput;
        case ED_ABOVE:
            return false;
        case ED_THIS_AND_ABOVE:
            return bInput && (pCallingElement == nullptr || pCallingElement == this ||
                              pCallingElement == pMainQelObject);
        case ED_ALL:
        case ED_THIS_AND_BELOW:
            if (bInput) return true;
            break;
        case ED_BELOW:
            break;
    }
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry != nullptr &&
            pEntry->isDefinedVariableInternal(pVariable, ED_THIS_AND_BELOW, this)) {
            return true;
        }
    }
    return false;
}

std::list<cQelVariable*> cRoot::getDefinedVariablesInternal(edDirection direction,
                                                            const cQelElement* pCallingElement) {
    std::list<cQelVariable*> liVariables;
    const bool bThis =
        direction == ED_ALL || direction == ED_THIS || direction == ED_THIS_AND_BELOW ||
        (direction == ED_THIS_AND_ABOVE && (pCallingElement == nullptr || pCallingElement == this ||
                                            pCallingElement == pMainQelObject));
    if (bThis) liVariables = getInputVariables();
    if (direction == ED_ALL || direction == ED_BELOW || direction == ED_THIS_AND_BELOW) {
        for (cQelElement* pEntry : liUnderObjects) {
            if (pEntry == nullptr) continue;
            liVariables.splice(liVariables.end(),
                               pEntry->getDefinedVariablesInternal(ED_THIS_AND_BELOW, this));
        }
    }
    return liVariables;
}

// Copying

cQelElement* cRoot::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    if (uiElementPoint == 0) return new cRoot(*this);
    const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
    return pElement != nullptr ? pElement->copyElement('u', 0, false) : nullptr;
}

cQelElement* cRoot::copyInternal(unsigned int uiObjectPoint) const {
    cRoot* pCopy = new cRoot(*this);
    pCopy->liUnderObjects.clear();
    const unsigned int uiMainPoints =
        pMainQelObject != nullptr ? pMainQelObject->getNumberOfObjectPoints() + 1 : 0;
    const bool bInMain = uiObjectPoint != 0 && uiObjectPoint <= uiMainPoints;
    cQelElement* pMainCopy = nullptr;
    if (pMainQelObject != nullptr) {
        pMainCopy = pMainQelObject->copyInternal(bInMain ? uiObjectPoint - 1 : 0);
        if (pMainCopy == nullptr) {
            pCopy->deleteObject();
            return nullptr;
        }
    }
    pCopy->setMainEntry(pMainCopy);

    unsigned int uiRest = uiObjectPoint > uiMainPoints ? uiObjectPoint - uiMainPoints : 0;
    bool bSubRootCopied = false;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.second == nullptr) continue;
        unsigned int uiSubPoint = 0;
        if (uiRest != 0) {
            const unsigned int uiCount = subRoot.second->getNumberOfObjectPoints() + 1;
            if (bSubRootCopied || uiCount < uiRest) {
                if (!bSubRootCopied) uiRest -= uiCount;
                continue;
            }
            uiSubPoint = uiRest - 1;
            bSubRootCopied = true;
        }
        cQelElement* pSubCopy = subRoot.second->copyInternal(uiSubPoint);
        if (pSubCopy == nullptr) {
            pCopy->deleteObject();
            return nullptr;
        }
        setSuperiorLink(pSubCopy, pCopy);
        pCopy->liSubRootObjects.emplace_back(subRoot.first, static_cast<cRoot*>(pSubCopy));
        pCopy->liUnderObjects.push_back(pSubCopy);
    }
    if (uiRest != 0 && !bSubRootCopied) {
        pCopy->deleteObject();
        return nullptr;
    }

    std::list<cQelVariable*> liOld = const_cast<cRoot*>(this)->getDefinedVariables(ED_THIS);
    std::list<cQelVariable*> liNew = pCopy->getDefinedVariables(ED_THIS);
    if (liOld.size() != liNew.size()) {
        pCopy->deleteObject();
        return nullptr;
    }
    for (auto itOld = liOld.begin(), itNew = liNew.begin(); itOld != liOld.end();
         ++itOld, ++itNew) {
        pCopy->replaceVariable(*itOld, *itNew);
    }
    pCopy->updateAllCounters();
    return pCopy;
}

// Comparison

bool cRoot::equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                                 tMapElements& mapEqualDefinedVariables,
                                 bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != 'r') return false;
    const cRoot& other = static_cast<const cRoot&>(ofQelElement);
    if (liSubRootObjects.size() != other.liSubRootObjects.size()) return false;
    if (!std::equal(liSubRootObjects.begin(), liSubRootObjects.end(),
                    other.liSubRootObjects.begin(),
                    [](const tSubRoot& a, const tSubRoot& b) { return a.first == b.first; })) {
        return false;
    }
    if (!(multimediaInfo == other.multimediaInfo) || !(optionalPart == other.optionalPart) ||
        !(domains == other.domains) || !(valueDomains == other.valueDomains)) {
        return false;
    }
    if ((pChecksum == nullptr) != (other.pChecksum == nullptr)) return false;
    if (pChecksum != nullptr &&
        !pChecksum->equalInternal(*other.pChecksum, mapEqualRootObjects, mapEqualDefinedVariables,
                                  bCheckExternalObjects)) {
        return false;
    }
    if (liInputVariables.size() != other.liInputVariables.size()) return false;
    return std::equal(
        liInputVariables.begin(), liInputVariables.end(), other.liInputVariables.begin(),
        [](const tInputVariable& a, const tInputVariable& b) { return a.second == b.second; });
}

bool cRoot::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                          tMapElements& mapEqualDefinedVariables,
                          bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != 'r' ||
        !equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                              bCheckExternalObjects)) {
        return false;
    }
    const cRoot& other = static_cast<const cRoot&>(ofQelElement);
    auto itOther = other.liSubRootObjects.begin();
    for (const tSubRoot& subRoot : liSubRootObjects) {
        const cRoot* pOtherRoot = (itOther++)->second;
        if (subRoot.second == nullptr) {
            if (pOtherRoot != nullptr) return false;
            continue;
        }
        if (pOtherRoot == nullptr ||
            !subRoot.second->equalInternal(*pOtherRoot, mapEqualRootObjects,
                                           mapEqualDefinedVariables, bCheckExternalObjects)) {
            return false;
        }
        if (bCheckExternalObjects) mapEqualRootObjects[subRoot.second] = pOtherRoot;
    }
    if ((pMainQelObject == nullptr) != (other.pMainQelObject == nullptr)) return false;
    return pMainQelObject == nullptr ||
           pMainQelObject->equalInternal(*other.pMainQelObject, mapEqualRootObjects,
                                         mapEqualDefinedVariables, bCheckExternalObjects);
}

bool cRoot::equalValuesSetInternal(const cQelVariable* pVariableOwn, const cQelElement& element,
                                   const cQelVariable* pVariableElement,
                                   tMapRoots& /*mapEqualRootObjects*/,
                                   tMapElements& /*mapEqualDefinedVariables*/,
                                   bool /*bCheckExternalObjects*/) const {
    if (pVariableOwn == pVariableElement) return true;
    if (element.getType() != 'r') return false;
    const cRoot& other = static_cast<const cRoot&>(element);
    auto itOther = other.liInputVariables.begin();
    for (const tInputVariable& input : liInputVariables) {
        if (itOther == other.liInputVariables.end()) return false;
        if (input.first == pVariableOwn) return itOther->first == pVariableElement;
        ++itOther;
    }
    return false;
}

// Domains in force

void cRoot::mergeDomains(cDomains& result, const cDomains& own, bool bOnlyInherited) {
    for (unsigned int uiEntry = 1; uiEntry <= own.getNumberOfDomains(); ++uiEntry) {
        const cTypeElement* pType = own.getType(uiEntry);
        cDomain* pDomain = own.getDomain(uiEntry);
        if (pType == nullptr || pDomain == nullptr) continue;
        if (bOnlyInherited && !pType->isInherited()) continue;
        result.addDomain(*pType, pDomain);
    }
}

cDomains cRoot::getValidDomains() const {
    return getValidDomains(false);
}

cDomains cRoot::getValidDomains(bool bOnlyInherited) const {
    cDomains result;
    const cRoot* pSuperior = getSuperiorRoot();
    if (pSuperior != nullptr) result = pSuperior->getValidDomains(true);
    mergeDomains(result, domains, bOnlyInherited);
    return result;
}

cDomains cRoot::getValidPureValueDomains(bool bOnlyInherited) const {
    cDomains result;
    const cRoot* pSuperior = getSuperiorRoot();
    if (pSuperior != nullptr) result = pSuperior->getValidPureValueDomains(true);
    mergeDomains(result, valueDomains, bOnlyInherited);
    return result;
}

cDomains cRoot::getValidValueDomains() const {
    cDomains result = getValidPureValueDomains(false);
    const cDomains valid = getValidDomains();
    for (unsigned int uiEntry = 1; uiEntry <= valid.getNumberOfDomains(); ++uiEntry) {
        const cTypeElement* pType = valid.getType(uiEntry);
        if (pType == nullptr || result.getDomainForElement(*pType) != nullptr) continue;
        cDomain* pDomain = valid.getDomain(uiEntry);
        if (pDomain != nullptr) result.addDomain(*pType, pDomain);
    }
    return result;
}

const cTypeDimension* cRoot::getOwnDimensionType() const {
    for (unsigned int uiEntry = 1; uiEntry <= domains.getNumberOfDomains(); ++uiEntry) {
        const cTypeElement* pType = domains.getType(uiEntry);
        if (pType != nullptr && pType->getType() == 1) {
            return static_cast<const cTypeDimension*>(pType);
        }
    }
    return nullptr;
}

unsigned int cRoot::getNumberOfDimensions() const {
    const cTypeDimension* pDimension = getOwnDimensionType();
    if (pDimension != nullptr) return pDimension->getNumberOfDimensions();
    if (pSuperiorElement != nullptr) return pSuperiorElement->getNumberOfDimensions();
    return 2;
}

unsigned int cRoot::getDimensionMapping(unsigned int uiDimensionNumber) const {
    const cTypeDimension* pDimension = getOwnDimensionType();
    if (pDimension != nullptr) return pDimension->getDimensionMapping(uiDimensionNumber);
    if (pSuperiorElement != nullptr) {
        return pSuperiorElement->getDimensionMapping(uiDimensionNumber);
    }
    return (uiDimensionNumber == 1 || uiDimensionNumber == 2) ? uiDimensionNumber : 0;
}

// Input variables

unsigned int cRoot::getNumberOfInputVariables() const {
    return static_cast<unsigned int>(liInputVariables.size());
}

const cDomainSingle* cRoot::inputVariableDomain(const cDomains& validValueDomains,
                                                unsigned int uiNumber,
                                                std::unique_ptr<cDomain>& pOwned) {
    const cTypeInVar typeInVar(uiNumber);
    const cDomain* pDomain = validValueDomains.getDomainForElement(typeInVar);
    if (pDomain == nullptr) {
        pOwned.reset(typeInVar.getStandardDomain());
        pDomain = pOwned.get();
    }
    return dynamic_cast<const cDomainSingle*>(pDomain);
}

bool cRoot::setNumberOfInputVariables(unsigned int uiNumberOfInputVariables) {
    if (uiNumberOfInputVariables > liInputVariables.size()) {
        const cDomains validValueDomains = getValidValueDomains();
        while (liInputVariables.size() < uiNumberOfInputVariables) {
            std::unique_ptr<cDomain> pOwned;
            const cDomainSingle* pSingle = inputVariableDomain(
                validValueDomains, static_cast<unsigned int>(liInputVariables.size() + 1), pOwned);
            const double dStandard = pSingle != nullptr ? pSingle->getNull() : 0.0;
            liInputVariables.emplace_back(new cQelVariable(this), dStandard);
        }
        return true;
    }
    while (liInputVariables.size() > uiNumberOfInputVariables) {
        cQelVariable* pLast = liInputVariables.back().first;
        if (pLast->getNumberOfUsingElements() != 0) return false;
        delete pLast;
        liInputVariables.pop_back();
    }
    return true;
}

cQelVariable* cRoot::getInputVariable(unsigned int uiNumberOfInputVariable) {
    if (uiNumberOfInputVariable == 0 || uiNumberOfInputVariable > liInputVariables.size()) {
        return nullptr;
    }
    return std::next(liInputVariables.begin(), uiNumberOfInputVariable - 1)->first;
}

std::list<cQelVariable*> cRoot::getInputVariables() {
    std::list<cQelVariable*> liVariables;
    for (const tInputVariable& input : liInputVariables) liVariables.push_back(input.first);
    return liVariables;
}

double cRoot::getStandardValueOfInputVariable(unsigned int uiNumberOfInputVariable) const {
    if (uiNumberOfInputVariable == 0 || uiNumberOfInputVariable > liInputVariables.size()) {
        return 0.0;
    }
    return std::next(liInputVariables.begin(), uiNumberOfInputVariable - 1)->second;
}

bool cRoot::setStandardValueOfInputVariable(unsigned int uiNumberOfInputVariable, double dValue) {
    if (uiNumberOfInputVariable == 0 || uiNumberOfInputVariable > liInputVariables.size()) {
        return false;
    }
    const cTypeInVar typeInVar(uiNumberOfInputVariable);
    const cDomain* pDomain = domains.getDomainForElement(typeInVar);
    if (pDomain == nullptr) pDomain = valueDomains.getDomainForElement(typeInVar);
    std::unique_ptr<cDomain> pStandard;
    if (pDomain == nullptr) {
        pStandard.reset(typeInVar.getStandardDomain());
        pDomain = pStandard.get();
    }
    const cDomainSingle* pSingle = dynamic_cast<const cDomainSingle*>(pDomain);
    if (pSingle == nullptr || !pSingle->isElement(dValue)) return false;
    tInputVariable& input = *std::next(liInputVariables.begin(), uiNumberOfInputVariable - 1);
    input.second = dValue;
    input.first->setValue(dValue);
    return true;
}

// Sub-roots

unsigned int cRoot::getNumberOfSubRootObjects() const {
    return static_cast<unsigned int>(liSubRootObjects.size());
}

std::pair<long long, cRoot*> cRoot::getSubRootObject(unsigned int uiNumber) {
    if (uiNumber == 0 || uiNumber > liSubRootObjects.size()) return {0, nullptr};
    return *std::next(liSubRootObjects.begin(), uiNumber - 1);
}

unsigned int cRoot::getSubRootObjectNumber(long long lIdentifier) const {
    unsigned int uiNumber = 1;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.first == lIdentifier) return uiNumber;
        ++uiNumber;
    }
    return 0;
}

cRoot* cRoot::getSubRootObjectForIdentifier(long long lIdentifier) {
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.first == lIdentifier) return subRoot.second;
    }
    return nullptr;
}

bool cRoot::addSubRootObject(long long lIdentifier, cRoot* pRootObject, unsigned int uiPosition) {
    if (pRootObject == nullptr || isThisOrAbove(pRootObject)) return false;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.first == lIdentifier && subRoot.second != nullptr) return false;
    }
    detachFromSuperior(pRootObject);
    if (liUnderObjects.empty()) liUnderObjects.push_back(nullptr);
    // Sub-root p stands at underobject place p + 1, behind the main object's.
    const unsigned int uiIndex = (uiPosition <= 1 || uiPosition > liSubRootObjects.size())
                                     ? (uiPosition <= 1 ? 0 : liSubRootObjects.size())
                                     : uiPosition - 1;
    liSubRootObjects.insert(std::next(liSubRootObjects.begin(), uiIndex),
                            tSubRoot(lIdentifier, pRootObject));
    liUnderObjects.insert(std::next(liUnderObjects.begin(), uiIndex + 1), pRootObject);
    setSuperiorLink(pRootObject, this);
    updateAllCounters(countsAsEntry(pRootObject));
    return true;
}

bool cRoot::deleteSubRootObject(unsigned int uiNumber, bool bDeleteOld) {
    if (uiNumber == 0 || uiNumber > liSubRootObjects.size()) return false;
    auto itSubRoot = std::next(liSubRootObjects.begin(), uiNumber - 1);
    cRoot* pRemoved = itSubRoot->second;
    liSubRootObjects.erase(itSubRoot);
    if (pRemoved == nullptr) return true;
    auto itEntry = std::find(std::next(liUnderObjects.begin()), liUnderObjects.end(), pRemoved);
    if (itEntry != liUnderObjects.end()) liUnderObjects.erase(itEntry);
    cQelObjectCounts change;
    change -= countsAsEntry(pRemoved);
    updateAllCounters(change);
    if (pRemoved->pSuperiorElement == this) {
        setSuperiorLink(pRemoved, nullptr);
        if (bDeleteOld) pRemoved->deleteObject();
    }
    return true;
}

// Look-up of root objects

cRoot* cRoot::getRootObjectDown(long long lIdentifier) {
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.second == nullptr) continue;
        if (subRoot.first == lIdentifier) return subRoot.second;
        cRoot* pFound = subRoot.second->getRootObjectDown(lIdentifier);
        if (pFound != nullptr) return pFound;
    }
    return nullptr;
}

std::list<cRoot::tSubRoot>::const_iterator cRoot::firstAccessibleSubRoot(
    const cRoot* pAskingRoot) const {
    if (pAskingRoot == this) return liSubRootObjects.begin();
    auto itAsking = std::find_if(
        liSubRootObjects.begin(), liSubRootObjects.end(),
        [pAskingRoot](const tSubRoot& subRoot) { return subRoot.second == pAskingRoot; });
    return itAsking == liSubRootObjects.end() ? itAsking : std::next(itAsking);
}

cRoot* cRoot::getAccessibleRootObject(long long lIdentifier) {
    return getAccessibleRootObject(lIdentifier, this);
}

cRoot* cRoot::getAccessibleRootObject(long long lIdentifier, const cRoot* pAskingRoot) {
    for (auto itSearch = firstAccessibleSubRoot(pAskingRoot); itSearch != liSubRootObjects.end();
         ++itSearch) {
        if (itSearch->first != lIdentifier) continue;
        // An entry without root ends only the search of its own root's list.
        if (itSearch->second != nullptr || pAskingRoot != this) return itSearch->second;
        break;
    }
    if (pSuperiorElement != nullptr) {
        // The superior's answer includes the database's.
        if (pSuperiorElement->getType() == 'r') {
            return static_cast<cRoot*>(pSuperiorElement)
                ->getAccessibleRootObject(lIdentifier, this);
        }
        return pSuperiorElement->getAccessibleRootObject(lIdentifier);
    }
    ensureDatabase();
    return pQelDatabase->getQelObject(lIdentifier);
}

cRoot* cRoot::getRootObject(long long lIdentifier) {
    cRoot* pFound = getAccessibleRootObject(lIdentifier);
    if (pFound != nullptr) return pFound;
    cQelElement* pTop = getMasterRoot();
    if (pTop->getType() != 'r') pTop = pTop->getNextQelElement('r');
    return pTop != nullptr ? static_cast<cRoot*>(pTop)->getRootObjectDown(lIdentifier) : nullptr;
}

std::list<long long> cRoot::getAllSubRootObjectIdentifiers() const {
    std::list<long long> liIdentifiers;
    for (const tSubRoot& subRoot : liSubRootObjects) liIdentifiers.push_back(subRoot.first);
    return liIdentifiers;
}

std::list<long long> cRoot::getAllDownRootObjectIdentifiers() const {
    std::list<long long> liIdentifiers;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        liIdentifiers.push_back(subRoot.first);
        if (subRoot.second != nullptr) {
            liIdentifiers.splice(liIdentifiers.end(),
                                 subRoot.second->getAllDownRootObjectIdentifiers());
        }
    }
    return liIdentifiers;
}

std::list<long long> cRoot::getAllRootObjectIdentifiers() const {
    const cQelElement* pTop = getMasterRoot();
    if (pTop->getType() != 'r') pTop = const_cast<cQelElement*>(pTop)->getNextQelElement('r');
    if (pTop == nullptr) return {};
    std::list<long long> liIdentifiers =
        static_cast<const cRoot*>(pTop)->getAllDownRootObjectIdentifiers();
    liIdentifiers.splice(liIdentifiers.end(), getAllDatabaseObjectIdentifiers());
    return liIdentifiers;
}

std::list<long long> cRoot::getAllDatabaseObjectIdentifiers() const {
    ensureDatabase();
    return pQelDatabase->getAllDatabaseObjectIdentifiers();
}

std::list<long long> cRoot::getAllAccessibleRootObjectIdentifiers() const {
    return getAllAccessibleRootObjectIdentifiers(this);
}

std::list<long long> cRoot::getAllAccessibleRootObjectIdentifiers(const cRoot* pAskingRoot) const {
    std::list<long long> liIdentifiers;
    for (auto itFrom = firstAccessibleSubRoot(pAskingRoot); itFrom != liSubRootObjects.end();
         ++itFrom) {
        liIdentifiers.push_back(itFrom->first);
    }
    if (pSuperiorElement == nullptr) {
        liIdentifiers.splice(liIdentifiers.end(), getAllDatabaseObjectIdentifiers());
    } else if (pSuperiorElement->getType() == 'r') {
        liIdentifiers.splice(liIdentifiers.end(),
                             static_cast<const cRoot*>(pSuperiorElement)
                                 ->getAllAccessibleRootObjectIdentifiers(this));
    } else {
        liIdentifiers.splice(liIdentifiers.end(),
                             pSuperiorElement->getAllAccessibleRootObjectIdentifiers());
    }
    return liIdentifiers;
}

// Database identifiers and path

void cRoot::addUsedDatabaseIdentifier(long long lIdentifier) {
    setDatabaseIdentifiers.insert(lIdentifier);
}

std::set<long long> cRoot::getUsedDatabaseIdentifiers() const {
    return setDatabaseIdentifiers;
}

bool cRoot::deleteUsedDatabaseIdentifier(long long lIdentifier) {
    return setDatabaseIdentifiers.erase(lIdentifier) != 0;
}

std::string cRoot::getDatabasePath() {
    ensureDatabase();
    return cQelDatabase::getDatabasePath();
}

bool cRoot::setDatabasePath(const char* szDatabasePath) {
    ensureDatabase();
    return cQelDatabase::setDatabasePath(szDatabasePath);
}

bool cRoot::setDatabasePath(const std::string& szDatabasePath) {
    ensureDatabase();
    return cQelDatabase::setDatabasePath(szDatabasePath);
}

// Editing at the root

void cRoot::setMainEntry(cQelElement* pObject) {
    if (liUnderObjects.empty()) {
        liUnderObjects.push_back(pObject);
    } else {
        liUnderObjects.front() = pObject;
    }
    pMainQelObject = pObject;
    if (pObject != nullptr) setSuperiorLink(pObject, this);
}

bool cRoot::setMainQelObject(cQelElement* pInMainQelObject) {
    if (pInMainQelObject == nullptr || pInMainQelObject->getType() == 'r' ||
        isThisOrAbove(pInMainQelObject)) {
        return false;
    }
    detachFromSuperior(pInMainQelObject);
    cQelElement* pFormer = pMainQelObject;
    setMainEntry(pInMainQelObject);
    // The former main object leaves the tree; its owner is the caller now.
    if (pFormer != nullptr && pFormer != pInMainQelObject &&
        pFormer->getSuperiorQelElement() == this) {
        setSuperiorLink(pFormer, nullptr);
    }
    updateAllCounters();
    return true;
}

bool cRoot::insertElement(cQelElement* pElement, char cType, unsigned int uiElementPoint,
                          bool bAbsolute, bool bCheckVariables) {
    if (!cQelBranch::insertElement(pElement, cType, uiElementPoint, bAbsolute, bCheckVariables)) {
        return false;
    }
    syncSubobjects();
    return true;
}

bool cRoot::insertObjectInElement(cQelElement* pObject, char cType, unsigned int uiElementPoint,
                                  bool bBefore, bool bAbsolute) {
    if (pObject == nullptr || pObject->getType() == 'r' || !cQelObjectCounts::isValidType(cType)) {
        return false;
    }
    if (uiElementPoint != 0 && !bAbsolute) {
        cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
        if (pTarget == nullptr || pTarget->getType() == 'r') return false;
        if (pTarget == pMainQelObject) {
            if (pObject == pTarget || isThisOrAbove(pObject)) return false;
            detachFromSuperior(pObject);
            setSuperiorLink(pTarget, nullptr);
            pMainQelObject = nullptr;
            liUnderObjects.front() = nullptr;
            cList* pList = bBefore ? new cList(pObject, pTarget) : new cList(pTarget, pObject);
            setMainEntry(pList);
            updateAllCounters();
            syncSubobjects();
            return true;
        }
    }
    if (!cQelBranch::insertObjectInElement(pObject, cType, uiElementPoint, bBefore, bAbsolute)) {
        return false;
    }
    syncSubobjects();
    return true;
}

bool cRoot::overwriteObjectWithObject(cQelElement* pObject, char cType, unsigned int uiElementPoint,
                                      bool bDeleteOld, bool bAbsolute) {
    if (pObject == nullptr || pObject->getType() == 'r' || !cQelObjectCounts::isValidType(cType)) {
        return false;
    }
    if (uiElementPoint == 0 && liUnderObjects.empty()) {
        if (isThisOrAbove(pObject)) return false;
        detachFromSuperior(pObject);
        setMainEntry(pObject);
        updateAllCounters();
        syncSubobjects();
        return true;
    }
    if (!cQelBranch::overwriteObjectWithObject(pObject, cType, uiElementPoint, bDeleteOld,
                                               bAbsolute)) {
        return false;
    }
    syncSubobjects();
    return true;
}

cQelElement* cRoot::cutElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                               bool bCheckVariables) {
    cQelElement* pCut = cQelBranch::cutElement(cType, uiElementPoint, bAbsolute, bCheckVariables);
    if (pCut != nullptr) syncSubobjects();
    return pCut;
}

int cRoot::moveLimbElement(char cType, unsigned int uiElementPoint, int iHowfar, bool bAbsolute) {
    const int iMoved = cQelBranch::moveLimbElement(cType, uiElementPoint, iHowfar, bAbsolute);
    if (iMoved != 0) syncSubobjects();
    return iMoved;
}

void cRoot::entriesChanged() {
    syncSubobjects();
}

void cRoot::syncSubobjects() {
    if (liUnderObjects.empty()) {
        pMainQelObject = nullptr;
        liSubRootObjects.clear();
        return;
    }
    pMainQelObject = liUnderObjects.front();
    auto itSubRoot = liSubRootObjects.begin();
    for (auto itEntry = std::next(liUnderObjects.begin()); itEntry != liUnderObjects.end();
         ++itEntry) {
        const bool bRoot = *itEntry != nullptr && (*itEntry)->getType() == 'r';
        if (itSubRoot != liSubRootObjects.end()) {
            if (bRoot) itSubRoot->second = static_cast<cRoot*>(*itEntry);
            ++itSubRoot;
        } else if (bRoot) {
            liSubRootObjects.emplace_back(static_cast<long long>(liSubRootObjects.size() + 1),
                                          static_cast<cRoot*>(*itEntry));
            itSubRoot = liSubRootObjects.end();
        }
    }
    liSubRootObjects.erase(itSubRoot, liSubRootObjects.end());
}

void cRoot::cutConnectionsTo(const cQelElement* pQelElement) {
    cQelElement::cutConnectionsTo(pQelElement);
    if (pQelElement == nullptr || liUnderObjects.empty()) return;
    if (liUnderObjects.front() == pQelElement) {
        liUnderObjects.front() = nullptr;
        pMainQelObject = nullptr;
        updateAllCounters();
        return;
    }
    auto itEntry = std::find(std::next(liUnderObjects.begin()), liUnderObjects.end(), pQelElement);
    if (itEntry == liUnderObjects.end()) return;
    auto itSubRoot =
        std::find_if(liSubRootObjects.begin(), liSubRootObjects.end(),
                     [pQelElement](const tSubRoot& s) { return s.second == pQelElement; });
    if (itSubRoot != liSubRootObjects.end()) liSubRootObjects.erase(itSubRoot);
    liUnderObjects.erase(itEntry);
    updateAllCounters();
}

// Storing: shared steps

unsigned int cRoot::enumerateForStoring() const {
    unsigned int uiNumber = 0;
    for (const tInputVariable& input : liInputVariables) input.first->setIntegerValue(++uiNumber);
    return pMainQelObject != nullptr ? pMainQelObject->enumerateVariablesForStoring(uiNumber)
                                     : uiNumber;
}

bool cRoot::storesMultimediaInfo() const {
    const cRoot* pSuperior = getSuperiorRootElement();
    if (pSuperior != nullptr) return !(multimediaInfo == pSuperior->multimediaInfo);
    // A topmost root without them has the readers' defaults; others keep theirs.
    return !(multimediaInfo == cMultimediaInfo(nullptr));
}

void cRoot::adoptMultimediaInfo(const cMultimediaInfo& info) {
    const unsigned long long ulOldQel = multimediaInfo.getQelVersion();
    const unsigned long long ulOldDatabase = multimediaInfo.getDatabaseVersion();
    multimediaInfo.setQelVersion(info.getQelVersion());
    multimediaInfo.setDatabaseVersion(info.getDatabaseVersion());
    // Sub-roots that stored no versions of their own had the old ones.
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.second != nullptr &&
            subRoot.second->multimediaInfo.getQelVersion() == ulOldQel &&
            subRoot.second->multimediaInfo.getDatabaseVersion() == ulOldDatabase) {
            subRoot.second->adoptMultimediaInfo(info);
        }
    }
}

cOptionalPart* cRoot::exportOptionalPart() const {
    return optionalPart.clone();
}

// XML form

bool cRoot::storeXml(std::ostream& ostream) const {
    if (pMainQelObject == nullptr) return false;
    const bool bTopmost = pSuperiorElement == nullptr;
    if (bTopmost && !hasUnderAllObjects()) return false;
    backupVariablesValues(true);
    enumerateForStoring();
    if (bTopmost) {
        ostream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << std::endl
                << "<qel_object" << std::endl
                << " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema-instance\"" << std::endl
                << " xmlns=\"urn:qel:object\"" << std::endl
                << " xsd:schemaLocation=\"urn:qel:object qel.xsd\">" << std::endl;
    }
    bool bStored = storeXmlBody(ostream);
    if (bTopmost && bStored) ostream << "</qel_object>" << std::endl;
    backupVariablesValues(false);
    return bStored && ostream.good();
}

bool cRoot::storeXmlBody(std::ostream& ostream) const {
    ostream << "<root>" << std::endl;
    if (storesMultimediaInfo() && !multimediaInfo.storeXml(ostream)) return false;
    if (optionalPart.getNumberOfEntries() != 0 && !optionalPart.storeXml(ostream)) return false;
    if (domains.getNumberOfDomains() != 0 && !domains.storeXml(ostream, "domains")) return false;
    if (valueDomains.getNumberOfDomains() != 0 && !valueDomains.storeXml(ostream, "valueDomains")) {
        return false;
    }
    if (!liInputVariables.empty()) {
        ostream << "<input_variables>" << std::endl;
        unsigned int uiNumber = 0;
        for (const tInputVariable& input : liInputVariables) {
            ostream << "<variable number=\"" << ++uiNumber << "\" default=\""
                    << doubleToShortestText(input.second) << "\"/>" << std::endl;
        }
        ostream << "</input_variables>" << std::endl;
    }
    ostream << "<main_qel_object>" << std::endl;
    if (!pMainQelObject->storeXml(ostream)) return false;
    ostream << "</main_qel_object>" << std::endl;
    if (!liSubRootObjects.empty()) {
        ostream << "<sub_roots>" << std::endl;
        for (const tSubRoot& subRoot : liSubRootObjects) {
            if (subRoot.second == nullptr) return false;
            ostream << "<sub_root identifier=\"" << subRoot.first << "\">" << std::endl;
            if (!subRoot.second->storeXml(ostream)) return false;
            ostream << "</sub_root>" << std::endl;
        }
        ostream << "</sub_roots>" << std::endl;
    }
    if (!setDatabaseIdentifiers.empty()) {
        ostream << "<database_identifiers>" << std::endl;
        for (long long lIdentifier : setDatabaseIdentifiers) {
            ostream << "<identifier>" << lIdentifier << "</identifier>" << std::endl;
        }
        ostream << "</database_identifiers>" << std::endl;
    }
    if (pChecksum != nullptr && !pChecksum->storeXml(ostream)) return false;
    ostream << "</root>" << std::endl;
    return ostream.good();
}

namespace {

// A whole signed 64-bit decimal; false for anything else.
bool readLongLong(const char* szText, long long& lValue) {
    if (szText == nullptr) return false;
    char* pEnd = nullptr;
    errno = 0;
    const long long lRead = std::strtoll(szText, &pEnd, 10);
    if (pEnd == szText || errno == ERANGE) return false;
    while (*pEnd == ' ' || *pEnd == '\t' || *pEnd == '\n' || *pEnd == '\r') ++pEnd;
    if (*pEnd != '\0') return false;
    lValue = lRead;
    return true;
}

bool readDouble(const char* szText, double& dValue) {
    if (szText == nullptr) return false;
    char* pEnd = nullptr;
    const double dRead = std::strtod(szText, &pEnd);
    if (pEnd == szText || *pEnd != '\0') return false;
    dValue = dRead;
    return true;
}

// Reads one part with its own reader: a second part of the name, or one
// whose reader does not answer 0, is a warning.
template <typename tRead>
void restoreXmlPart(bool& bRead, int& outStatus, tRead read) {
    if (bRead) {
        mergeStatus(outStatus, 2);
        return;
    }
    const int iStatus = read();
    if (iStatus == 0) {
        bRead = true;
    } else {
        mergeStatus(outStatus, 2);
    }
}

}  // namespace

cRoot::cRoot(const TiXmlElement* pXmlElement, int& outStatus,
             std::list<cQelVariable*>& liDefinedVariables)
    : cRoot(nullptr, nullptr) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (std::strcmp(pXmlElement->Value(), "root") != 0) {
        mergeStatus(outStatus, -2);
        return;
    }
    long long lNumber = 0;
    for (cQelVariable* pVariable : liDefinedVariables) pVariable->setIntegerValue(++lNumber);
    tXmlParts parts;
    for (const TiXmlNode* pChild = pXmlElement->FirstChild(); pChild != nullptr;
         pChild = pChild->NextSibling()) {
        const int iType = pChild->Type();
        if (iType == TiXmlNode::TINYXML_COMMENT || iType == TiXmlNode::TINYXML_DECLARATION) {
            continue;
        }
        if (iType != TiXmlNode::TINYXML_ELEMENT) {
            mergeStatus(outStatus, 2);
            continue;
        }
        restoreXmlChild(pChild->ToElement(), outStatus, liDefinedVariables, parts);
        if (outStatus < 0) return;
    }
    for (tInputVariable& input : liInputVariables) input.first->setValue(input.second);
    if (pMainQelObject == nullptr) mergeStatus(outStatus, 2);
    updateAllCounters();
}

void cRoot::restoreXmlChild(const TiXmlElement* pChild, int& outStatus,
                            std::list<cQelVariable*>& liDefinedVariables, tXmlParts& parts) {
    const std::string szName = pChild->Value();
    if (szName == "multimedia_info") {
        restoreXmlPart(parts.bMultimediaInfo, outStatus,
                       [&] { return multimediaInfo.restoreXml(pChild); });
    } else if (szName == "optionalpart") {
        restoreXmlPart(parts.bOptionalPart, outStatus,
                       [&] { return optionalPart.restoreXml(pChild); });
    } else if (szName == "domains") {
        restoreXmlPart(parts.bDomains, outStatus, [&] { return domains.restoreXml(pChild); });
    } else if (szName == "valueDomains" || szName == "valuedomains") {
        restoreXmlPart(parts.bValueDomains, outStatus,
                       [&] { return valueDomains.restoreXml(pChild); });
    } else if (szName == "input_variables") {
        if (parts.bInputVariables) {
            mergeStatus(outStatus, 2);
        } else {
            parts.bInputVariables = true;
            restoreXmlInputVariables(pChild, outStatus, liDefinedVariables);
        }
    } else if (szName == "database_identifiers") {
        restoreXmlDatabaseIdentifiers(pChild, outStatus);
    } else if (szName == "main_qel_object") {
        restoreXmlMainObject(pChild, outStatus, liDefinedVariables);
    } else if (szName == "sub_roots") {
        if (parts.bSubRoots) {
            mergeStatus(outStatus, 2);
        } else {
            parts.bSubRoots = true;
            restoreXmlSubRoots(pChild, outStatus);
        }
    } else if (szName == "vector") {
        const char* szType = pChild->Attribute("type");
        if (szType == nullptr || std::strncmp(szType, "property.checksum", 17) != 0 ||
            pChecksum != nullptr) {
            mergeStatus(outStatus, 2);
        } else {
            restoreXmlChecksum(pChild, outStatus, liDefinedVariables);
        }
    } else {
        mergeStatus(outStatus, 2);
    }
}

void cRoot::restoreXmlInputVariables(const TiXmlElement* pXmlElement, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables) {
    for (const TiXmlElement* pVariableElement = pXmlElement->FirstChildElement("variable");
         pVariableElement != nullptr;
         pVariableElement = pVariableElement->NextSiblingElement("variable")) {
        long long lNumber = 0;
        double dStandard = 0.0;
        if (!readLongLong(pVariableElement->Attribute("number"), lNumber) ||
            lNumber < std::numeric_limits<int>::min() ||
            lNumber > std::numeric_limits<int>::max()) {
            lNumber = 0;
            mergeStatus(outStatus, 2);
        }
        if (!readDouble(pVariableElement->Attribute("default"), dStandard)) {
            dStandard = 0.0;
            mergeStatus(outStatus, 2);
        }
        cQelVariable* pVariable = new cQelVariable(this);
        pVariable->setIntegerValue(lNumber);
        liInputVariables.emplace_back(pVariable, dStandard);
        liDefinedVariables.push_back(pVariable);
    }
}

void cRoot::restoreXmlDatabaseIdentifiers(const TiXmlElement* pXmlElement, int& outStatus) {
    for (const TiXmlElement* pIdentifier = pXmlElement->FirstChildElement("identifier");
         pIdentifier != nullptr; pIdentifier = pIdentifier->NextSiblingElement("identifier")) {
        const char* szText = pIdentifier->GetText();
        if (szText == nullptr) continue;
        long long lIdentifier = 0;
        if (readLongLong(szText, lIdentifier)) {
            setDatabaseIdentifiers.insert(lIdentifier);
        } else {
            mergeStatus(outStatus, 2);
        }
    }
}

void cRoot::takeXmlRoot(cRoot* pRoot, const TiXmlElement* pRootElement) {
    // A root that stored no versions has those of the root that holds it.
    if (pRootElement->FirstChildElement("multimedia_info") == nullptr) {
        pRoot->adoptMultimediaInfo(multimediaInfo);
    }
}

void cRoot::restoreXmlMainObject(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables) {
    if (pMainQelObject != nullptr) {
        mergeStatus(outStatus, 2);
        return;
    }
    const TiXmlNode* pFirst = pXmlElement->FirstChild();
    if (pFirst == nullptr) return;
    cQelElement* pObject = restoreXml(pFirst, outStatus, liDefinedVariables);
    if (pObject == nullptr) return;
    if (pObject->getType() != 'r') {
        setMainQelObject(pObject);
        return;
    }
    // The main object's place takes a root only from this form.
    setMainEntry(pObject);
    const TiXmlElement* pRootElement = pXmlElement->FirstChildElement("root");
    if (pRootElement != nullptr) takeXmlRoot(static_cast<cRoot*>(pObject), pRootElement);
    mergeStatus(outStatus, 2);
}

void cRoot::restoreXmlSubRoots(const TiXmlElement* pXmlElement, int& outStatus) {
    for (const TiXmlElement* pSubRoot = pXmlElement->FirstChildElement("sub_root");
         pSubRoot != nullptr; pSubRoot = pSubRoot->NextSiblingElement("sub_root")) {
        long long lIdentifier = 0;
        if (!readLongLong(pSubRoot->Attribute("identifier"), lIdentifier)) {
            lIdentifier = 0;
            mergeStatus(outStatus, 2);
        }
        cRoot* pFound = nullptr;
        for (const TiXmlElement* pChild = pSubRoot->FirstChildElement(); pChild != nullptr;
             pChild = pChild->NextSiblingElement()) {
            if (pFound != nullptr) {
                mergeStatus(outStatus, 2);
                break;
            }
            // Each child is read alone, with a status and variables of its own.
            std::unique_ptr<TiXmlNode> pAlone(pChild->Clone());
            int iChildStatus = 0;
            std::list<cQelVariable*> liVariables;
            cQelElement* pRead = restoreXml(pAlone.get(), iChildStatus, liVariables);
            mergeStatus(outStatus, iChildStatus);
            if (outStatus < 0) return;
            if (pRead == nullptr) continue;
            if (pRead->getType() != 'r') {
                pRead->deleteObject();
                mergeStatus(outStatus, 2);
                continue;
            }
            pFound = static_cast<cRoot*>(pRead);
            takeXmlRoot(pFound, pChild);
        }
        if (pFound == nullptr) {
            mergeStatus(outStatus, 2);
            continue;
        }
        liSubRootObjects.emplace_back(lIdentifier, pFound);
        liUnderObjects.push_back(pFound);
        setSuperiorLink(pFound, this);
    }
}

void cRoot::restoreXmlChecksum(const TiXmlElement* pXmlElement, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables) {
    int iVectorStatus = 0;
    pChecksum = new cVectorChecksum(pXmlElement, iVectorStatus, liDefinedVariables);
    // A damaged checksum is kept as read: it is a warning, not a broken object.
    mergeStatus(outStatus, iVectorStatus < 0 ? 2 : iVectorStatus);
    pChecksum->setDefiningQelElement(this, false);
}

// Compressed form

namespace {

constexpr unsigned int uiFlagChecksum = 0x80;
constexpr unsigned int uiFlagMultimediaInfo = 0x40;
constexpr unsigned int uiFlagDomains = 0x20;
constexpr unsigned int uiFlagInputVariables = 0x10;
constexpr unsigned int uiFlagSubRoots = 0x04;
constexpr unsigned int uiFlagDatabase = 0x02;
constexpr unsigned int uiFlagOptionalPart = 0x01;

unsigned long long bitsToBytes(unsigned long long ulBits) {
    return (ulBits + 7) / 8;
}

// Writes the pending bits out, so that the next field starts a byte.
bool padToByte(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition) {
    if (uiRestBitPosition != 0) {
        stream.put(cRestBits);
        cRestBits = 0;
        uiRestBitPosition = 0;
    }
    return stream.good();
}

unsigned long long magnitude(long long lValue) {
    return lValue < 0 ? static_cast<unsigned long long>(-(lValue + 1)) + 1
                      : static_cast<unsigned long long>(lValue);
}

// A signed value of uiBits bits (1 to 64) from its pattern.
long long signExtend(unsigned long long ulPattern, unsigned int uiBits) {
    if (uiBits < 64 && ((ulPattern >> (uiBits - 1)) & 1) != 0) {
        ulPattern |= ~((1ULL << uiBits) - 1);
    }
    return toSignedTwosComplement(ulPattern);
}

bool readExactly(cReadBits& iBitStream, unsigned long long& ulValue, unsigned int uiBits) {
    ulValue = 0;
    return iBitStream.readBits(ulValue, uiBits) == uiBits;
}

}  // namespace

unsigned int cRoot::getSubRootIdentifierBytes() const {
    unsigned int uiDigits = 0;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        uiDigits = std::max(uiDigits, getDigits(magnitude(subRoot.first)));
    }
    // Eight bytes hold every identifier in two's complement.
    return std::min(8u, (uiDigits + 1 + 7) / 8);
}

unsigned int cRoot::getDatabaseIdentifierBits() const {
    unsigned int uiDigits = 0;
    for (long long lIdentifier : setDatabaseIdentifiers) {
        // A negative identifier needs the whole field.
        if (lIdentifier < 0) return 64;
        uiDigits = std::max(uiDigits, getDigits(static_cast<unsigned long long>(lIdentifier)));
    }
    return std::min(64u, uiDigits + 1);
}

cRoot::tLayout cRoot::computeLayout(const cOptionalPart* pExported, bool bStoreOptionalPart) const {
    tLayout layout;
    if (pChecksum != nullptr) layout.uiFlags |= uiFlagChecksum;
    if (storesMultimediaInfo()) layout.uiFlags |= uiFlagMultimediaInfo;
    if (domains.getNumberOfDomains() != 0 || valueDomains.getNumberOfDomains() != 0) {
        layout.uiFlags |= uiFlagDomains;
        layout.ulDomainsBytes =
            bitsToBytes(domains.getCompressedSize() + valueDomains.getCompressedSize());
    }
    if (!liInputVariables.empty()) {
        layout.uiFlags |= uiFlagInputVariables;
        const cDomains validValueDomains = getValidValueDomains();
        unsigned long long ulBits = 64;
        for (unsigned int uiNumber = 1; uiNumber <= liInputVariables.size(); ++uiNumber) {
            std::unique_ptr<cDomain> pOwned;
            const cDomainSingle* pSingle = inputVariableDomain(validValueDomains, uiNumber, pOwned);
            if (pSingle != nullptr) ulBits += pSingle->getCompressedSizeForValue();
        }
        layout.ulInputVariablesBytes = bitsToBytes(ulBits);
    }
    if (pMainQelObject != nullptr) {
        layout.ulMainBytes = bitsToBytes(pMainQelObject->getCompressedSize());
    }
    if (!liSubRootObjects.empty()) {
        layout.uiFlags |= uiFlagSubRoots;
        layout.uiSubRootIdentifierBytes = getSubRootIdentifierBytes();
        unsigned long long ulBits = 72;
        for (const tSubRoot& subRoot : liSubRootObjects) {
            ulBits += 8ULL * layout.uiSubRootIdentifierBytes;
            if (subRoot.second != nullptr) {
                ulBits += 8 * bitsToBytes(subRoot.second->getCompressedSize(bStoreOptionalPart));
            }
        }
        layout.ulSubRootsBytes = bitsToBytes(ulBits);
    }
    if (!setDatabaseIdentifiers.empty()) {
        layout.uiFlags |= uiFlagDatabase;
        layout.uiDatabaseIdentifierBits = getDatabaseIdentifierBits();
        layout.ulDatabaseBytes =
            bitsToBytes(72 + static_cast<unsigned long long>(layout.uiDatabaseIdentifierBits) *
                                 setDatabaseIdentifiers.size());
    }
    if (pExported != nullptr && pExported->getNumberOfEntries() != 0) {
        layout.uiFlags |= uiFlagOptionalPart;
        layout.ulOptionalPartBytes = bitsToBytes(pExported->getCompressedSize());
    }
    unsigned int uiTableEntries = 2;
    for (unsigned int uiFlag : {uiFlagDomains, uiFlagInputVariables, uiFlagSubRoots, uiFlagDatabase,
                                uiFlagOptionalPart}) {
        if ((layout.uiFlags & uiFlag) != 0) ++uiTableEntries;
    }
    layout.ulHeaderBytes = 2 + ((layout.uiFlags & uiFlagChecksum) != 0 ? 18 : 0) +
                           8ULL * uiTableEntries +
                           ((layout.uiFlags & uiFlagMultimediaInfo) != 0 ? 16 : 0);
    return layout;
}

std::list<unsigned long long> cRoot::tLayout::getOffsets() const {
    std::list<unsigned long long> liOffsets;
    unsigned long long ulOffset = ulHeaderBytes;
    const std::pair<unsigned int, unsigned long long> parts[] = {
        {uiFlagDomains, ulDomainsBytes},
        {uiFlagInputVariables, ulInputVariablesBytes},
        {0, ulMainBytes},
        {uiFlagSubRoots, ulSubRootsBytes},
        {uiFlagDatabase, ulDatabaseBytes},
        {uiFlagOptionalPart, ulOptionalPartBytes}};
    for (const auto& part : parts) {
        if (part.first != 0 && (uiFlags & part.first) == 0) continue;
        liOffsets.push_back(ulOffset);
        ulOffset += part.second;
    }
    liOffsets.push_back(ulOffset);
    return liOffsets;
}

void cRoot::setVariableDomain(unsigned int uiLastNumber) const {
    if (uiLastNumber == 0) return;
    const_cast<cDomains&>(domains).addDomain(cTypeVariable(),
                                             cDomainNaturalNumberBit(getDigits(uiLastNumber)));
}

bool cRoot::storeBit(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                     bool bStoreOptionalPart) const {
    if (pMainQelObject == nullptr) return false;
    if (pSuperiorElement == nullptr && !hasUnderAllObjects()) return false;
    // The main object's place in this form holds no root.
    if (pMainQelObject->getType() == 'r') return false;
    backupVariablesValues(true);
    setVariableDomain(enumerateForStoring());
    buildStorePropertyOrder();
    std::unique_ptr<cOptionalPart> pExported(bStoreOptionalPart ? exportOptionalPart() : nullptr);
    const bool bStored =
        storeBitBody(stream, cRestBits, uiRestBitPosition, pExported.get(), bStoreOptionalPart);
    backupVariablesValues(false);
    return bStored;
}

bool cRoot::storeBitHeader(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                           const tLayout& layout) const {
    if (!padToByte(stream, cRestBits, uiRestBitPosition)) return false;
    if (pSuperiorElement == nullptr &&
        !nBitStream::store(stream, cRestBits, uiRestBitPosition, "qel", 24)) {
        return false;
    }
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, layout.uiFlags, 16)) {
        return false;
    }
    if (pChecksum != nullptr) {
        const unsigned long long ulFields[] = {toUnsignedLongLongSaturated(pChecksum->getValue(1)),
                                               toUnsignedLongLongSaturated(pChecksum->getValue(2)),
                                               toUnsignedLongLongSaturated(pChecksum->getValue(3))};
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulFields[0], 16) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition, ulFields[1], 64) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition, ulFields[2], 64)) {
            return false;
        }
    }
    for (unsigned long long ulOffset : layout.getOffsets()) {
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulOffset, 64)) return false;
    }
    if ((layout.uiFlags & uiFlagMultimediaInfo) != 0) {
        const unsigned long long ulQel = multimediaInfo.getQelVersion();
        const unsigned long long ulDatabase = multimediaInfo.getDatabaseVersion();
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulQel, 64) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition, ulDatabase, 64)) {
            return false;
        }
    }
    return true;
}

bool cRoot::storeBitBody(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                         const cOptionalPart* pExported, bool bStoreOptionalPart) const {
    const tLayout layout = computeLayout(pExported, bStoreOptionalPart);
    if (!storeBitHeader(stream, cRestBits, uiRestBitPosition, layout)) return false;
    if ((layout.uiFlags & uiFlagDomains) != 0 &&
        (!domains.store(stream, cRestBits, uiRestBitPosition) ||
         !valueDomains.store(stream, cRestBits, uiRestBitPosition) ||
         !padToByte(stream, cRestBits, uiRestBitPosition))) {
        return false;
    }
    if ((layout.uiFlags & uiFlagInputVariables) != 0 &&
        !storeBitInputVariables(stream, cRestBits, uiRestBitPosition)) {
        return false;
    }
    if (!pMainQelObject->storeBit(stream, cRestBits, uiRestBitPosition) ||
        !padToByte(stream, cRestBits, uiRestBitPosition)) {
        return false;
    }
    if ((layout.uiFlags & uiFlagSubRoots) != 0) {
        const unsigned long long ulCount = liSubRootObjects.size();
        const unsigned int uiBits = 8 * layout.uiSubRootIdentifierBytes;
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulCount, 64) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition,
                               layout.uiSubRootIdentifierBytes, 8)) {
            return false;
        }
        for (const tSubRoot& subRoot : liSubRootObjects) {
            if (subRoot.second == nullptr ||
                !nBitStream::store(stream, cRestBits, uiRestBitPosition, subRoot.first,
                                   static_cast<unsigned char>(uiBits)) ||
                !subRoot.second->storeBit(stream, cRestBits, uiRestBitPosition,
                                          bStoreOptionalPart) ||
                !padToByte(stream, cRestBits, uiRestBitPosition)) {
                return false;
            }
        }
    }
    if ((layout.uiFlags & uiFlagDatabase) != 0) {
        const unsigned long long ulCount = setDatabaseIdentifiers.size();
        const unsigned int uiBits = layout.uiDatabaseIdentifierBits;
        if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulCount, 64) ||
            !nBitStream::store(stream, cRestBits, uiRestBitPosition, uiBits, 8)) {
            return false;
        }
        for (long long lIdentifier : setDatabaseIdentifiers) {
            if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, lIdentifier,
                                   static_cast<unsigned char>(uiBits))) {
                return false;
            }
        }
        if (!padToByte(stream, cRestBits, uiRestBitPosition)) return false;
    }
    if ((layout.uiFlags & uiFlagOptionalPart) != 0 && !pExported->store(stream)) return false;
    return stream.good();
}

bool cRoot::storeBitInputVariables(std::ostream& stream, char& cRestBits,
                                   unsigned char& uiRestBitPosition) const {
    const unsigned long long ulCount = liInputVariables.size();
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, ulCount, 64)) return false;
    const cDomains validValueDomains = getValidValueDomains();
    unsigned int uiNumber = 0;
    for (const tInputVariable& input : liInputVariables) {
        std::unique_ptr<cDomain> pOwned;
        const cDomainSingle* pSingle = inputVariableDomain(validValueDomains, ++uiNumber, pOwned);
        if (pSingle == nullptr ||
            !pSingle->storeValue(input.second, stream, cRestBits, uiRestBitPosition)) {
            return false;
        }
    }
    return padToByte(stream, cRestBits, uiRestBitPosition);
}

unsigned long long cRoot::getCompressedSize(bool bStoreOptionalPart) const {
    // The variable domain is in force only for the time of the computation.
    const cTypeVariable typeVariable;
    const cDomain* pFormer = domains.getDirectDomainForElement(typeVariable);
    std::unique_ptr<cDomain> pSaved(pFormer != nullptr ? pFormer->clone() : nullptr);
    const unsigned int uiLast =
        pMainQelObject != nullptr
            ? pMainQelObject->enumerateVariablesForStoring(getNumberOfInputVariables())
            : getNumberOfInputVariables();
    setVariableDomain(uiLast);
    buildStorePropertyOrder();
    std::unique_ptr<cOptionalPart> pExported(bStoreOptionalPart ? exportOptionalPart() : nullptr);
    const tLayout layout = computeLayout(pExported.get(), bStoreOptionalPart);
    if (uiLast != 0) {
        cDomains& ownDomains = const_cast<cDomains&>(domains);
        if (pSaved != nullptr) {
            ownDomains.addDomain(typeVariable, *pSaved);
        } else {
            ownDomains.deleteDomain(typeVariable);
        }
    }
    return 8 * (layout.getOffsets().back() + (pSuperiorElement == nullptr ? 3 : 0));
}

cRoot::cRoot(cReadBits& iBitStream, int& outStatus, cRoot* pInSuperiorRootElement)
    : cRoot(nullptr, nullptr) {
    pSuperiorElement = pInSuperiorRootElement;
    // Versions not stored are those of the root above.
    if (pInSuperiorRootElement != nullptr) {
        adoptMultimediaInfo(pInSuperiorRootElement->multimediaInfo);
    }
    restoreBit(iBitStream, outStatus);
    for (tInputVariable& input : liInputVariables) input.first->setValue(input.second);
    if (outStatus >= 0 && pMainQelObject == nullptr) mergeStatus(outStatus, 2);
    updateAllCounters();
}

void cRoot::restoreBit(cReadBits& iBitStream, int& outStatus) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pSuperiorElement == nullptr) {
        char szMagic[3] = {0, 0, 0};
        if (iBitStream.readBits(szMagic, 24) != 24 || std::memcmp(szMagic, "qel", 3) != 0) {
            mergeStatus(outStatus, -2);
            return;
        }
    }
    tReadState state;
    state.uiStart = iBitStream.getBitReadedCount();
    if (!restoreBitHeader(iBitStream, state)) {
        mergeStatus(outStatus, -2);
        return;
    }
    restoreBitParts(iBitStream, outStatus, state);
    if (outStatus < 0) return;
    iBitStream.readTillNextFullByte();
    checkPartPosition(iBitStream, outStatus, state, state.ulEndOffset);
}

bool cRoot::restoreBitHeader(cReadBits& iBitStream, tReadState& state) {
    unsigned long long ulValue = 0;
    if (!readExactly(iBitStream, ulValue, 16)) return false;
    state.uiFlags = static_cast<unsigned int>(ulValue & 0xFF);
    if ((state.uiFlags & uiFlagChecksum) != 0) {
        unsigned long long ulFields[3] = {0, 0, 0};
        if (!readExactly(iBitStream, ulFields[0], 16) ||
            !readExactly(iBitStream, ulFields[1], 64) ||
            !readExactly(iBitStream, ulFields[2], 64)) {
            return false;
        }
        pChecksum = new cVectorChecksum(this);
        for (unsigned int uiField = 0; uiField < 3; ++uiField) {
            pChecksum->setValue(uiField + 1, static_cast<double>(ulFields[uiField]));
        }
    }
    unsigned long long* pOffsets[] = {&state.ulDomainsOffset,  &state.ulInputVariablesOffset,
                                      &state.ulMainOffset,     &state.ulSubRootsOffset,
                                      &state.ulDatabaseOffset, &state.ulOptionalPartOffset,
                                      &state.ulEndOffset};
    const unsigned int uiFlagOfOffset[] = {uiFlagDomains,  uiFlagInputVariables, 0, uiFlagSubRoots,
                                           uiFlagDatabase, uiFlagOptionalPart,   0};
    for (unsigned int uiEntry = 0; uiEntry < 7; ++uiEntry) {
        if (uiFlagOfOffset[uiEntry] != 0 && (state.uiFlags & uiFlagOfOffset[uiEntry]) == 0) {
            continue;
        }
        if (!readExactly(iBitStream, *pOffsets[uiEntry], 64)) return false;
    }
    if ((state.uiFlags & uiFlagMultimediaInfo) != 0) {
        unsigned long long ulQel = 0;
        unsigned long long ulDatabase = 0;
        if (!readExactly(iBitStream, ulQel, 64) || !readExactly(iBitStream, ulDatabase, 64)) {
            return false;
        }
        multimediaInfo.setQelVersion(ulQel);
        multimediaInfo.setDatabaseVersion(ulDatabase);
    }
    return true;
}

void cRoot::checkPartPosition(cReadBits& iBitStream, int& outStatus, const tReadState& state,
                              unsigned long long ulOffset) const {
    // The bit count is 32 bits wide: compare modulo its range.
    const unsigned int uiRead = iBitStream.getBitReadedCount() - state.uiStart;
    if (uiRead != static_cast<unsigned int>(ulOffset * 8)) mergeStatus(outStatus, 2);
}

void cRoot::restoreBitParts(cReadBits& iBitStream, int& outStatus, const tReadState& state) {
    if ((state.uiFlags & uiFlagDomains) != 0) {
        iBitStream.readTillNextFullByte();
        checkPartPosition(iBitStream, outStatus, state, state.ulDomainsOffset);
        mergeStatus(outStatus, domains.restore(iBitStream));
        if (outStatus < 0) return;
        mergeStatus(outStatus, valueDomains.restore(iBitStream));
        if (outStatus < 0) return;
    }
    const cDomains validValueDomains = getValidValueDomains();
    createStorePropertyOrder();
    std::list<cQelVariable*> liDefinedVariables;
    if ((state.uiFlags & uiFlagInputVariables) != 0) {
        iBitStream.readTillNextFullByte();
        checkPartPosition(iBitStream, outStatus, state, state.ulInputVariablesOffset);
        restoreBitInputVariables(iBitStream, outStatus, validValueDomains);
        if (outStatus < 0) return;
        liDefinedVariables = getInputVariables();
    }
    iBitStream.readTillNextFullByte();
    checkPartPosition(iBitStream, outStatus, state, state.ulMainOffset);
    cQelElement* pMain =
        restoreInternal(iBitStream, outStatus, liDefinedVariables, validValueDomains, this);
    if (pMain != nullptr && !setMainQelObject(pMain)) pMain->deleteObject();
    if (outStatus < 0) return;
    iBitStream.readTillNextFullByte();
    if ((state.uiFlags & uiFlagSubRoots) != 0) {
        checkPartPosition(iBitStream, outStatus, state, state.ulSubRootsOffset);
        restoreBitSubRoots(iBitStream, outStatus);
        if (outStatus < 0) return;
    }
    if ((state.uiFlags & uiFlagDatabase) != 0) {
        restoreBitDatabaseIdentifiers(iBitStream, outStatus);
        if (outStatus < 0) return;
    }
    if ((state.uiFlags & uiFlagOptionalPart) != 0) {
        iBitStream.readTillNextFullByte();
        checkPartPosition(iBitStream, outStatus, state, state.ulOptionalPartOffset);
        const unsigned long long ulBytes = state.ulEndOffset - state.ulOptionalPartOffset;
        // A damaged table gives no bound; the part's own cap still holds.
        const unsigned int uiBytes = (state.ulEndOffset < state.ulOptionalPartOffset ||
                                      ulBytes > std::numeric_limits<unsigned int>::max())
                                         ? 0
                                         : static_cast<unsigned int>(ulBytes);
        mergeStatus(outStatus, optionalPart.restore(iBitStream, uiBytes));
    }
}

void cRoot::restoreBitInputVariables(cReadBits& iBitStream, int& outStatus,
                                     const cDomains& validValueDomains) {
    unsigned long long ulCount = 0;
    if (!readExactly(iBitStream, ulCount, 64) || ulCount > limits::ulMaxInputVariables ||
        !setNumberOfInputVariables(static_cast<unsigned int>(ulCount))) {
        mergeStatus(outStatus, -2);
        return;
    }
    unsigned int uiNumber = 0;
    for (tInputVariable& input : liInputVariables) {
        ++uiNumber;
        std::unique_ptr<cDomain> pOwned;
        const cDomainSingle* pSingle = inputVariableDomain(validValueDomains, uiNumber, pOwned);
        if (pSingle == nullptr || !cTypeInVar(uiNumber).isCompatible(*pSingle)) {
            mergeStatus(outStatus, -2);
            return;
        }
        const double dValue = pSingle->restoreValue(iBitStream, outStatus);
        if (outStatus < 0) return;
        if (!setStandardValueOfInputVariable(uiNumber, dValue)) mergeStatus(outStatus, 2);
        input.first->setIntegerValue(uiNumber);
    }
}

void cRoot::restoreBitSubRoots(cReadBits& iBitStream, int& outStatus) {
    unsigned long long ulCount = 0;
    unsigned long long ulBytes = 0;
    if (!readExactly(iBitStream, ulCount, 64) || !readExactly(iBitStream, ulBytes, 8) ||
        ulBytes > 8) {
        mergeStatus(outStatus, -2);
        return;
    }
    const unsigned int uiBits = static_cast<unsigned int>(8 * ulBytes);
    for (unsigned long long ulSubRoot = 0; ulSubRoot < ulCount; ++ulSubRoot) {
        unsigned long long ulPattern = 0;
        if (!readExactly(iBitStream, ulPattern, uiBits)) {
            mergeStatus(outStatus, -2);
            return;
        }
        const long long lIdentifier = uiBits == 0 ? 0 : signExtend(ulPattern, uiBits);
        cRoot* pSubRoot = restoreRootInternal(iBitStream, outStatus, this);
        if (pSubRoot != nullptr) {
            liSubRootObjects.emplace_back(lIdentifier, pSubRoot);
            liUnderObjects.push_back(pSubRoot);
            setSuperiorLink(pSubRoot, this);
        }
        if (outStatus < 0) return;
        iBitStream.readTillNextFullByte();
    }
}

void cRoot::restoreBitDatabaseIdentifiers(cReadBits& iBitStream, int& outStatus) {
    unsigned long long ulCount = 0;
    unsigned long long ulBits = 0;
    // A width of 0 would read identifiers without end from no data.
    if (!readExactly(iBitStream, ulCount, 64) || !readExactly(iBitStream, ulBits, 8) ||
        ulBits > 64 || (ulBits == 0 && ulCount != 0)) {
        mergeStatus(outStatus, -2);
        return;
    }
    const unsigned int uiBits = static_cast<unsigned int>(ulBits);
    for (unsigned long long ulIdentifier = 0; ulIdentifier < ulCount; ++ulIdentifier) {
        unsigned long long ulPattern = 0;
        if (!readExactly(iBitStream, ulPattern, uiBits)) {
            mergeStatus(outStatus, -2);
            return;
        }
        setDatabaseIdentifiers.insert(signExtend(ulPattern, uiBits));
    }
    iBitStream.readTillNextFullByte();
}

// Property kinds of the compressed form

void cRoot::buildStorePropertyOrder() const {
    liStorePropertyOrder.clear();
    const cDomains validValueDomains = getValidValueDomains();
    for (unsigned int uiEntry = 1; uiEntry <= validValueDomains.getNumberOfDomains(); ++uiEntry) {
        const cTypeElement* pType = validValueDomains.getType(uiEntry);
        if (pType == nullptr || pType->getType() != 6) continue;
        const cTypeProperty& typeProperty = static_cast<const cTypeProperty&>(*pType);
        const bool bListed = std::any_of(
            liStorePropertyOrder.begin(), liStorePropertyOrder.end(),
            [&typeProperty](const cTypeProperty& listed) { return listed == typeProperty; });
        if (!bListed) liStorePropertyOrder.push_back(typeProperty);
    }
}

bool cRoot::createStorePropertyOrder() {
    buildStorePropertyOrder();
    return true;
}

unsigned int cRoot::getBitsForStoredPropertyType() const {
    if (liStorePropertyOrder.empty()) buildStorePropertyOrder();
    if (liStorePropertyOrder.empty()) return 0;
    return getDigits(liStorePropertyOrder.size() - 1);
}

bool cRoot::storePropertyType(std::ostream& stream, char& cRestBits,
                              unsigned char& uiRestBitPosition,
                              const cTypeProperty& typeProperty) const {
    if (liStorePropertyOrder.empty()) buildStorePropertyOrder();
    unsigned int uiIndex = 0;
    for (const cTypeProperty& listed : liStorePropertyOrder) {
        if (listed.equalElementType(typeProperty)) {
            return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiIndex,
                                     static_cast<unsigned char>(getBitsForStoredPropertyType()));
        }
        ++uiIndex;
    }
    return false;
}

cTypeProperty cRoot::restorePropertyType(cReadBits& iBitStream, int& outStatus) const {
    const cTypeProperty none(0, 2);
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return none;
    }
    if (liStorePropertyOrder.empty()) buildStorePropertyOrder();
    const unsigned int uiBits = getBitsForStoredPropertyType();
    unsigned long long ulIndex = 0;
    if (!readExactly(iBitStream, ulIndex, uiBits)) {
        mergeStatus(outStatus, -2);
        return none;
    }
    if (ulIndex >= liStorePropertyOrder.size()) {
        mergeStatus(outStatus, -2);
        return none;
    }
    return *std::next(liStorePropertyOrder.begin(), static_cast<long>(ulIndex));
}

}  // namespace qel
