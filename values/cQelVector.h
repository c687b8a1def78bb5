// An ordered, 1-based list of entries, each a number, a variable or
// undefined. The kinds name the type element that keys the vector's domain
// in the domain lists valid at the defining element.
#ifndef QEL_VALUES_CQELVECTOR_H
#define QEL_VALUES_CQELVECTOR_H

#include <cstdint>
#include <cstring>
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
class cDomainIntegerBasis;
class cDomainSingle;
class cDomainVectorBasis;
class cDomains;
class cReadBits;
class cRoot;
class cTypeElement;
class cVectorFields;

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
    // The same with the domains and runs of fields worked out beforehand.
    cQelVector(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
               const cVectorFields& fields, unsigned int uiNumberOfEntries);
    // XML form; the kinds test the "type" attribute.
    cQelVector(const TiXmlElement* pXmlElement, int& outStatus,
               std::list<cQelVariable*>& liDefinedVariables);
    // Only listed entries hold variables or memory of their own.
    ~cQelVector() override {
        if (isListed()) dropListedEntries();
    }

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
    // Whether any entry holds a variable, without building the set.
    bool hasVariables() const;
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
    // The same as getCompressedSize and store with the fields' domains; a
    // vector of numbers only, all of whose entries lie in the fields' runs of
    // factor 1, is sized and written a run at a time. The store writes first
    // a leading field of uiLeadingBits bits (an element's code), with the
    // first run when they fit one word.
    unsigned long long getCompressedSize(const cVectorFields& fields) const;
    bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
               const cVectorFields& fields, unsigned int uiLeadingField = 0,
               unsigned char uiLeadingBits = 0) const;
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

    unsigned int getNumberOfElements() const {
        return isListed() ? static_cast<unsigned int>(listedEntries()->size()) : inlineCount();
    }
    // The values of entries 1 to uiCount (at most 3) as getValue reads
    // them, when the vector keeps its entries in its own word: then they
    // are small whole numbers (0 past the last entry). False, with nothing
    // written, for any other vector. Painting reads every point this way.
    bool getWholeValues(std::int32_t* aiValues, unsigned int uiCount) const {
        if (isListed() || uiCount > uiInlineEntries) return false;
        for (unsigned int uiIndex = 0; uiIndex < uiCount; ++uiIndex) {
            aiValues[uiIndex] = uiIndex < inlineCount() ? inlineEntry(uiIndex) : 0;
        }
        return true;
    }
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
    // The entries lie in one 64-bit word, uiStorage. Most vectors are a
    // position or a colour: up to three small whole numbers, which the word
    // holds itself (low bit 1, then a 2-bit count, a spare bit, and three
    // 20-bit signed entries). Any other vector's word is the address of its
    // heap list (low bit 0, as every heap block is aligned).
    static constexpr std::uint64_t uiInlineFlag = 1;
    static constexpr unsigned int uiCountShift = 1;
    static constexpr std::uint64_t uiCountMask = 3;
    static constexpr unsigned int uiFirstEntryBit = 4;
    static constexpr unsigned int uiInlineBits = 20;
    static constexpr unsigned int uiInlineEntries = 3;
    static constexpr std::uint64_t uiEntryMask = (std::uint64_t{1} << uiInlineBits) - 1;
    // An inline vector of no entries; inline entries past the count are kept 0.
    static constexpr std::uint64_t uiEmptyInline = uiInlineFlag;
    static_assert(uiFirstEntryBit + uiInlineBits * uiInlineEntries <= 64,
                  "the inline entries fill one word");

    bool isListed() const { return (uiStorage & uiInlineFlag) == 0; }
    std::vector<tEntry>* listedEntries() const {
        return reinterpret_cast<std::vector<tEntry>*>(static_cast<std::uintptr_t>(uiStorage));
    }
    unsigned int inlineCount() const {
        return static_cast<unsigned int>((uiStorage >> uiCountShift) & uiCountMask);
    }
    void setInlineCount(unsigned int uiCount) {
        uiStorage = (uiStorage & ~(uiCountMask << uiCountShift)) |
                    (static_cast<std::uint64_t>(uiCount) << uiCountShift);
    }
    // Inline entry uiIndex, sign-extended from its 20 bits.
    std::int32_t inlineEntry(unsigned int uiIndex) const {
        const unsigned int uiShift = 64 - uiFirstEntryBit - uiInlineBits * (uiIndex + 1);
        return static_cast<std::int32_t>(static_cast<std::int64_t>(uiStorage << uiShift) >>
                                         (64 - uiInlineBits));
    }
    void setInlineEntry(unsigned int uiIndex, std::int32_t iValue) {
        const unsigned int uiShift = uiFirstEntryBit + uiInlineBits * uiIndex;
        uiStorage = (uiStorage & ~(uiEntryMask << uiShift)) |
                    ((static_cast<std::uint64_t>(iValue) & uiEntryMask) << uiShift);
    }
    // Whether the number is a whole number of 20 bits that reads back with
    // the same bits (so not -0).
    static bool isInlineNumber(double dValue) {
        constexpr double dLowest = -static_cast<double>(1 << (uiInlineBits - 1));
        constexpr double dHighest = static_cast<double>((1 << (uiInlineBits - 1)) - 1);
        if (!(dValue >= dLowest && dValue <= dHighest)) return false;
        // Comparing the bits also refuses fractions and -0.
        const double dWhole = static_cast<std::int32_t>(dValue);
        std::uint64_t uiWhole = 0;
        std::uint64_t uiValue = 0;
        std::memcpy(&uiWhole, &dWhole, sizeof(double));
        std::memcpy(&uiValue, &dValue, sizeof(double));
        return uiWhole == uiValue;
    }
    // Puts the number into inline entry uiIndex (an inline vector); false
    // when it does not fit.
    bool putInline(unsigned int uiIndex, double dValue);

    // getValue of a vector whose entries are listed on the heap; apart, so
    // that reading an entry kept in the word stays a short call.
    double listedValue(unsigned int uiPosition) const;
    // The entries at an index from 0 (a valid index).
    double entryValue(unsigned int uiIndex) const;
    cQelVariable* entryVariable(unsigned int uiIndex) const;
    void putEntry(unsigned int uiIndex, eVectorType type, double dValue, cQelVariable* pVariable);
    // Moves inline entries to the heap list, with room for uiMoreRoom more.
    void listEntries(unsigned int uiMoreRoom = 0);
    // uiNumberOfElements zeros; no variable is unregistered.
    void resetEntries(unsigned int uiNumberOfElements);
    void dropLastEntry();

    // The domains the compressed form is written with: the value domain (or
    // the standard domain) and the variable domain, with what keeps them alive.
    struct tStoreDomains;
    void findStoreDomains(tStoreDomains& storeDomains) const;

    // Unregisters from the variable of entry i unless another entry holds it.
    void releaseVariableOf(unsigned int uiPosition);
    // Unregisters from every variable of a listed vector.
    void unregisterAll();
    // Unregisters and frees the entries of a listed vector.
    void dropListedEntries();
    // The first listed variable whose integer value is the number, or null.
    static cQelVariable* findVariable(const std::list<cQelVariable*>& liDefinedVariables,
                                      long long lNumber);
    void restoreCompressed(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cVectorFields& fields, unsigned int uiNumberOfEntries);
    // Takes the uiCount entries (the vector is empty) into the word at once
    // when they are small whole numbers of one run and none is a variable;
    // false, with nothing read, otherwise.
    bool restoreInline(cReadBits& iBitStream, const cVectorFields& fields, unsigned int uiCount);
    // Appends entry uiPosition (flag bit, then a variable number or a value);
    // false, with the status, when reading stops.
    bool restoreEntry(cReadBits& iBitStream, int& outStatus,
                      std::list<cQelVariable*>& liDefinedVariables, const cVectorFields& fields,
                      unsigned int uiPosition);
    // An entry flagged as a variable: its number, then the variable it names
    // appended (the number 0 with status 2 when none is defined). False, with
    // the status, when the number cannot be read.
    bool restoreVariableEntry(cReadBits& iBitStream, int& outStatus,
                              std::list<cQelVariable*>& liDefinedVariables,
                              const cDomainIntegerBasis& variableDomain);
    void restoreXmlEntries(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables);
    // Appends the number 0.
    void appendZero();
    // Appends a number, as the reader does entry by entry. The common case
    // is one more small whole number inline, where the bits past the count are 0.
    void appendValue(double dValue) {
        if (!isListed() && inlineCount() < uiInlineEntries && isInlineNumber(dValue)) {
            const unsigned int uiShift = uiFirstEntryBit + uiInlineBits * inlineCount();
            const auto uiBits = static_cast<std::uint64_t>(static_cast<std::int32_t>(dValue));
            uiStorage += ((uiBits & uiEntryMask) << uiShift) + (std::uint64_t{1} << uiCountShift);
            return;
        }
        appendOtherValue(dValue);
    }
    // Appends the natural number ulNumber (below 2^63) times dScale: a small
    // whole number inline without turning it into a double and back.
    void appendNaturalNumber(unsigned long long ulNumber, double dScale) {
        constexpr unsigned long long ulInlineLimit = 1ULL << (uiInlineBits - 1);
        if (dScale == 1.0 && ulNumber < ulInlineLimit && !isListed() &&
            inlineCount() < uiInlineEntries) {
            const unsigned int uiShift = uiFirstEntryBit + uiInlineBits * inlineCount();
            uiStorage += (ulNumber << uiShift) + (std::uint64_t{1} << uiCountShift);
            return;
        }
        appendValue(static_cast<double>(static_cast<long long>(ulNumber)) * dScale);
    }
    // Appends a number that the word cannot take as it is.
    void appendOtherValue(double dValue);

    // No memory would hold a longer vector.
    static constexpr unsigned int uiMaxEntries = (1u << 30) - 1;
    std::uint64_t uiStorage;
};

}  // namespace qel

#endif
