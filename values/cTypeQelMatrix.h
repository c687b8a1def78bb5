// The type element of the domains of matrix elements that name a domain number.
#ifndef QEL_VALUES_CTYPEQELMATRIX_H
#define QEL_VALUES_CTYPEQELMATRIX_H

#include "values/cTypeElement.h"

namespace qel {

class cTypeQelMatrix : public cTypeElement {
public:
    explicit cTypeQelMatrix(unsigned int uiDomainNumber);
    cTypeQelMatrix(const cTypeQelMatrix& typeElement) = default;

    unsigned int getType() const override;
    bool isCompatible(const cDomain& domain) const override;
    cDomain* getStandardDomain() const override;
    bool operator==(const cTypeElement& typeElement) const override;
    std::size_t getElementTypeHash() const override;
    cTypeQelMatrix* clone() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    // The domain number; 0 stands for the default matrix domain.
    unsigned int getNumberOfDomain() const;

private:
    unsigned int uiDomainNumber;
};

}  // namespace qel

#endif
