#include "kinds/cQelMatrix.h"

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
#include "values/cVectorArea.h"
#include "values/cVectorProperty.h"
#include "values/nBitStream.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

constexpr unsigned int uiCodeExtended = 15;
constexpr unsigned int uiCodeMatrix = 2;
// The code and its extension.
constexpr unsigned long long ulHeadBits = 4 + 12;

unsigned long long addSaturated(unsigned long long ulFirst, unsigned long long ulSecond) {
    return (ulFirst > ~0ULL - ulSecond) ? ~0ULL : ulFirst + ulSecond;
}

// The compressed form has room for exactly the two bounds.
cVectorArea storedArea(const cVectorArea& area) {
    cVectorArea stored(area.getDefiningQelElement());
    stored = area;
    return stored;
}

// The next grid point, first dimension fastest; false when every dimension
// has been set back, which completes the walk. Every step is tested first,
// so no coordinate passes the 64-bit limits.
bool advance(std::vector<long long>& vecCoordinates, const std::vector<cVectorArea*>& vecAreas,
             long long lUpperFirst, bool bUpFirst) {
    long long& lFirst = vecCoordinates[0];
    if (bUpFirst ? lFirst < lUpperFirst : lFirst > lUpperFirst) {
        lFirst += bUpFirst ? 1 : -1;
        return true;
    }
    for (size_t uiDimension = 0; uiDimension < vecAreas.size(); ++uiDimension) {
        const long long lLower = vecAreas[uiDimension]->getLowerBound();
        const long long lUpper = vecAreas[uiDimension]->getUpperBound();
        long long& lCoordinate = vecCoordinates[uiDimension];
        if (lLower < lUpper && lCoordinate < lUpper) {
            ++lCoordinate;
            return true;
        }
        if (lLower >= lUpper && lCoordinate > lUpper) {
            --lCoordinate;
            return true;
        }
        lCoordinate = lLower;
    }
    return false;
}

}  // namespace

cQelMatrix::cQelMatrix(unsigned int uiNumberOfDimensions, unsigned int uiNumberOfVectorElements,
                       cQelElement* pInUnderObject, cQelElement* pInSuperiorElement)
    : cVariableDefiningLimb(pInUnderObject, pInSuperiorElement) {
    const unsigned int uiDimensions = std::max(uiNumberOfDimensions, 1u);
    nVariableDefiners::appendNew(
        vecDefinedVariables,
        static_cast<unsigned long long>(uiDimensions) + uiNumberOfVectorElements, this);
    for (unsigned int uiDimension = 0; uiDimension < uiDimensions; ++uiDimension) {
        vecAreas.push_back(new cVectorArea(this));
    }
    enterOrUpdate(pInSuperiorElement);
}

cQelMatrix::cQelMatrix(const cQelMatrix& matrix) : cVariableDefiningLimb(matrix) {
    for (const cVectorArea* pArea : matrix.vecAreas) {
        cVectorArea* pCopy = new cVectorArea(*pArea);
        pCopy->setDefiningQelElement(this, false);
        vecAreas.push_back(pCopy);
    }
    // An area that refers to a variable of the source refers to the copy's.
    for (cVectorArea* pArea : vecAreas) {
        nVariableDefiners::replaceAll(matrix.vecDefinedVariables, vecDefinedVariables, *pArea);
    }
}

cQelMatrix::cQelMatrix(const TiXmlElement* pXmlElement, int& outStatus,
                       std::list<cQelVariable*>& liDefinedVariables)
    : cVariableDefiningLimb(nullptr, nullptr) {
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
    nVariableDefiners::removeFromList(vecDefinedVariables, liDefinedVariables);
}

cQelMatrix::cQelMatrix(cReadBits& iBitStream, int& outStatus,
                       std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                       cRoot* pNextRoot)
    : cVariableDefiningLimb(nullptr, nullptr) {
    restoreBitParts(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
    nVariableDefiners::removeFromList(vecDefinedVariables, liDefinedVariables);
}

cQelMatrix::~cQelMatrix() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
    for (cVectorArea* pArea : vecAreas) delete pArea;
    vecAreas.clear();
}

char cQelMatrix::getType() const {
    return 'm';
}

bool cQelMatrix::isValidQelElement() const {
    if (vecDefinedVariables.empty() || vecAreas.empty()) return false;
    const unsigned int uiElements = getNumberOfVectorElements();
    for (const cVectorQelMatrix& vector : valueVectors.getList()) {
        if (vector.getNumberOfElements() != uiElements) return false;
    }
    return true;
}

