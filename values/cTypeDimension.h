// The type element of positions: the number of dimensions and the direction
// in which each of them runs.
#ifndef QEL_VALUES_CTYPEDIMENSION_H
#define QEL_VALUES_CTYPEDIMENSION_H

#include <string>
#include <vector>

#include "values/cTypeElement.h"

namespace qel {

class cTypeDimension : public cTypeElement {
public:
    // The mapping 1, 2, ..., n: dimension i runs in direction i.
    explicit cTypeDimension(unsigned int uiNumberOfDimensions);
    // Copies the mapping; a non-zero direction that occurred before becomes 0.
    explicit cTypeDimension(std::vector<unsigned int> vecMapping);
    cTypeDimension(const cTypeDimension& typeElement) = default;

    unsigned int getType() const override;
    bool isCompatible(const cDomain& domain) const override;
    cDomain* getStandardDomain() const override;
    // Any two dimension types key the same domain entry, whatever their mappings.
    bool equalElementType(const cTypeElement& typeElement) const override;
    bool operator==(const cTypeElement& typeElement) const override;
    cTypeDimension* clone() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    // False for 65536 or more dimensions or a body above 65535 bytes; nothing is written.
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    // The unit of each dimension's direction, in order.
    virtual std::vector<std::string> getUnit() const;

    unsigned int getNumberOfDimensions() const;
    // The direction of a 1-based dimension; 0 for 0 and past the last one.
    unsigned int getDimensionMapping(unsigned int uiDimension) const;
    // False, nothing changed, for a dimension out of range or a direction
    // that another dimension already has.
    bool setDimensionMapping(unsigned int uiDimension, unsigned int uiDirection);
    std::string getDimensionMappingName(unsigned int uiDirection) const;
    // The direction of a name; else the number the text begins with; else 0.
    unsigned int getNumberForDimensionMappingName(std::string szName) const;

private:
    // Bits of the widest direction.
    unsigned int getDirectionBits() const;

    std::vector<unsigned int> vecMapping;
};

}  // namespace qel

#endif
