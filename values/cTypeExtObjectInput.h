// The type element of the input values passed to the external object of an
// identifier.
#ifndef QEL_VALUES_CTYPEEXTOBJECTINPUT_H
#define QEL_VALUES_CTYPEEXTOBJECTINPUT_H

#include "values/cTypeElement.h"

namespace qel {

// Carries the identifier as part of the key, so the inputs of two different external objects get
// separate domain entries. There is no default constructor: code that is about to restore an
// object must still pass a starting identifier, which stays in place where the input supplies
// none.
class cTypeExtObjectInput : public cTypeElement {
public:
    explicit cTypeExtObjectInput(long long lIdentifier);
    cTypeExtObjectInput(const cTypeExtObjectInput& typeElement) = default;

    unsigned int getType() const override;
    bool isCompatible(const cDomain& domain) const override;
    cDomain* getStandardDomain() const override;
    bool operator==(const cTypeElement& typeElement) const override;
    std::size_t getElementTypeHash() const override;
    cTypeExtObjectInput* clone() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    // The identifier of the external object.
    long long getExtObjectIdentifier() const;

private:
    // Signed, so the compressed 8-bit field covers -128 to 127; 200 already needs the 64-bit form.
    // Both restore methods change it, and with it the key and the hash.
    long long lIdentifier;
};

}  // namespace qel

#endif
