// The type element of the standard value of an input variable of a root.
#ifndef QEL_VALUES_CTYPEINVAR_H
#define QEL_VALUES_CTYPEINVAR_H

#include "values/cTypeElement.h"

namespace qel {

class cTypeInVar : public cTypeElement {
public:
    explicit cTypeInVar(unsigned int uiNumber);

    unsigned int getType() const override;
    bool operator==(const cTypeElement& typeElement) const override;
    std::size_t getElementTypeHash() const override;
    cTypeInVar* clone() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;
    bool isInherited() const override;

    // The number of the input variable, counted from 1.
    unsigned int getNumberOfInputVariable() const;

private:
    unsigned int uiInputVariable;
};

}  // namespace qel

#endif
