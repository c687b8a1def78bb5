// The condition that never holds.
#ifndef QEL_KINDS_CCONDITIONFALSE_H
#define QEL_KINDS_CCONDITIONFALSE_H

#include "kinds/cCondition.h"

namespace qel {

// A leaf of the condition tree: it adds no data members to cCondition and holds no children. It
// therefore does not override releaseChildren or setDefiningQelElement, and the versions of the
// base class apply.
class cConditionFalse : public cCondition {
public:
    // Explicit, because both parameters have defaults: a plain cCondition pointer would otherwise
    // convert silently into a new false condition below it.
    explicit cConditionFalse(cCondition* pSuperiorCondition = nullptr,
                             cQelElement* pDefiningElement = nullptr);
    // As the later parameters have defaults, this is also the class's copy constructor; a plain
    // copy passes null for the superior condition and the defining element.
    cConditionFalse(const cConditionFalse& condition, cCondition* pSuperiorCondition = nullptr,
                    cQelElement* pDefiningElement = nullptr);

    bool isValid() const override;
    bool isUsedVariable(const cQelVariable* pVariable) const override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;
    bool getValue() const override;
    unsigned int getNumberOfConditions() const override;
    unsigned int getNumberOfUnderFunctions() const override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    unsigned int getType() const override;
    std::string getConditionName() const override;
    // Returns the concrete type, so callers that know the class need no cast; the caller owns the
    // new object.
    cConditionFalse* clone(cCondition* pSuperiorCondition = nullptr,
                           cQelElement* pDefiningElement = nullptr) const override;
    bool equalInternal(const cCondition& condition, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualElements, bool bCheckExternalObjects) const override;
    void addUsedVariables(std::set<cQelVariable*>& setVariables) const override;
};

}  // namespace qel

#endif
