// A domain that names another type element whose domain (or a sub-domain
// of it, reached by element indexes) is to be used.
#ifndef QEL_VALUES_CDOMAINREFERENCE_H
#define QEL_VALUES_CDOMAINREFERENCE_H

#include <vector>

#include "values/cDomain.h"

namespace qel {

class cTypeElement;

// Holds the reference and does not resolve it: finding the domain meant by the type element and
// the path is up to the user of the two getters.
class cDomainReference : public cDomain {
public:
    cDomainReference(const cTypeElement& typeElement,
                     std::vector<unsigned int> vecElement = std::vector<unsigned int>());
    // Copies the type element as well, so that the two objects can be destroyed independently.
    cDomainReference(const cDomainReference& domain);
    cDomainReference& operator=(const cDomainReference&) = delete;
    ~cDomainReference() override;

    std::string getType() const override;
    bool isReference() const override;
    cDomainReference* clone() const override;
    bool operator==(const cDomain& domain) const override;

    unsigned long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    [[nodiscard]] int restoreXml(const TiXmlElement* pXmlElement) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    // Null after a failed restore. The pointer stays valid until the next restore or the end of
    // this object.
    const cTypeElement* getTypeElement() const;
    const std::vector<unsigned int>& getElement() const;

private:
    // Owned; deleted by the destructor and before each replacement.
    cTypeElement* pTypeElement;
    // Indexes from the outermost to the innermost step; empty means the whole domain.
    std::vector<unsigned int> vecElement;
};

}  // namespace qel

#endif
