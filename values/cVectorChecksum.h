// The checksum of a root: a property vector of the checksum kind that holds
// numbers only.
#ifndef QEL_VALUES_CVECTORCHECKSUM_H
#define QEL_VALUES_CVECTORCHECKSUM_H

#include "values/cVectorProperty.h"

namespace qel {

class cVectorChecksum : public cVectorProperty {
public:
    // The property vector of the checksum kind for the element.
    explicit cVectorChecksum(cQelElement* pDefiningElement = nullptr);
    cVectorChecksum(const cVectorChecksum& vector, cQelElement* pDefiningElement = nullptr);
    cVectorChecksum(const TiXmlElement* pXmlElement, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables);
    ~cVectorChecksum() override;

    using cVectorProperty::createInstance;
    // A new checksum vector for the element.
    virtual cVectorChecksum* createInstance(cQelElement* pDefiningElement) const;
    // Always false: a checksum never holds variables.
    bool setVariable(unsigned int uiPosition, cQelVariable* pVariable) override;
    // Keeps its own count; every entry becomes the source's value.
    cQelVector& operator=(const cQelVector& vector) override;
    cVectorChecksum& operator=(const cVectorChecksum& vector);
};

}  // namespace qel

#endif
