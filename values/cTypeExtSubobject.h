// The type element of the output values of an external subobject of a root.
#ifndef QEL_VALUES_CTYPEEXTSUBOBJECT_H
#define QEL_VALUES_CTYPEEXTSUBOBJECT_H

#include "values/cTypeElement.h"

namespace qel {

// Carries the subobject number as part of the key, so each external subobject of a root can have
// an output domain of its own. It overrides isInherited, because the same number in a sub-root
// would mean a different subobject. Objects can be copied freely, as the number is the only state.
class cTypeExtSubobject : public cTypeElement {
public:
    explicit cTypeExtSubobject(unsigned int uiNumber);
    cTypeExtSubobject(const cTypeExtSubobject& typeElement) = default;

    unsigned int getType() const override;
    bool isCompatible(const cDomain& domain) const override;
    cDomain* getStandardDomain() const override;
    bool operator==(const cTypeElement& typeElement) const override;
    std::size_t getElementTypeHash() const override;
    cTypeExtSubobject* clone() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;
    bool isInherited() const override;

    // The number of the external subobject, counted from 1.
    unsigned int getNumberOfExtSubobject() const;

private:
    // Compared, hashed and stored as it is, with no range check in this class; number 0 is
    // accepted and has its own short compressed form.
    unsigned int uiSubobject;
};

}  // namespace qel

#endif
