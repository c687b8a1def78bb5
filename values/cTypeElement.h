// A type element: the key that says to which kind of value a domain applies.
#ifndef QEL_VALUES_CTYPEELEMENT_H
#define QEL_VALUES_CTYPEELEMENT_H

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace qel {

class cDomain;
class cDomainVectorBasis;
class cReadBits;

class cTypeElement {
public:
    virtual ~cTypeElement();

    // The type number: 1 dimension, 2 area, 3 under-function, 5 input
    // variable, 6 property, 10 variable, 11 comments, 12 external object,
    // 13 external subobject, 14 set element, 15 matrix element, 16 external
    // object input.
    virtual unsigned int getType() const = 0;
    // The domain can serve values of this type; the base accepts scalar
    // number domains.
    virtual bool isCompatible(const cDomain& domain) const;
    // A new standard domain; the caller owns it.
    virtual cDomain* getStandardDomain() const;
    // Both key the same domain entry.
    virtual bool equalElementType(const cTypeElement& typeElement) const;
    // A hash of what equalElementType compares: types that key the same entry
    // hash alike. The base hashes the type number, which such types share.
    virtual std::size_t getElementTypeHash() const;
    virtual bool equal(const cTypeElement& typeElement) const;
    virtual bool operator==(const cTypeElement& typeElement) const;
    bool operator!=(const cTypeElement& typeElement) const { return !(*this == typeElement); }
    virtual cTypeElement* clone() const = 0;

    virtual unsigned long long getCompressedSize() const = 0;
    // Writes the type's XML element, with the domain inside when one is given.
    virtual bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const = 0;
    // Reads the type's XML element and, when asked, the domain inside it
    // (returned, owned by the caller).
    virtual cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                          bool bRestoreDomain) = 0;
    virtual bool store(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const = 0;
    [[nodiscard]] virtual int restore(cReadBits& iBitStream) = 0;
    // A root's domain for this type is also valid in its sub-roots.
    virtual bool isInherited() const;

    // Builds the type element of one compressed type record; the object is
    // returned also with a negative status, for the caller to delete.
    static cTypeElement* restore(cReadBits& iBitStream, int& outStatus);
    // Builds the type element named by an XML element and, when asked, the
    // domain written inside it; both new, either may be null.
    static std::pair<cTypeElement*, cDomain*> restoreXmlTypeWithDomain(
        const TiXmlElement* pXmlElement, int& outStatus, bool bRestoreDomain);
    // The type element of an XML element without its domain; a domain read
    // anyway is dropped and status 0 becomes 1.
    static cTypeElement* restoreXmlType(const TiXmlElement* pXmlElement, int& outStatus);
    // Whether a domain can hold counts.
    static bool isCounterDomain(const cDomain* pDomain);

protected:
    // Attributes of an XML start tag in order, as (name, value).
    using tXmlAttributes = std::vector<std::pair<std::string, std::string>>;

    // How a kind with a number field reads the form bits (type byte AND 6):
    // 2 is the 8-bit field and 4 the 64-bit field for every kind.
    enum eNumberForms {
        // 0: number 0 without field; 6: number 0 and status -2.
        NUMBER_FORMS_WITH_ZERO,
        // 0 and 6: number 0 and status -2.
        NUMBER_FORMS_WITHOUT_ZERO,
        // Every form other than 2 reads the 64-bit field.
        NUMBER_FORMS_WIDE_DEFAULT
    };

    // The key hash of a kind whose entries differ by one number.
    std::size_t hashElementTypeKey(unsigned long long ulNumber) const;

    // Compressed form. The writers return false for a pending count above 7.
    static bool storeTypeByte(std::ostream& stream, char& cRestBits,
                              unsigned char& uiRestBitPosition, unsigned char ucTypeByte);
    // Reads a type byte that must be ucTypeByte; another byte gives iWrongStatus.
    static int restoreBareTypeByte(cReadBits& iBitStream, unsigned char ucTypeByte,
                                   int iWrongStatus);
    // Width of the number field: 0 (only with bZeroForm), 8 or 64 bits.
    static unsigned int getNumberFieldBits(unsigned long long ulNumber, bool bZeroForm);
    // Width for a signed number with the zero form; the 8-bit field is two's complement.
    static unsigned int getSignedNumberFieldBits(long long lNumber);
    // Writes ucKindByte (plus 2 for the 8-bit, plus 4 for the 64-bit field) and the field.
    static bool storeNumberRecord(std::ostream& stream, char& cRestBits,
                                  unsigned char& uiRestBitPosition, unsigned char ucKindByte,
                                  unsigned long long ulNumber, unsigned int uiFieldBits);
    // Reads a record whose type byte AND 0xF8 must be ucKindByte; with bSigned the
    // 8-bit field is sign-extended. ulNumber is left as it was on a short field.
    static int restoreNumberRecord(cReadBits& iBitStream, unsigned char ucKindByte,
                                   eNumberForms numberForms, bool bSigned,
                                   unsigned long long& ulNumber);

    // XML form. A start tag closed by "/>" when empty, else by ">", and a line
    // end; every line end of a type's element is a newline and a flush.
    static void storeXmlStartTag(std::ostream& ostream, const std::string& szName,
                                 const tXmlAttributes& attributes, bool bEmpty,
                                 bool bBlankBeforeClose = false);
    // The domain (when given) and the end tag; false when the domain's writer fails.
    static bool storeXmlDomainAndEndTag(std::ostream& ostream, const std::string& szName,
                                        const cDomain* pDomain);
    // The whole element of a kind; false when the domain's writer or the stream fails.
    static bool storeXmlElement(std::ostream& ostream, const std::string& szName,
                                const tXmlAttributes& attributes, const cDomain* pDomain,
                                bool bBlankBeforeClose = false);
    // A null element gives status -1, a name not listed -2; both false.
    static bool isXmlElementOf(const TiXmlElement* pXmlElement, int& outStatus,
                               std::initializer_list<const char*> names);
    // When asked, the domain of the first child element (none: status 2, a
    // further child: status 2); otherwise null.
    static cDomain* restoreXmlDomainChild(const TiXmlElement* pXmlElement, int& outStatus,
                                          bool bRestoreDomain);
    // The domain of an element; a null element gives status 2.
    static cDomain* restoreXmlDomain(const TiXmlElement* pDomainElement, int& outStatus);
    // An int attribute; false when it is missing or no number.
    static bool restoreXmlIntAttribute(const TiXmlElement* pXmlElement, const char* szName,
                                       int& iValue);
    // The number a text begins with (leading blanks allowed, signed, held to
    // INT_MIN..UINT_MAX and taken as its low 32 bits); 0 when it begins with none.
    static unsigned int getLeadingNumber(const std::string& szText);

    // Domains. A new vector domain of the given new element domains, which it deletes.
    static cDomain* newVectorDomain(const std::vector<cDomain*>& vecElements,
                                    bool bOpenEnd = false);
    static bool hasTypePrefix(const cDomain* pDomain, const char* szPrefix);
    // A natural-number or integer domain by its type name.
    static bool isNaturalOrIntegerDomain(const cDomain* pDomain);
    // The domain as a vector domain when its type name begins with "DomainVector".
    static const cDomainVectorBasis* getVectorDomain(const cDomain* pDomain);
    // The domain as a vector domain when isVector holds.
    static const cDomainVectorBasis* getAnyVectorDomain(const cDomain* pDomain);
    // Every element 1 to n is present and scalar.
    static bool hasScalarElements(const cDomainVectorBasis& domain);
};

}  // namespace qel

#endif
