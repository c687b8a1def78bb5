// The base of the type elements of set and matrix domains: a domain number
// names the domain among those of its kind (0 the default domain). The kinds
// give their type number, element name, record byte and domains.
#ifndef QEL_VALUES_CTYPEDEFINER_H
#define QEL_VALUES_CTYPEDEFINER_H

#include "values/cTypeElement.h"

namespace qel {

class cTypeDefiner : public cTypeElement {
public:
    // The same kind and domain number.
    bool operator==(const cTypeElement& typeElement) const override;
    std::size_t getElementTypeHash() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    // A missing or unreadable "domainNr" keeps the number.
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    // The domain number; 0 stands for the default domain of the kind.
    unsigned int getNumberOfDomain() const;

protected:
    explicit cTypeDefiner(unsigned int uiDomainNumber);
    cTypeDefiner(const cTypeDefiner& typeElement) = default;

    virtual const char* getXmlName() const = 0;
    // The type byte of the record without number field.
    virtual unsigned char getRecordByte() const = 0;

private:
    unsigned int uiDomainNumber;
};

}  // namespace qel

#endif
