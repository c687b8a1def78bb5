// An ordered, 1-based list of entries, each a number, a variable or
// undefined. The kinds name the type element that keys the vector's domain
// in the domain lists valid at the defining element.
#ifndef QEL_VALUES_CQELVECTOR_H
#define QEL_VALUES_CQELVECTOR_H

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "values/iVariableUser.h"

class TiXmlElement;

namespace qel {

class cDomain;
class cDomainSingle;
class cDomainVectorBasis;
class cDomains;
class cReadBits;
class cRoot;
class cTypeElement;

class cQelVector : public iVariableUser {
public:
    enum eVectorType { VALUE = 0, VARIABLE = 1, UNDEFINED = 2 };

    using tMapRoots = std::map<const cRoot*, const cRoot*>;
    using tMapElements = std::map<const cQelElement*, const cQelElement*>;

    // That many entries, all the number 0.
    explicit cQelVector(unsigned int uiNumberOfElements, cQelElement* pDefiningElement = nullptr);
    // Variables stay variables, every other entry becomes the source's value;
    // the defining element is the given one, or the source's.
    cQelVector(const cQelVector& vector, cQelElement* pDefiningElement = nullptr);
    // Compressed form: uiNumberOfEntries entries, 0 for as many as the vector
    // domain has element domains.
    cQelVector(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
               const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pDomainVariable,
               unsigned int uiNumberOfEntries);
    // XML form; the kinds test the "type" attribute.
    cQelVector(const TiXmlElement* pXmlElement, int& outStatus,
               std::list<cQelVariable*>& liDefinedVariables);
    ~cQelVector() override;

    cQelElement* getVariableUsingQelElement() const override;
    // Every entry holding the variable becomes its last value (0 when unset).
    bool deleteVariable(cQelVariable* pVariable) override;

    // A new vector of the same kind with that many entries, all the number 0.
    virtual cQelVector* createInstance(unsigned int uiNumberOfElements,
                                       cQelElement* pDefiningElement = nullptr) const = 0;

    // Entry access: indexes count from 1; 0 and indexes past the end are refused.
    virtual bool isVariable(unsigned int uiPosition) const;
    virtual bool isUsedVariable(const cQelVariable* pVariable) const;
    virtual std::set<cQelVariable*> getUsedVariables();
    virtual bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew);
    virtual double getValue(unsigned int uiPosition) const;
    virtual bool setValue(unsigned int uiPosition, double dValue);
    virtual cQelVariable* getVariable(unsigned int uiPosition);
    virtual bool setVariable(unsigned int uiPosition, cQelVariable* pVariable);

    // A new type element that keys the vector's domain; the caller deletes it.
    virtual cTypeElement* getElementType() const = 0;
    // The vector domain valid at the defining element; it belongs to the root.
    virtual cDomainVectorBasis* getDomain() const;
    // The same among the value domains, used by the compressed form.
    virtual cDomainVectorBasis* getValueDomain() const;
    // The element domain of one entry; it belongs to the root.
    virtual cDomain* getDomain(unsigned int uiPosition) const;
    // New domains, owned by the caller.
    virtual cDomain* getStandardDomain() const;
    virtual cDomainSingle* getVariableDomain() const;
    // With bCheckDomains the vector is fitted to its domain.
    virtual void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true);

    // Bits of the compressed form, with the domains store would use.
    virtual unsigned long long getCompressedSize() const;
    virtual unsigned long long getCompressedSize(const cDomainVectorBasis& vectorDomain,
                                                 const cDomainSingle& variableDomain) const;
    virtual bool store(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const;
    virtual bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
                       const cDomainVectorBasis& vectorDomain,
                       const cDomainSingle& variableDomain) const;
    virtual bool storeXml(std::ostream& ostream) const;
    // The vector type text of the kind ("position", "subarea", ...).
    virtual std::string getVectorType() const = 0;

    virtual bool equal(const cQelVector& vector, bool bCheckExternalObjects = true) const;
    virtual bool operator==(const cQelVector& vector) const;
    // Copies the entries; the defining element stays.
    virtual cQelVector& operator=(const cQelVector& vector);
    virtual bool operator<(const cQelVector& vector) const;
    virtual bool equalInternal(const cQelVector& vector, tMapRoots& mapEqualRootObjects,
                               tMapElements& mapEqualDefinedVariables,
                               bool bCheckExternalObjects) const;

    unsigned int getNumberOfElements() const { return uiEntries; }
    cQelElement* getDefiningQelElement() const;
    bool operator!=(const cQelVector& vector) const;
    // Fewer entries first, then the first differing value decides.
    static bool lowerVector(const cQelVector& first, const cQelVector& second);
    // The domain of the set (or matrix) type with the largest domain number
    // at or below uiDomainNumber; null when the list has none. The set and
    // matrix elements look their domains up alike.
    static cDomain* findSetDomain(const cDomains& domains, unsigned int uiDomainNumber);
    static cDomain* findMatrixDomain(const cDomains& domains, unsigned int uiDomainNumber);

