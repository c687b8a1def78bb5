// The type element of the own fields of external object elements.
#ifndef QEL_VALUES_CTYPEEXTOBJECT_H
#define QEL_VALUES_CTYPEEXTOBJECT_H

#include "values/cTypeElement.h"

namespace qel {

class cTypeExtObject : public cTypeElement {
public:
    cTypeExtObject() = default;
    cTypeExtObject(const cTypeExtObject& typeElement) = default;

    unsigned int getType() const override;
    bool isCompatible(const cDomain& domain) const override;
    cDomain* getStandardDomain() const override;
    // Any two external object types key the same domain entry.
    bool equalElementType(const cTypeElement& typeElement) const override;
    bool operator==(const cTypeElement& typeElement) const override;
    cTypeExtObject* clone() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;
};

}  // namespace qel

#endif
