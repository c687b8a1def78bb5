// The domains that the compressed entries of vectors are read with, and
// what the reader of many vectors of them works out once: when every entry
// of the vector domain is a natural number of a fixed width, the entries
// form runs that lie, flag bits included, within one 64-bit word, and a run
// whose entries are all numbers is taken at once instead of field by field.
#ifndef QEL_VALUES_CVECTORFIELDS_H
#define QEL_VALUES_CVECTORFIELDS_H

#include <cstdint>
#include <vector>

#include "values/cReadBits.h"

namespace qel {

class cDomain;
class cDomainIntegerBasis;
class cDomainSingle;
class cDomainVectorBasis;

class cVectorFields {
public:
    // Without runs: every entry is read on its own. The domains (either may
    // be null) must outlive this object.
    cVectorFields(const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pVariableDomain);

    const cDomainVectorBasis* getVectorDomain() const { return pVectorDomain; }
    const cDomainSingle* getVariableDomain() const { return pVariableDomain; }
    // The variable domain when it can code variable numbers (an integer
    // domain), else null.
    const cDomainIntegerBasis* getVariableNumberDomain() const { return pVariableNumbers; }
    // Whether a vector can be read at all: a vector domain and a domain of
    // variable numbers.
    bool isUsable() const { return pVectorDomain != nullptr && pVariableNumbers != nullptr; }

    // Works out the runs of the vector domain's entries (once), when they
    // are all plain natural numbers and not too many.
    void planRuns();
    // The entries the runs cover: all of the vector domain's, or 0 without runs.
    unsigned int getEntriesInRuns() const { return uiEntriesInRuns; }
    std::size_t getNumberOfRuns() const { return vecRuns.size(); }
    // The widest field of the runs when every factor is 1, so that each
    // value is its field; 64 otherwise.
    unsigned int getWidestWholeField() const { return uiWidestWholeField; }
    unsigned int getEntriesOfRun(std::size_t uiRun) const { return vecRuns[uiRun].uiEntries; }
    // The bits of run uiRun, its flags included.
    unsigned int getBitsOfRun(std::size_t uiRun) const { return vecRuns[uiRun].uiBits; }
    // The largest maximum of the runs' domains (0 without runs).
    unsigned long long getLargestMaximum() const { return ulLargestMaximum; }

    // For a writer: the word of run uiRun, each entry's field after its flag
    // bit 0, the field as fieldOf(uiEntry, ulMax, ulMask) gives it for the
    // entry (counted from 0 over the vector), its domain's maximum and mask.
    template <class tFieldOf>
    std::uint64_t makeRun(std::size_t uiRun, tFieldOf fieldOf) const {
        const tRun& run = vecRuns[uiRun];
        std::uint64_t ulWord = 0;
        for (unsigned int uiField = run.uiFirstField; uiField < run.uiFirstField + run.uiEntries;
             ++uiField) {
            const tField& field = vecFields[uiField];
            ulWord |= static_cast<std::uint64_t>(fieldOf(uiField, field.ulMax, field.ulMask))
                      << field.uiShift;
        }
        return ulWord;
    }

    // Takes run uiRun when the stream holds it and none of its entries is
    // flagged as a variable, giving each entry's value to append in order,
    // as the field kept at its domain's maximum and the domain's factor;
    // otherwise reads nothing and answers false.
    template <class tAppend>
    bool readRun(cReadBits& iBitStream, std::size_t uiRun, tAppend append) const {
        const tRun& run = vecRuns[uiRun];
        unsigned long long ulWord = 0;
        if (!iBitStream.peekBits(ulWord, run.uiBits) || (ulWord & run.ulFlags) != 0) return false;
        iBitStream.skipBits(run.uiBits);
        for (unsigned int uiField = run.uiFirstField; uiField < run.uiFirstField + run.uiEntries;
             ++uiField) {
            const tField& field = vecFields[uiField];
            unsigned long long ulValue = (ulWord >> field.uiShift) & field.ulMask;
            if (ulValue > field.ulMax) ulValue = field.ulMax;
            append(ulValue, field.dScale);
        }
        return true;
    }

private:
    // One entry's value: its bits in the run's word, the largest value its
    // domain keeps (larger ones become it) and the domain's factor.
    struct tField {
        unsigned int uiShift;
        unsigned long long ulMask;
        unsigned long long ulMax;
        double dScale;
    };
    // Entries from uiFirstField on, uiBits bits with their flags, which
    // ulFlags selects.
    struct tRun {
        unsigned int uiFirstField;
        unsigned int uiEntries;
        unsigned int uiBits;
        std::uint64_t ulFlags;
    };
    // Adds the field of the next entry, whose element domain is pDomain;
    // false when its values are no plain natural numbers that fit a run.
    bool addField(const cDomain* pDomain, tRun& run);

    const cDomainVectorBasis* pVectorDomain;
    const cDomainSingle* pVariableDomain;
    const cDomainIntegerBasis* pVariableNumbers;
    std::vector<tField> vecFields;
    std::vector<tRun> vecRuns;
    unsigned int uiEntriesInRuns;
    unsigned int uiWidestWholeField;
    unsigned long long ulLargestMaximum;
};

}  // namespace qel

#endif
