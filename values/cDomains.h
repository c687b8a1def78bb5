// The ordered list of domain declarations that a root keeps: look-up by type
// element, resolution of reference domains, and both stored forms.
#ifndef QEL_VALUES_CDOMAINS_H
#define QEL_VALUES_CDOMAINS_H

#include <cstddef>
#include <list>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "values/cDomainElement.h"

class TiXmlElement;

namespace qel {

class cDomain;
class cDomainReference;
class cReadBits;
class cTypeElement;

class cDomains {
public:
    cDomains();
    // Copies the entries (owned domains cloned, referred ones shared); the
    // standard-domain cache starts empty.
    cDomains(const cDomains& domains);
    virtual ~cDomains();

    virtual cDomains* clone() const;
    // 64 bits of the count plus every entry's records.
    virtual unsigned long long getCompressedSize() const;
    virtual bool storeXml(std::ostream& ostream, std::string szName) const;
    // Empties the list and reads one entry per child element.
    [[nodiscard]] virtual int restoreXml(const TiXmlElement* pXmlElement);
    virtual bool store(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const;
    // Reads the count and the entries; the entries read before a failure stay.
    [[nodiscard]] virtual int restore(cReadBits& iBitStream);
    virtual bool equal(const cDomains& domains) const;
    virtual bool operator==(const cDomains& domains) const;
    bool operator!=(const cDomains& domains) const { return !(*this == domains); }
    // Replaces the entries by copies of the other's; the cache stays.
    virtual cDomains& operator=(const cDomains& domains);

    // Sets the domain of the entry with an equal type element, or appends a
    // new entry (after removing one of the same key); returns its number.
    unsigned int addDomain(const cTypeElement& typeElement, const cDomain& domain);
    // The same, but the entry refers to the caller's domain.
    unsigned int addDomain(const cTypeElement& typeElement, cDomain* pDomain);
    unsigned int setStandardDomain(const cTypeElement& typeElement);
    bool deleteDomain(unsigned int uiDomainNumber);
    bool deleteDomain(const cTypeElement& typeElement);

    unsigned int getNumberOfDomains() const;
    // The type element of entry n (1-based), null when there is none.
    cTypeElement* getType(unsigned int uiDomainNumber) const;
    // The stored domains; reference domains are not resolved.
    cDomain* getDirectDomain(unsigned int uiDomainNumber) const;
    cDomain* getDirectDomainForElement(const cTypeElement& typeElement) const;
    // The stored domains with reference domains resolved; the domains belong
    // to the list.
    cDomain* getDomain(unsigned int uiDomainNumber) const;
    cDomain* getDomainForElement(const cTypeElement& typeElement) const;
    // The domain that a reference stands for; pTypeElement is the type of the
    // entry holding the reference (may be null).
    cDomain* getDomainForReferenceDomain(cDomainReference* pReference,
                                         cTypeElement* pTypeElement) const;

private:
    using tEntries = std::list<cDomainElement>;
    // Entries by the hash of their key (getElementTypeHash); the entries of
    // one hash are told apart by equalElementType.
    using tKeyIndex = std::unordered_multimap<std::size_t, tEntries::iterator>;

    const cDomainElement* findEntry(unsigned int uiDomainNumber) const;
    const cDomainElement* findEntry(const cTypeElement& typeElement) const;
    // The index slot of the entry whose key matches the type; end() for none.
    tKeyIndex::const_iterator findSlot(const cTypeElement& typeElement) const;
    // The number of an entry; it costs the entry's distance from the end.
    unsigned int getNumberOf(tEntries::iterator it) const;
    // addDomain of either form without the entry's number, which the readers
    // do not need.
    template <class tDomain>
    tEntries::iterator putDomain(const cTypeElement& typeElement, tDomain&& domain);
    // Appends an entry built from the arguments and indexes it.
    template <class tDomain>
    tEntries::iterator appendEntry(const cTypeElement& typeElement, tDomain&& domain);
    // Appends the entry that replaces another of the same key.
    tEntries::iterator appendReplacement(const cTypeElement& typeElement, const cDomain& domain,
                                         const cDomainElement& replaced);
    tEntries::iterator appendReplacement(const cTypeElement& typeElement, cDomain* pDomain,
                                         const cDomainElement& replaced);
    void eraseEntry(tEntries::iterator it);
    // Indexes the entries anew, after they were copied from another list.
    void rebuildIndex();
    cDomain* resolve(const cDomainElement& entry) const;
    // The standard domain of the type, kept in the cache for the list's life.
    cDomain* getCachedStandardDomain(const cTypeElement& typeElement) const;
    // Reads one entry (type record, domain record) and adds it.
    int restoreEntry(cReadBits& iBitStream);

    // std::list keeps the entries and the cache in place, so that the domains
    // handed out stay valid while more are appended.
    tEntries liDomainElements;
    mutable tEntries liStandardDomains;
    // Entry n stands at n - 1, so that look-ups by number take constant time.
    std::vector<tEntries::iterator> vecEntriesByNumber;
    tKeyIndex entriesByKey;
    mutable tKeyIndex standardDomainsByKey;
};

}  // namespace qel

#endif
