/*
 * Walks a grid of points spanned by one area per dimension and binds the defined variables at each
 * point, first the coordinates, then the elements of a value vector. The variables are ordered the
 * same way, so the number of vector elements is derived as variables minus areas and is not kept
 * separately. The base class drives evaluation, comparison and both stored forms; the functions
 * here supply the matrix's own share, the areas and the two counts. When reading, the areas and
 * variables have to end up in matching numbers, which the completing and counting functions see
 * to.
 */
#include "kinds/cQelMatrix.h"

#include <tinyxml.h>

#include <algorithm>

#include "kinds/cNumberedDomain.h"
#include "kinds/nVariableDefiners.h"
#include "values/cDomainVectorBasis.h"
#include "values/cQelVariable.h"
#include "values/cVectorArea.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// The compressed form has room for exactly the two bounds.
cVectorArea storedArea(const cVectorArea& area) {
    // The size and the writer both go through this copy, so that the size counts the same bounds
    // that are written.
    cVectorArea stored(area.getDefiningQelElement());
    stored = area;
    return stored;
}

// The next grid point, first dimension fastest; false when every dimension
// has been set back, which completes the walk. Every step is tested first,
// so no coordinate passes the 64-bit limits.
bool advance(std::vector<long long>& vecCoordinates, const std::vector<cVectorArea*>& vecAreas,
             long long lUpperFirst, bool bUpFirst) {
    // The areas 1 to 3 and 5 to 4 give (1,5), (2,5), (3,5), (1,4), (2,4), (3,4). The first
    // dimension is tested against the upper bound and direction taken when the walk began; the
    // loop below reads the bounds afresh at each call.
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
        // Descending, or a single point when the bounds are equal: then neither test holds and the
        // dimension is just set back.
        if (lLower >= lUpper && lCoordinate > lUpper) {
            --lCoordinate;
            return true;
        }
        // This dimension is exhausted: it starts again and the next one takes the step, like a
        // carry in counting.
        lCoordinate = lLower;
    }
    return false;
}

}  // namespace

cQelMatrix::cQelMatrix(unsigned int uiNumberOfDimensions, unsigned int uiNumberOfVectorElements,
                       cQelElement* pInUnderObject, cQelElement* pInSuperiorElement)
    : cVariableDefiningLimb(pInUnderObject, pInSuperiorElement) {
    // A matrix has at least one dimension: 0 dimensions and 2 vector elements give one area and 3
    // variables. The sum is formed in 64 bits so that it cannot wrap.
    const unsigned int uiDimensions = std::max(uiNumberOfDimensions, 1u);
    nVariableDefiners::appendNew(
        vecDefinedVariables,
        static_cast<unsigned long long>(uiDimensions) + uiNumberOfVectorElements, this);
    for (unsigned int uiDimension = 0; uiDimension < uiDimensions; ++uiDimension) {
        vecAreas.push_back(new cVectorArea(this));
    }
    // Entered last, so that the superior takes up an element that already has its variables and
    // areas.
    enterOrUpdate(pInSuperiorElement);
}

cQelMatrix::cQelMatrix(const cQelMatrix& matrix) : cVariableDefiningLimb(matrix) {
    // The areas are copied in full before their variables are exchanged. The exchange pairs the
    // source's variables with the copy's by position, so both lists must have the same order.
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
    // Called from this body and not from the base constructor, since virtual calls reach the
    // matrix's functions only once the base part is built.
    restoreXml(pXmlElement, outStatus, liDefinedVariables);
}

