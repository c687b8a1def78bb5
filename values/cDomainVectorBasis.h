// Base of the vector domains: one owned element domain per position.
#ifndef QEL_VALUES_CDOMAINVECTORBASIS_H
#define QEL_VALUES_CDOMAINVECTORBASIS_H

#include <list>
#include <vector>

#include "values/cDomain.h"

namespace qel {

class cDomainSingle;
class cQelVector;

class cDomainVectorBasis : public cDomain {
public:
    // Both constructors clone every element domain given.
    explicit cDomainVectorBasis(const std::vector<cDomain*>& vecDomains);
    explicit cDomainVectorBasis(const std::vector<cDomainSingle*>& vecDomains);
    cDomainVectorBasis(const cDomainVectorBasis& domain);
    cDomainVectorBasis& operator=(const cDomainVectorBasis&) = delete;
    ~cDomainVectorBasis() override;

    // A vector domain whose element domains hold the number entries of the
    // vectors, open-ended when their lengths differ; the caller owns it.
    static cDomainVectorBasis* createGoodDomain(const std::list<cQelVector*>& liVectors);

    bool isVector() const override;
    bool operator==(const cDomain& domain) const override;

    unsigned long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    [[nodiscard]] int restoreXml(const TiXmlElement* pXmlElement) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    virtual bool isElement(const cQelVector& vector) const;
    virtual bool isInBoundaries(const cQelVector& vector) const;
    // A new vector of the vector's kind with its numbers rounded into the
    // domain; the caller owns it.
    virtual cQelVector* round(cQelVector& vector) const;
    virtual unsigned int getNumberOfElements() const;
    // The element domain at a 1-based position, null when there is none.
    virtual cDomain* getElementDomain(unsigned int uiPosition) = 0;
    virtual const cDomain* getElementDomain(unsigned int uiPosition) const = 0;

protected:
    // What tells the two kinds apart in their stored forms and in the rule
    // on the number of entries of a vector.
    virtual bool isOpenEnd() const = 0;
    virtual const char* getXmlName() const = 0;

    std::vector<cDomain*> vecElementDomains;

private:
    // The entry count fits and every number entry passes the scalar test of
    // its element domain; variables always pass.
    bool allEntriesPass(const cQelVector& vector, bool (cDomainSingle::*test)(double) const) const;
};

}  // namespace qel

#endif
