/*
 * Adds to the shared variable-defining base what is special to a set: the list of value vectors
 * alone drives the walk, and the number of variables fixes the length of a vector. That number
 * therefore serves as the vector length in the validity check, in the completion of XML and in the
 * stored counts. The reading constructors start from a limb without superior and subobject and
 * then fill it.
 */
#include "kinds/cQelSet.h"

#include <algorithm>

#include "kinds/nVariableDefiners.h"
#include "values/cQelVariable.h"
#include "values/qelStatus.h"

namespace qel {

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
    // Runs in this body because virtual calls reach the overrides of this class only once the base
    // is constructed.
    restoreXml(pXmlElement, outStatus, liDefinedVariables);
}

cQelSet::cQelSet(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                 cRoot* pNextRoot)
    : cVariableDefiningLimb(nullptr, nullptr) {
    restoreBit(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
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

unsigned int cQelSet::getNumberOfVariables() const {
    return static_cast<unsigned int>(vecDefinedVariables.size());
}

cNumberedDomain::eKind cQelSet::getDomainKind() const {
    return cNumberedDomain::SET;
}

unsigned int cQelSet::getNumberOfVectorEntries() const {
    return getNumberOfVariables();
}

bool cQelSet::walkPoints(const std::function<bool()>& visitPoint) const {
    // Vector entries count from 1, hence the + 1. With the vectors (1, 2) and (3, 4), two
    // variables are set to 1 and 2, then to 3 and 4. A visitor that answers false ends the walk at
    // once; an empty list gives true without a visit.
    for (const cVectorQelSet& vector : valueVectors.getList()) {
        for (unsigned int uiIndex = 0; uiIndex < vecDefinedVariables.size(); ++uiIndex) {
            vecDefinedVariables[uiIndex]->setValue(vector.getValue(uiIndex + 1));
        }
        if (!visitPoint()) return false;
    }
    return true;
}

unsigned long long cQelSet::getOwnTimeNeed() const {
    const unsigned long long ulVectors = valueVectors.size();
    const unsigned long long ulVariables = vecDefinedVariables.size();
    // Dividing first detects a product that would wrap to a small number: 2^40 vectors of 2^24
    // variables give the largest value instead of 0.
    if (ulVectors != 0 && ulVariables > ~0ULL / ulVectors) return ~0ULL;
    return ulVectors * ulVariables;
}

bool cQelSet::isCompleteForXml() const {
    return !vecDefinedVariables.empty() && !valueVectors.empty();
}

void cQelSet::completeXml(const TiXmlElement*, unsigned long long ulAbove, int& outStatus) {
    // Variables come first, because the vector made up below takes its length from their number.
    if (vecDefinedVariables.empty()) {
        mergeStatus(outStatus, 2);
        appendUnlisted(1, ulAbove, outStatus);
    }
    if (valueVectors.empty()) {
        mergeStatus(outStatus, 2);
        valueVectors.append(cVectorQelSet(getNumberOfVariables(), this));
    }
}

std::vector<unsigned long long> cQelSet::getStoredCounts() const {
    return {getNumberOfVariables()};
}

cQelSet::tDefinitions cQelSet::restoreCounts(cReadBits& iBitStream, int& outStatus,
                                             const cNumberedDomain& domain) {
    tDefinitions definitions;
    // A stored count of 0x100000003 is cut to 3. It is the only count kept, so the vector length
    // is derived from it.
    definitions.ulVariables =
        cNumberedDomain::restoreCount(domain.getCounter(1), iBitStream, outStatus) & 0xFFFFFFFFULL;
    definitions.ulEntries = definitions.ulVariables;
    return definitions;
}

}  // namespace qel