// Evaluation

template <class tVisit>
bool cQelMatrix::walkGrid(tVisit visitPoint) const {
    const size_t uiDimensions = vecAreas.size();
    std::vector<long long> vecCoordinates(uiDimensions);
    for (size_t uiDimension = 0; uiDimension < uiDimensions; ++uiDimension) {
        vecCoordinates[uiDimension] = vecAreas[uiDimension]->getLowerBound();
    }
    const long long lUpperFirst = vecAreas[0]->getUpperBound();
    const bool bUpFirst = vecCoordinates[0] < lUpperFirst;
    const size_t uiDimensionVariables = std::min(uiDimensions, vecDefinedVariables.size());
    const unsigned int uiElements = getNumberOfVectorElements();
    auto itVector = valueVectors.getList().begin();
    while (true) {
        for (size_t uiDimension = 0; uiDimension < uiDimensionVariables; ++uiDimension) {
            vecDefinedVariables[uiDimension]->setIntegerValue(vecCoordinates[uiDimension]);
        }
        if (itVector != valueVectors.getList().end()) {
            for (unsigned int uiElement = 1; uiElement <= uiElements; ++uiElement) {
                vecDefinedVariables[uiDimensions + uiElement - 1]->setValue(
                    itVector->getValue(uiElement));
            }
        }
        if (!visitPoint()) return false;
        if (!advance(vecCoordinates, vecAreas, lUpperFirst, bUpFirst)) return true;
        if (!valueVectors.empty() && ++itVector == valueVectors.getList().end()) return true;
    }
}

bool cQelMatrix::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                              std::list<cVectorProperty>& liVecProperties) const {
    if (pUnderObject == nullptr || vecAreas.empty()) return false;
    return walkGrid([&]() {
        // A time limit ends a long walk even where no point is handed over.
        if (evaluePosition.isEvaluationStopped()) return false;
        std::list<cVectorProperty> liOwnProperties(liVecProperties);
        return pUnderObject->evalueObject(evaluePosition, uiObjectPoint, liOwnProperties);
    });
}

bool cQelMatrix::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                              std::list<cVectorProperty>& liVecProperties,
                              const std::list<char>& liCType) {
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (pUnderObject == nullptr || vecAreas.empty()) return false;
    return walkGrid([&]() {
        std::list<cVectorProperty> liOwnProperties(liVecProperties);
        return pUnderObject->evalueObject(evalueQelElement, uiObjectPoint, liOwnProperties,
                                          liCType);
    });
}

unsigned long long cQelMatrix::getTimeNeed(unsigned long long ulMaxTime) const {
    if (ulMaxTime == 1) return 1;
    if (pUnderObject == nullptr || vecAreas.empty()) return 0;
    const unsigned long long ulPointCost =
        valueVectors.empty() ? vecAreas.size() : vecDefinedVariables.size();
    unsigned long long ulTime = 0;
    const auto reached = [&ulTime, ulMaxTime]() { return ulMaxTime != 0 && ulTime >= ulMaxTime; };
    walkGrid([&]() {
        ulTime = addSaturated(ulTime, ulPointCost);
        if (reached()) return false;
        ulTime = addSaturated(ulTime,
                              pUnderObject->getTimeNeed((ulMaxTime != 0) ? ulMaxTime - ulTime : 0));
        return !reached();
    });
    return reached() ? ulMaxTime : ulTime;
}

// Variables

bool cQelMatrix::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    if (coversThis(direction)) {
        for (const cVectorArea* pArea : vecAreas) {
            if (pArea->isUsedVariable(pVariable)) return true;
        }
        if (valueVectors.isUsedVariable(pVariable)) return true;
    }
    return cQelLimb::isUsedVariable(pVariable, direction);
}

std::set<cQelVariable*> cQelMatrix::getUsedVariables(edDirection direction) {
    std::set<cQelVariable*> setVariables = cQelLimb::getUsedVariables(direction);
    if (coversThis(direction)) {
        for (cVectorArea* pArea : vecAreas) {
            const std::set<cQelVariable*> setArea = pArea->getUsedVariables();
            setVariables.insert(setArea.begin(), setArea.end());
        }
        valueVectors.addUsedVariables(setVariables);
    }
    return setVariables;
}

