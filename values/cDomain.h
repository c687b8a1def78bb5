// A value domain: which values a number or a vector may take, how values are
// rounded into it and how many bits a value costs in the compressed form.
#ifndef QEL_VALUES_CDOMAIN_H
#define QEL_VALUES_CDOMAIN_H

#include <ostream>
#include <string>

class TiXmlElement;

namespace qel {

class cReadBits;

class cDomain {
public:
    virtual ~cDomain();

    // The kind's type name, e.g. "DomainNaturalNumberBit".
    virtual std::string getType() const = 0;
    virtual bool isScalar() const;
    virtual bool isVector() const;
    virtual bool isReference() const;
    virtual cDomain* clone() const = 0;

    virtual bool equal(const cDomain& domain) const;
    // The base compares the type names; each kind adds its own fields.
    virtual bool operator==(const cDomain& domain) const;
    bool operator!=(const cDomain& domain) const { return !(*this == domain); }

    // Bits of the domain's compressed record.
    virtual unsigned long getCompressedSize() const = 0;
    virtual bool storeXml(std::ostream& ostream) const = 0;
    [[nodiscard]] virtual int restoreXml(const TiXmlElement* pXmlElement) = 0;
    virtual bool store(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const = 0;
    [[nodiscard]] virtual int restore(cReadBits& iBitStream) = 0;

    // Build the domain of the kind that the record's type byte names. The
    // object is returned also with a negative status: the caller deletes it.
    static cDomain* restore(cReadBits& iBitStream, int& outStatus);
    // Build the domain of the kind that the XML element name names.
    static cDomain* restoreXml(const TiXmlElement* pXmlElement, int& outStatus);
};

}  // namespace qel

#endif
