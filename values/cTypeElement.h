// A type element: the key that says to which kind of value a domain applies.
#ifndef QEL_VALUES_CTYPEELEMENT_H
#define QEL_VALUES_CTYPEELEMENT_H

#include <ostream>
#include <utility>

class TiXmlElement;

namespace qel {

class cDomain;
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
};

}  // namespace qel

#endif