protected:
    // The vector domain that a domain list holds for the vector; the kinds
    // refine the look-up. The result points into the list's domains.
    virtual cDomainVectorBasis* findVectorDomain(const cDomains& domains) const;
    // The number of entries that fitting to the domain gives.
    virtual unsigned int getFittedNumberOfElements(const cDomainVectorBasis& domain) const;
    // Fitting as the base does it: round into the domain, then take c entries.
    void fitToDomain();
    // Unregisters from every variable and becomes uiNumberOfElements zeros.
    void clearEntries(unsigned int uiNumberOfElements);
    // Drops the entries past the count (unregistering their variables) or
    // appends zeros.
    void setNumberOfElements(unsigned int uiNumberOfElements);
    bool isValidPosition(unsigned int uiPosition) const;
    // Entry j copies the source's entry j: a variable stays one, anything
    // else becomes the source's value.
    void copyEntry(unsigned int uiPosition, const cQelVector& source);
    // Every entry copies the source's entry (the counts are equal).
    void copyEntries(const cQelVector& source);
    // A vector domain when the domain is one, else null.
    static cDomainVectorBasis* asVectorDomain(cDomain* pDomain);
    // Element domain uiPosition of the domain when both are vector domains.
    static cDomainVectorBasis* getVectorElementDomain(cDomain* pDomain, unsigned int uiPosition);
    // The type of the defining element, 0 without one.
    char getDefiningType() const;
    // The kind of entry uiPosition (a valid position).
    eVectorType getEntryType(unsigned int uiPosition) const;
    // Entry uiPosition becomes undefined; false for an invalid position.
    bool setUndefined(unsigned int uiPosition);

    cQelElement* pDefiningElement;

private:
    // An entry of a vector whose entries are listed on the heap.
    struct tEntry {
        double dValue;
        cQelVariable* pVariable;
        eVectorType type;
    };
    // Entries that are all numbers lie in the vector itself while they fit:
    // up to four whole numbers of 32 bits, or up to two other numbers. Most
    // vectors are a position or a colour, for which a heap block per vector
    // would cost more than the entries.
    static constexpr unsigned int uiInlineIntegers = 4;
    static constexpr unsigned int uiInlineNumbers = 2;
    // Whether the number can be kept as a whole number of 32 bits (not -0).
    static bool isInlineInteger(double dValue);
    // How many entries the vector itself can hold in its current form.
    unsigned int inlineCapacity() const {
        return bInlineIntegers ? uiInlineIntegers : uiInlineNumbers;
    }
    // Puts the number into inline entry uiIndex (an inline vector), turning
    // the whole numbers into numbers if needed; false when it does not fit.
    bool putInline(unsigned int uiIndex, double dValue);

    // The entries at an index from 0 (a valid index).
    double entryValue(unsigned int uiIndex) const;
    cQelVariable* entryVariable(unsigned int uiIndex) const;
    void putEntry(unsigned int uiIndex, eVectorType type, double dValue, cQelVariable* pVariable);
    // Moves inline entries to the heap list.
    void listEntries();
    // uiNumberOfElements zeros; no variable is unregistered.
    void resetEntries(unsigned int uiNumberOfElements);
    void dropLastEntry();

    // The domains the compressed form is written with: the value domain (or
    // the standard domain) and the variable domain, with what keeps them alive.
    struct tStoreDomains;
    void findStoreDomains(tStoreDomains& storeDomains) const;

    // Unregisters from the variable of entry i unless another entry holds it.
    void releaseVariableOf(unsigned int uiPosition);
    void unregisterAll();
    // The first listed variable whose integer value is the number, or null.
    static cQelVariable* findVariable(const std::list<cQelVariable*>& liDefinedVariables,
                                      long long lNumber);
    void restoreCompressed(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainVectorBasis* pVectorDomain,
                           const cDomainSingle* pDomainVariable, unsigned int uiNumberOfEntries);
    void restoreXmlEntries(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables);
    // Appends the number 0.
    void appendZero();
    // Appends a number, as the reader does entry by entry.
    void appendValue(double dValue);

    union {
        std::int32_t aiInlineIntegers[uiInlineIntegers];
        double adInlineValues[uiInlineNumbers];
        std::vector<tEntry>* pListedEntries;
    };
    // No memory would hold a longer vector.
    static constexpr unsigned int uiMaxEntries = (1u << 30) - 1;
    unsigned int uiEntries : 30;
    // The entries are in pListedEntries (else in the vector itself).
    unsigned int bListed : 1;
    // The inline entries are in aiInlineIntegers (else in adInlineValues).
    unsigned int bInlineIntegers : 1;
};

}  // namespace qel

#endif
