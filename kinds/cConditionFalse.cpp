/*
 * Implements a constant condition without sub-conditions, under-functions or variables. Its
 * methods therefore answer with fixed values and need no walk through a tree and no depth check.
 */
#include "kinds/cConditionFalse.h"

#include "values/nBitStream.h"

namespace qel {

cConditionFalse::cConditionFalse(cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : cCondition(pSuperiorCondition, pDefiningElement) {}

cConditionFalse::cConditionFalse(const cConditionFalse& condition, cCondition* pSuperiorCondition,
                                 cQelElement* pDefiningElement)
    : cCondition(condition, pSuperiorCondition, pDefiningElement) {}

// Nothing can be missing here, so it is valid even though its value is false.
bool cConditionFalse::isValid() const {
    return true;
}

bool cConditionFalse::isUsedVariable(const cQelVariable*) const {
    return false;
}

void cConditionFalse::addUsedVariables(std::set<cQelVariable*>&) const {}

bool cConditionFalse::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    // There is no variable to replace, which counts as success; only a null argument gives false.
    return pVariableOld != nullptr && pVariableNew != nullptr;
}

bool cConditionFalse::getValue() const {
    return false;
}

unsigned int cConditionFalse::getNumberOfConditions() const {
    return 0;
}

unsigned int cConditionFalse::getNumberOfUnderFunctions() const {
    return 0;
}

// The limit can be ignored, as 1 does not exceed any limit from 1 upwards.
unsigned long long cConditionFalse::getTimeNeed(unsigned long long) const {
    return 1;
}

unsigned long long cConditionFalse::getCompressedSize() const {
    // Equals the 4 bits that store writes; nothing follows the code.
    return 4;
}

bool cConditionFalse::storeXml(std::ostream& ostream) const {
    // Written as a single empty element, as there are no children. The tag is spelled out here, so
    // it must be kept in step with getConditionName.
    ostream << "<false/>\n";
    return !ostream.fail();
}

bool cConditionFalse::store(std::ostream& stream, char& cRestBits,
                            unsigned char& uiRestBitPosition) const {
    const unsigned int uiCode = 0;
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, 4);
}

unsigned int cConditionFalse::getType() const {
    return 0;
}

std::string cConditionFalse::getConditionName() const {
    return "false";
}

cConditionFalse* cConditionFalse::clone(cCondition* pSuperiorCondition,
                                        cQelElement* pDefiningElement) const {
    return new cConditionFalse(*this, pSuperiorCondition, pDefiningElement);
}

bool cConditionFalse::equalInternal(const cCondition& condition, tMapRoots&, tMapElements&,
                                    bool) const {
    // Without children or settings the type alone decides, so the maps and the flag are not
    // needed.
    return condition.getType() == getType();
}

}  // namespace qel