bool cQelMatrix::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    for (cVectorArea* pArea : vecAreas) {
        if (!pArea->replaceVariable(pVariableOld, pVariableNew)) return false;
    }
    return valueVectors.replaceVariable(pVariableOld, pVariableNew) &&
           cQelLimb::replaceVariable(pVariableOld, pVariableNew);
}

// Comparison

bool cQelMatrix::equalElementInternal(const cQelElement& ofQelElement,
                                      tMapRoots& mapEqualRootObjects,
                                      tMapElements& mapEqualDefinedVariables,
                                      bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != 'm') return false;
    const cQelMatrix* pOther = dynamic_cast<const cQelMatrix*>(&ofQelElement);
    if (pOther == nullptr || pOther->vecDefinedVariables.size() != vecDefinedVariables.size() ||
        pOther->uiDomainNr != uiDomainNr || pOther->vecAreas.size() != vecAreas.size()) {
        return false;
    }
    for (size_t uiDimension = 0; uiDimension < vecAreas.size(); ++uiDimension) {
        if (!vecAreas[uiDimension]->equalInternal(*pOther->vecAreas[uiDimension],
                                                  mapEqualRootObjects, mapEqualDefinedVariables,
                                                  bCheckExternalObjects)) {
            return false;
        }
    }
    return valueVectors.equalInternal(pOther->valueVectors, mapEqualRootObjects,
                                      mapEqualDefinedVariables, bCheckExternalObjects);
}

// Storing

bool cQelMatrix::storeXml(std::ostream& ostream) const {
    ostream << "<matrix dimensions=\"" << vecAreas.size() << "\"";
    if (uiDomainNr != 0) ostream << " domainNr=\"" << uiDomainNr << "\"";
    ostream << ">" << std::endl;
    nVariableDefiners::storeXml(ostream, vecDefinedVariables);
    ostream << "<areas>" << std::endl;
    for (const cVectorArea* pArea : vecAreas) {
        if (!pArea->storeXml(ostream)) return false;
    }
    ostream << "</areas>" << std::endl;
    ostream << "<values>" << std::endl;
    for (const cVectorQelMatrix& vector : valueVectors.getList()) {
        if (!vector.storeXml(ostream)) return false;
    }
    ostream << "</values>" << std::endl;
    // The reader would make up an area or variables, or miss the subobject.
    const size_t uiNeeded =
        vecAreas.size() +
        (valueVectors.empty() ? 0 : valueVectors.getList().front().getNumberOfElements());
    bool bStored = !vecAreas.empty() && vecDefinedVariables.size() >= uiNeeded;
    bStored = (pUnderObject != nullptr) && pUnderObject->storeXml(ostream) && bStored;
    ostream << "</matrix>" << std::endl;
    return bStored && ostream.good();
}

unsigned long long cQelMatrix::getCompressedSize() const {
    const cDomains validDomains = getValidValueDomains();
    unsigned long long ulBits = ulHeadBits + cNumberedDomain::getDomainNumberSize(
                                                 validDomains, cNumberedDomain::MATRIX, uiDomainNr);
    const cNumberedDomain domain(validDomains, cNumberedDomain::MATRIX, uiDomainNr);
    const cDomainIntegerBasis* pCounts = domain.getCounter(1);
    if (pCounts != nullptr) ulBits += 2ULL * pCounts->getCompressedSizeForValue();
    const cDomainIntegerBasis* pVectorCount = domain.getCounter(2);
    if (pVectorCount != nullptr) ulBits += pVectorCount->getCompressedSizeForValue();
    const cDomainSingle* pVariableDomain = domain.getVariableDomain();
    const cDomainVectorBasis* pAreaDomain = domain.getVectorElement(3);
    if (pAreaDomain != nullptr && pVariableDomain != nullptr) {
        for (const cVectorArea* pArea : vecAreas) {
            ulBits += storedArea(*pArea).getCompressedSize(*pAreaDomain, *pVariableDomain);
        }
    }
    const cDomainVectorBasis* pValueDomain = domain.getVectorElement(4);
    if (pValueDomain != nullptr && pVariableDomain != nullptr) {
        ulBits += valueVectors.getCompressedSize(*pValueDomain, *pVariableDomain,
                                                 getNumberOfVectorElements());
    }
    if (pUnderObject != nullptr) ulBits += pUnderObject->getCompressedSize();
    return ulBits;
}

