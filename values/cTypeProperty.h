// The type element of property vectors of one property kind (a colour, a
// transparency, a sound, a checksum, ...).
#ifndef QEL_VALUES_CTYPEPROPERTY_H
#define QEL_VALUES_CTYPEPROPERTY_H

#include <list>
#include <string>
#include <vector>

#include "values/cTypeElement.h"

namespace qel {

class cTypeProperty : public cTypeElement {
public:
    // The number of dimensions counts only for the kinds 301 and 410, whose
    // vectors carry one direction angle per dimension.
    explicit cTypeProperty(unsigned int uiPropertyKind, unsigned int uiNumberOfDimensions = 2);
    cTypeProperty(const cTypeProperty& typeElement) = default;
    // Copies the type; the kinds 301 and 410 take their dimensions from the vector domain.
    cTypeProperty(const cTypeProperty& typeElement, const cDomain& domain);

    unsigned int getType() const override;
    bool isCompatible(const cDomain& domain) const override;
    cDomain* getStandardDomain() const override;
    // Same property kind; the number of dimensions is not compared.
    bool operator==(const cTypeElement& typeElement) const override;
    std::size_t getElementTypeHash() const override;
    cTypeProperty* clone() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    virtual unsigned int getNumberOfProperty() const;
    // The kind's name; the kind number in decimal for a kind without name.
    virtual std::string getNameOfProperty() const;
    // The units of the vector elements, in order.
    virtual std::vector<std::string> getUnit() const;
    // The kinds whose properties overwrite one of this kind.
    virtual std::list<cTypeProperty> getOverwritenTyps() const;
    // Whether properties of the kind go into the property lists of an evaluation.
    virtual bool isEvalued() const;
    virtual bool operator<(const cTypeProperty& typeProperty) const;

    // The kind of a name; else the number the text begins with; else 0.
    static unsigned int getNumberForPropertyName(const std::string& szName);
    // Whether a property of this type is overwritten by one of the given kind.
    bool isOverwritenTyp(const cTypeProperty& typeProperty) const;
    bool isOverwritenTyp(const unsigned int& uiPropertyKind) const;
    // Whether properties of the kind overwrite others at all.
    bool isOverwriting() const;
    static bool isOverwriting(unsigned int uiPropertyKind);
    static bool isEvalued(unsigned int uiPropertyKind);
    // Orders property types by kind.
    static bool lowerTypeProperty(const cTypeProperty& first, const cTypeProperty& second);
    // As above; a null pointer comes before every type.
    static bool lowerTypeProperty(const cTypeProperty* pFirst, const cTypeProperty* pSecond);

private:
    // The kinds 301 and 410 fit their dimensions to a vector domain's elements.
    void fitDimensionsToDomain(const cDomain& domain);

    unsigned int uiPropertyKind;
    unsigned int uiNumberOfDimensions;
};

}  // namespace qel

#endif