cQelMatrix::cQelMatrix(cReadBits& iBitStream, int& outStatus,
                       std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                       cRoot* pNextRoot)
    : cVariableDefiningLimb(nullptr, nullptr) {
    restoreBit(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cQelMatrix::~cQelMatrix() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
    // The matrix owns its areas.
    for (cVectorArea* pArea : vecAreas) delete pArea;
    vecAreas.clear();
}

char cQelMatrix::getType() const {
    return 'm';
}

bool cQelMatrix::isValidQelElement() const {
    if (vecDefinedVariables.empty() || vecAreas.empty()) return false;
    const unsigned int uiElements = getNumberOfVectorElements();
    // Each value vector must fill the element variables exactly: 3 variables and 2 areas ask for
    // vectors of 1 element. Having no vectors is valid.
    for (const cVectorQelMatrix& vector : valueVectors.getList()) {
        if (vector.getNumberOfElements() != uiElements) return false;
    }
    return true;
}

unsigned int cQelMatrix::getNumberOfMatrixDimensions() const {
    return static_cast<unsigned int>(vecAreas.size());
}

unsigned int cQelMatrix::getNumberOfVectorElements() const {
    const size_t uiVariables = vecDefinedVariables.size();
    const size_t uiDimensions = vecAreas.size();
    // The comparison guards the unsigned subtraction, which would wrap with fewer variables than
    // dimensions.
    return (uiVariables > uiDimensions) ? static_cast<unsigned int>(uiVariables - uiDimensions) : 0;
}

cVectorArea* cQelMatrix::getArea(unsigned int uiPosition) {
    // Positions count from 1.
    if (uiPosition == 0 || uiPosition > vecAreas.size()) return nullptr;
    return vecAreas[uiPosition - 1];
}

cNumberedDomain::eKind cQelMatrix::getDomainKind() const {
    return cNumberedDomain::MATRIX;
}

unsigned int cQelMatrix::getNumberOfVectorEntries() const {
    return getNumberOfVectorElements();
}

// Evaluation

bool cQelMatrix::walkPoints(const std::function<bool()>& visitPoint) const {
    // Calls visitPoint once per grid point, after the variables have been set for it. True means
    // the walk was completed; false means that the visitor stopped it or that there is no area.
    if (vecAreas.empty()) return false;
    const size_t uiDimensions = vecAreas.size();
    std::vector<long long> vecCoordinates(uiDimensions);
    for (size_t uiDimension = 0; uiDimension < uiDimensions; ++uiDimension) {
        vecCoordinates[uiDimension] = vecAreas[uiDimension]->getLowerBound();
    }
    // Taken before any variable is set, so the first dimension's starting range does not depend on
    // values this walk assigns.
    const long long lUpperFirst = vecAreas[0]->getUpperBound();
    const bool bUpFirst = vecCoordinates[0] < lUpperFirst;
    const size_t uiDimensionVariables = std::min(uiDimensions, vecDefinedVariables.size());
    const unsigned int uiElements = getNumberOfVectorElements();
    auto itVector = valueVectors.getList().begin();
    while (true) {
        for (size_t uiDimension = 0; uiDimension < uiDimensionVariables; ++uiDimension) {
            vecDefinedVariables[uiDimension]->setIntegerValue(vecCoordinates[uiDimension]);
        }
        // Without value vectors the element variables keep the values they had. With 2 dimensions,
        // vector element 1 goes to index 2, the third variable.
        if (itVector != valueVectors.getList().end()) {
            for (unsigned int uiElement = 1; uiElement <= uiElements; ++uiElement) {
                vecDefinedVariables[uiDimensions + uiElement - 1]->setValue(
                    itVector->getValue(uiElement));
            }
        }
        if (!visitPoint()) return false;
        if (!advance(vecCoordinates, vecAreas, lUpperFirst, bUpFirst)) return true;
        // Points and vectors advance in step and the shorter one ends the walk: 3 points with 2
        // vectors make 2 visits, with 5 vectors 3 visits.
        if (!valueVectors.empty() && ++itVector == valueVectors.getList().end()) return true;
    }
}

unsigned long long cQelMatrix::getPointTimeNeed() const {
    // Counts the variables set per point: the coordinates alone, or all variables when there are
    // value vectors.
    return valueVectors.empty() ? vecAreas.size() : vecDefinedVariables.size();
}

// Variables and comparison

bool cQelMatrix::forEachLeadingVector(const tVectorVisit& visit) const {
    for (cVectorArea* pArea : vecAreas) {
        if (!visit(*pArea)) return false;
    }
    return true;
}

bool cQelMatrix::equalLeadingParts(const cQelMatrix& other, tMapRoots& mapEqualRootObjects,
                                   tMapElements& mapEqualDefinedVariables,
                                   bool bCheckExternalObjects) const {
    if (other.vecAreas.size() != vecAreas.size()) return false;
    // Areas are compared position by position, so the same areas in another order are not equal.
    for (size_t uiDimension = 0; uiDimension < vecAreas.size(); ++uiDimension) {
        if (!vecAreas[uiDimension]->equalInternal(*other.vecAreas[uiDimension], mapEqualRootObjects,
                                                  mapEqualDefinedVariables,
                                                  bCheckExternalObjects)) {
            return false;
        }
    }
    return true;
}

// The XML form

void cQelMatrix::storeXmlAttributes(std::ostream& ostream) const {
    // completeXml checks this number against the areas it finds.
    ostream << " dimensions=\"" << vecAreas.size() << "\"";
}

bool cQelMatrix::storeXmlLeadingParts(std::ostream& ostream) const {
    ostream << "<areas>" << std::endl;
    for (const cVectorArea* pArea : vecAreas) {
        // On failure the opening tag and earlier areas are already in the stream.
        if (!pArea->storeXml(ostream)) return false;
    }
    ostream << "</areas>" << std::endl;
    return true;
}

size_t cQelMatrix::getNeededVariables() const {
    // Takes the vector length from the first value vector and not from the variables, so that the
    // result can be checked against the variables present.
    return vecAreas.size() +
           (valueVectors.empty() ? 0 : valueVectors.getList().front().getNumberOfElements());
}

bool cQelMatrix::isCompleteForXml() const {
    return !vecAreas.empty() && vecDefinedVariables.size() >= getNeededVariables();
}

void cQelMatrix::appendArea(cVectorArea* pArea) {
    // Takes over the area, which the destructor deletes.
    pArea->setDefiningQelElement(this, false);
    vecAreas.push_back(pArea);
}

bool cQelMatrix::restoreXmlLeadingPart(const TiXmlElement* pXmlChild, int& outStatus,
                                       std::list<cQelVariable*>& liDefinedVariables) {
    // False tells the caller that the child is no part of this kind. An "areas" child gives true
    // even when reading it fails; the failure shows in outStatus alone.
    if (pXmlChild->ValueStr() != "areas") return false;
    for (const TiXmlElement* pVector = pXmlChild->FirstChildElement("vector"); pVector != nullptr;
         pVector = pVector->NextSiblingElement("vector")) {
        // A missing attribute gives null, which must not reach the std::string constructor.
        const char* szType = pVector->Attribute("type");
        if (szType == nullptr || std::string(szType) != "area") {
            mergeStatus(outStatus, 2);
            continue;
        }
        cVectorArea* pArea = new cVectorArea(pVector, outStatus, liDefinedVariables);
        // The area is not yet in vecAreas, so it has to be deleted here; those appended before
        // stay with the matrix.
        if (outStatus < 0) {
            delete pArea;
            break;
        }
        appendArea(pArea);
    }
    return true;
}

void cQelMatrix::completeXml(const TiXmlElement* pXmlElement, unsigned long long ulAbove,
                             int& outStatus) {
    long long lDimensions = 0;
    if (!nVariableDefiners::readXmlDecimal(pXmlElement, "dimensions", lDimensions) ||
        lDimensions < 0 || static_cast<unsigned long long>(lDimensions) != vecAreas.size()) {
        mergeStatus(outStatus, 2);
    }
    // Comes before the needed variables are counted, so that the added area is given its variable
    // too.
    if (vecAreas.empty()) {
        mergeStatus(outStatus, 2);
        vecAreas.push_back(new cVectorArea(this));
    }
    // Vectors of differing length are reported but kept as they are.
    for (const cVectorQelMatrix& vector : valueVectors.getList()) {
        if (vector.getNumberOfElements() != valueVectors.getList().front().getNumberOfElements()) {
            mergeStatus(outStatus, 2);
        }
    }
    // One variable per dimension at least, so that the walk sets each one.
    const size_t uiNeeded = getNeededVariables();
    // Two areas and vectors of 3 elements need 5 variables. With 4, one is appended below; with 6,
    // the status reports it and all stay. Without vectors, surplus variables are accepted
    // silently, as element variables without values.
    if ((!valueVectors.empty() && vecDefinedVariables.size() != uiNeeded) ||
        vecDefinedVariables.size() < uiNeeded) {
        mergeStatus(outStatus, 2);
    }
    if (vecDefinedVariables.size() < uiNeeded) {
        appendUnlisted(uiNeeded - vecDefinedVariables.size(), ulAbove, outStatus);
    }
}

// The compressed form

// The compressed form has room for exactly the two bounds.
std::vector<unsigned long long> cQelMatrix::getStoredCounts() const {
    // The order is fixed by restoreCounts, which reads the dimensions first and then the vector
    // elements.
    return {vecAreas.size(), getNumberOfVectorElements()};
}

cQelMatrix::tDefinitions cQelMatrix::restoreCounts(cReadBits& iBitStream, int& outStatus,
                                                   const cNumberedDomain& domain) {
    tDefinitions definitions;
    const unsigned long long ulDimensions =
        cNumberedDomain::restoreCount(domain.getCounter(1), iBitStream, outStatus);
    if (outStatus < 0) return definitions;
    definitions.ulEntries =
        cNumberedDomain::restoreCount(domain.getCounter(1), iBitStream, outStatus);
    // The first test keeps the subtraction in the second from wrapping. Too many definitions are
    // marked by the largest value instead of a sum that could have overflowed to a small number.
    const bool bTooMany = ulDimensions > limits::ulMaxUnreadDefinitions ||
                          definitions.ulEntries > limits::ulMaxUnreadDefinitions - ulDimensions;
    definitions.ulVariables = bTooMany ? ~0ULL : ulDimensions + definitions.ulEntries;
    return definitions;
}

unsigned long long cQelMatrix::getCompressedSizeOfLeadingParts(
    const cNumberedDomain& domain) const {
    const cDomainSingle* pVariableDomain = domain.getVariableDomain();
    const cDomainVectorBasis* pAreaDomain = domain.getVectorElement(3);
    // Without either domain the areas cannot be measured, and the size is 0.
    if (pAreaDomain == nullptr || pVariableDomain == nullptr) return 0;
    unsigned long long ulBits = 0;
    for (const cVectorArea* pArea : vecAreas) {
        ulBits += storedArea(*pArea).getCompressedSize(*pAreaDomain, *pVariableDomain);
    }
    return ulBits;
}

bool cQelMatrix::canStoreLeadingParts(const cNumberedDomain& domain) const {
    // The reader takes as many bounds as the area domain has element domains.
    const cDomainVectorBasis* pAreaDomain = domain.getVectorElement(3);
    // Two areas with a single variable would be stored as the counts 2 and 0, from which the
    // reader expects 2 variables. The writer below also uses element domain 3 without testing it,
    // so this check has to come first.
    return pAreaDomain != nullptr && pAreaDomain->getNumberOfElements() == 2 &&
           vecDefinedVariables.size() >= vecAreas.size();
}

bool cQelMatrix::storeBitLeadingParts(std::ostream& stream, char& cRestBits,
                                      unsigned char& uiRestBitPosition,
                                      const cNumberedDomain& domain) const {
    for (const cVectorArea* pArea : vecAreas) {
        if (!storedArea(*pArea).store(stream, cRestBits, uiRestBitPosition,
                                      *domain.getVectorElement(3), *domain.getVariableDomain())) {
            return false;
        }
    }
    return true;
}

void cQelMatrix::restoreBitLeadingParts(cReadBits& iBitStream, int& outStatus,
                                        std::list<cQelVariable*>& liDefinedVariables,
                                        const cNumberedDomain& domain,
                                        const tDefinitions& definitions) {
    const cDomainVectorBasis* pAreaDomain = domain.getVectorElement(3);
    if (pAreaDomain == nullptr) {
        outStatus = -2;
        return;
    }
    // Every bound takes a bit at least: the stream backs the areas.
    const unsigned long long ulDimensions = definitions.ulVariables - definitions.ulEntries;
    for (unsigned long long ulDimension = 0; ulDimension < ulDimensions; ++ulDimension) {
        cVectorArea* pArea = new cVectorArea(iBitStream, outStatus, liDefinedVariables, pAreaDomain,
                                             domain.getVariableDomain());
        // The failed area is still unowned and is deleted here; the areas read before it remain
        // and are freed with the matrix.
        if (outStatus < 0) {
            delete pArea;
            return;
        }
        appendArea(pArea);
    }
}

}  // namespace qel