bool cQelMatrix::storeBit(std::ostream& stream, char& cRestBits,
                          unsigned char& uiRestBitPosition) const {
    if (pUnderObject == nullptr) return false;
    const cDomains validDomains = getValidValueDomains();
    const cNumberedDomain domain(validDomains, cNumberedDomain::MATRIX, uiDomainNr);
    const cDomainSingle* pVariableDomain = domain.getVariableDomain();
    const cDomainVectorBasis* pAreaDomain = domain.getVectorElement(3);
    const cDomainVectorBasis* pValueDomain = domain.getVectorElement(4);
    const unsigned int uiElements = getNumberOfVectorElements();
    // The reader takes as many bounds as the area domain has element domains.
    if (domain.getNumberOfElements() <= 3 || pVariableDomain == nullptr || pAreaDomain == nullptr ||
        pAreaDomain->getNumberOfElements() != 2 || pValueDomain == nullptr ||
        (uiElements != 0 && pValueDomain->getElementDomain(uiElements) == nullptr) ||
        vecDefinedVariables.size() < vecAreas.size()) {
        return false;
    }
    const std::unordered_set<const cQelVariable*> setOwn =
        nVariableDefiners::asSet(vecDefinedVariables);
    for (const cVectorArea* pArea : vecAreas) {
        if (nVariableDefiners::refersTo(*pArea, setOwn)) return false;
    }
    if (valueVectors.refersToAny(setOwn)) return false;
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeExtended, 4) ||
        !nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeMatrix, 12) ||
        !cNumberedDomain::storeDomainNumber(stream, cRestBits, uiRestBitPosition, validDomains,
                                            cNumberedDomain::MATRIX, uiDomainNr) ||
        !cNumberedDomain::storeCount(domain.getCounter(1), vecAreas.size(), stream, cRestBits,
                                     uiRestBitPosition) ||
        !cNumberedDomain::storeCount(domain.getCounter(1), uiElements, stream, cRestBits,
                                     uiRestBitPosition) ||
        !cNumberedDomain::storeCount(domain.getCounter(2), valueVectors.size(), stream, cRestBits,
                                     uiRestBitPosition)) {
        return false;
    }
    for (const cVectorArea* pArea : vecAreas) {
        if (!storedArea(*pArea).store(stream, cRestBits, uiRestBitPosition, *pAreaDomain,
                                      *pVariableDomain)) {
            return false;
        }
    }
    return valueVectors.store(stream, cRestBits, uiRestBitPosition, *pValueDomain, *pVariableDomain,
                              uiElements) &&
           pUnderObject->storeBit(stream, cRestBits, uiRestBitPosition);
}

// Readers

void cQelMatrix::appendArea(cVectorArea* pArea) {
    pArea->setDefiningQelElement(this, false);
    vecAreas.push_back(pArea);
}

void cQelMatrix::restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "matrix") {
        mergeStatus(outStatus, -2);
        return;
    }
    long long lDimensions = 0;
    if (!nVariableDefiners::readXmlDecimal(pXmlElement, "dimensions", lDimensions)) {
        mergeStatus(outStatus, 2);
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
        } else if (szName == "areas") {
            restoreXmlAreas(pChild, outStatus, liDefinedVariables);
        } else if (szName == "values") {
            restoreXmlValues(pChild, outStatus, liDefinedVariables);
        } else if (pUnderObject != nullptr) {
            mergeStatus(outStatus, 2);
        } else {
            cQelElement* pSubobject =
                cQelElement::restoreXml(pChild, outStatus, liDefinedVariables);
            if (pSubobject != nullptr) takeRead(pSubobject);
        }
        if (outStatus < 0) return;
    }
    completeXml(lDimensions, ulAbove, outStatus);
}

void cQelMatrix::restoreXmlAreas(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables) {
    for (const TiXmlElement* pVector = pXmlElement->FirstChildElement("vector"); pVector != nullptr;
         pVector = pVector->NextSiblingElement("vector")) {
        const char* szType = pVector->Attribute("type");
        if (szType == nullptr || std::string(szType) != "area") {
            mergeStatus(outStatus, 2);
            continue;
        }
        cVectorArea* pArea = new cVectorArea(pVector, outStatus, liDefinedVariables);
        if (outStatus < 0) {
            delete pArea;
            return;
        }
        appendArea(pArea);
    }
}

