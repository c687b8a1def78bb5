/*
 * A leaf condition that always holds. It has no sub-conditions or variables, so its methods return
 * constants or write one fixed token, and none needs the depth guard that the nested conditions
 * use.
 */
#include "kinds/cConditionTrue.h"

#include "values/nBitStream.h"

namespace qel {

cConditionTrue::cConditionTrue(cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : cCondition(pSuperiorCondition, pDefiningElement) {}

cConditionTrue::cConditionTrue(const cConditionTrue& condition, cCondition* pSuperiorCondition,
                               cQelElement* pDefiningElement)
    : cCondition(condition, pSuperiorCondition, pDefiningElement) {}

bool cConditionTrue::isValid() const {
    return true;
}

bool cConditionTrue::isUsedVariable(const cQelVariable*) const {
    return false;
}

void cConditionTrue::addUsedVariables(std::set<cQelVariable*>&) const {}

bool cConditionTrue::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    // There is nothing to replace, but null arguments are still refused, as in the conditions with
    // children.
    return pVariableOld != nullptr && pVariableNew != nullptr;
}

bool cConditionTrue::getValue() const {
    return true;
}

unsigned int cConditionTrue::getNumberOfConditions() const {
    // Being a leaf it reports 0, where a negation reports 1 and a two-value condition 2.
    return 0;
}

unsigned int cConditionTrue::getNumberOfUnderFunctions() const {
    return 0;
}

unsigned long long cConditionTrue::getTimeNeed(unsigned long long) const {
    // The bound can be ignored: 1 is the smallest time the conditions report and exceeds no bound
    // other than 0, which means unbounded.
    return 1;
}

unsigned long long cConditionTrue::getCompressedSize() const {
    // Equals the 4 bits written by store(); parents add it to their own size.
    return 4;
}

bool cConditionTrue::storeXml(std::ostream& ostream) const {
    ostream << "<true/>\n";
    return !ostream.fail();
}

bool cConditionTrue::store(std::ostream& stream, char& cRestBits,
                           unsigned char& uiRestBitPosition) const {
    // 15 is binary 1111, the largest code that 4 bits can hold.
    const unsigned int uiCode = 15;
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, 4);
}

unsigned int cConditionTrue::getType() const {
    return 1;
}

std::string cConditionTrue::getConditionName() const {
    return "true";
}

cConditionTrue* cConditionTrue::clone(cCondition* pSuperiorCondition,
                                      cQelElement* pDefiningElement) const {
    return new cConditionTrue(*this, pSuperiorCondition, pDefiningElement);
}

bool cConditionTrue::equalInternal(const cCondition& condition, tMapRoots&, tMapElements&,
                                   bool) const {
    // Without any content to compare, the same type is enough, and the maps stay untouched.
    return condition.getType() == getType();
}

}  // namespace qel