void cQelMatrix::restoreXmlValues(const TiXmlElement* pXmlElement, int& outStatus,
                                  std::list<cQelVariable*>& liDefinedVariables) {
    for (const TiXmlElement* pVector = pXmlElement->FirstChildElement("vector"); pVector != nullptr;
         pVector = pVector->NextSiblingElement("vector")) {
        const char* szType = pVector->Attribute("type");
        if (szType == nullptr || std::string(szType) != "matrix") {
            mergeStatus(outStatus, 2);
            continue;
        }
        const cVectorQelMatrix vector(pVector, outStatus, liDefinedVariables);
        if (outStatus < 0) return;
        if (!valueVectors.empty() &&
            vector.getNumberOfElements() != valueVectors.getList().front().getNumberOfElements()) {
            mergeStatus(outStatus, 2);
        }
        valueVectors.append(vector);
    }
}

void cQelMatrix::completeXml(long long lDimensions, unsigned long long ulAbove, int& outStatus) {
    if (lDimensions < 0 || static_cast<unsigned long long>(lDimensions) != vecAreas.size()) {
        mergeStatus(outStatus, 2);
    }
    if (vecAreas.empty()) {
        mergeStatus(outStatus, 2);
        vecAreas.push_back(new cVectorArea(this));
    }
    // One variable per dimension at least, so that the walk sets each one.
    const size_t uiNeeded =
        vecAreas.size() +
        (valueVectors.empty() ? 0 : valueVectors.getList().front().getNumberOfElements());
    if ((!valueVectors.empty() && vecDefinedVariables.size() != uiNeeded) ||
        vecDefinedVariables.size() < uiNeeded) {
        mergeStatus(outStatus, 2);
    }
    if (vecDefinedVariables.size() < uiNeeded) {
        nVariableDefiners::appendUnlisted(vecDefinedVariables,
                                          uiNeeded - vecDefinedVariables.size(), this, ulAbove);
    }
    if (pUnderObject == nullptr) mergeStatus(outStatus, -2);
}

void cQelMatrix::restoreBitParts(cReadBits& iBitStream, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables,
                                 const cDomains& validDomains, cRoot* pNextRoot) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    uiDomainNr = cNumberedDomain::restoreDomainNumber(iBitStream, outStatus, validDomains,
                                                      cNumberedDomain::MATRIX);
    const cNumberedDomain domain(validDomains, cNumberedDomain::MATRIX, uiDomainNr);
    if (domain.getNumberOfElements() <= 3) {
        outStatus = -2;
        return;
    }
    const unsigned long long ulDimensions =
        cNumberedDomain::restoreCount(domain.getCounter(1), iBitStream, outStatus);
    if (outStatus < 0) return;
    const unsigned long long ulElements =
        cNumberedDomain::restoreCount(domain.getCounter(1), iBitStream, outStatus);
    if (outStatus < 0) return;
    const unsigned long long ulVectors =
        cNumberedDomain::restoreCount(domain.getCounter(2), iBitStream, outStatus);
    if (outStatus < 0) return;
    const cDomainVectorBasis* pAreaDomain = domain.getVectorElement(3);
    // The variables take no bits, and neither may the areas.
    if (pAreaDomain == nullptr || domain.getVectorElement(4) == nullptr ||
        ulDimensions > limits::ulMaxUnreadDefinitions ||
        ulElements > limits::ulMaxUnreadDefinitions - ulDimensions) {
        outStatus = -2;
        return;
    }
    for (unsigned long long ulDimension = 0; ulDimension < ulDimensions; ++ulDimension) {
        cVectorArea* pArea = new cVectorArea(iBitStream, outStatus, liDefinedVariables, pAreaDomain,
                                             domain.getVariableDomain());
        if (outStatus < 0) {
            delete pArea;
            break;
        }
        appendArea(pArea);
    }
    restoreBitEnd(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot, domain, 4,
                  static_cast<unsigned int>(ulElements), ulVectors, ulDimensions + ulElements);
}

// Own operations

unsigned int cQelMatrix::getNumberOfMatrixDimensions() const {
    return static_cast<unsigned int>(vecAreas.size());
}

unsigned int cQelMatrix::getNumberOfVectorElements() const {
    const size_t uiVariables = vecDefinedVariables.size();
    const size_t uiDimensions = vecAreas.size();
    return (uiVariables > uiDimensions) ? static_cast<unsigned int>(uiVariables - uiDimensions) : 0;
}

unsigned int cQelMatrix::getNumberOfVectorEntries() const {
    return getNumberOfVectorElements();
}

cVectorArea* cQelMatrix::getArea(unsigned int uiPosition) {
    if (uiPosition == 0 || uiPosition > vecAreas.size()) return nullptr;
    return vecAreas[uiPosition - 1];
}

}  // namespace qel
