// The value vectors of a set or matrix element, held by value in list order,
// each with the element as its defining element; the vector operations of
// both kinds refuse vectors of another number of entries than the element
// expects.
#ifndef QEL_KINDS_CVALUEVECTORS_H
#define QEL_KINDS_CVALUEVECTORS_H

#include <list>
#include <ostream>

#include "kinds/getListElement.h"
#include "values/cQelVector.h"
#include "values/cReadBudget.h"
#include "values/qelLimits.h"

namespace qel {

class cDomainSingle;
class cDomainVectorBasis;
class cQelElement;
class cReadBits;
class cQelVariable;

template <class tVector>
class cValueVectors {
public:
    explicit cValueVectors(cQelElement* pOwner) : pOwner(pOwner) {}
    // Copies of the other's vectors for a new owner.
    cValueVectors(const cValueVectors& other, cQelElement* pNewOwner) : pOwner(pNewOwner) {
        for (const tVector& vector : other.liVectors) liVectors.emplace_back(vector, pOwner);
    }
    cValueVectors(const cValueVectors&) = delete;
    cValueVectors& operator=(const cValueVectors&) = delete;

    unsigned long long size() const { return liVectors.size(); }
    bool empty() const { return liVectors.empty(); }
    std::list<tVector>& getList() { return liVectors; }
    const std::list<tVector>& getList() const { return liVectors; }

    // A copy appended without fitting.
    void append(const tVector& vector) { liVectors.emplace_back(vector, pOwner); }

    tVector* get(unsigned long long ulPosition) {
        const auto itVector = getListElementAt(liVectors, ulPosition);
        return (itVector != liVectors.end()) ? &*itVector : nullptr;
    }
    std::list<tVector> getCopies() const { return copiesOf(liVectors); }

    bool set(const tVector& vector, unsigned long long ulPosition, unsigned int uiEntries) {
        if (vector.getNumberOfElements() != uiEntries) return false;
        const auto itVector = getListElementAt(liVectors, ulPosition);
        if (itVector == liVectors.end()) return false;
        *itVector = vector;
        itVector->setDefiningQelElement(pOwner, false);
        return true;
    }
    bool add(const tVector& vector, unsigned long long ulPosition, unsigned int uiEntries) {
        if (vector.getNumberOfElements() != uiEntries) return false;
        liVectors.emplace(getListElementAt(liVectors, ulPosition), vector, pOwner);
        return true;
    }
    bool remove(unsigned long long ulPosition) {
        const auto itVector = getListElementAt(liVectors, ulPosition);
        if (itVector == liVectors.end()) return false;
        liVectors.erase(itVector);
        return true;
    }
    bool setAll(const std::list<tVector>& liNew, unsigned int uiEntries) {
        for (const tVector& vector : liNew) {
            if (vector.getNumberOfElements() != uiEntries) return false;
        }
        // Copied first: the given list may hold the own vectors.
        std::list<tVector> liCopies = copiesOf(liNew);
        liVectors.swap(liCopies);
        return true;
    }

    // As many vectors, pairwise equal in order.
    bool equalInternal(const cValueVectors& other, cQelVector::tMapRoots& mapEqualRootObjects,
                       cQelVector::tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const {
        if (other.liVectors.size() != liVectors.size()) return false;
        auto itOther = other.liVectors.begin();
        for (const tVector& vector : liVectors) {
            if (!vector.equalInternal(*itOther, mapEqualRootObjects, mapEqualDefinedVariables,
                                      bCheckExternalObjects)) {
                return false;
            }
            ++itOther;
        }
        return true;
    }

    // The compressed form has room for exactly uiEntries entries per vector:
    // each is stored with that many, padded with 0 or cut.
    unsigned long long getCompressedSize(const cDomainVectorBasis& vectorDomain,
                                         const cDomainSingle& variableDomain,
                                         unsigned int uiEntries) const {
        unsigned long long ulBits = 0;
        for (const tVector& vector : liVectors) {
            ulBits += storedForm(vector, uiEntries).getCompressedSize(vectorDomain, variableDomain);
        }
        return ulBits;
    }
    bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
               const cDomainVectorBasis& vectorDomain, const cDomainSingle& variableDomain,
               unsigned int uiEntries) const {
        for (const tVector& vector : liVectors) {
            if (!storedForm(vector, uiEntries)
                     .store(stream, cRestBits, uiRestBitPosition, vectorDomain, variableDomain)) {
                return false;
            }
        }
        return true;
    }
    // Reads that many vectors of uiEntries entries each; vectors without
    // entries read no bits, so only a bounded number of them is made, each
    // spending the budget of the read.
    void restore(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 const cDomainVectorBasis* pVectorDomain, const cDomainSingle* pVariableDomain,
                 unsigned int uiEntries, unsigned long long ulCount) {
        if (uiEntries == 0) {
            constexpr unsigned long long ulVectorBytes = sizeof(tVector) + 2 * sizeof(void*);
            if (ulCount > limits::ulMaxUnreadDefinitions ||
                !cReadBudget::spend(ulCount, ulVectorBytes)) {
                outStatus = -2;
                return;
            }
            for (unsigned long long ulRead = 0; ulRead < ulCount; ++ulRead) {
                liVectors.emplace_back(0u, pOwner);
            }
            return;
        }
        // Every entry takes a bit at least: the stream backs the count.
        for (unsigned long long ulRead = 0; ulRead < ulCount; ++ulRead) {
            liVectors.emplace_back(iBitStream, outStatus, liDefinedVariables, pVectorDomain,
                                   pVariableDomain, uiEntries);
            if (outStatus < 0) {
                liVectors.pop_back();
                return;
            }
            liVectors.back().setDefiningQelElement(pOwner, false);
        }
    }

private:
    static tVector storedForm(const tVector& vector, unsigned int uiEntries) {
        if (vector.getNumberOfElements() == uiEntries) return tVector(vector);
        tVector stored(uiEntries, vector.getDefiningQelElement());
        tVector& source = const_cast<tVector&>(vector);
        for (unsigned int uiPosition = 1;
             uiPosition <= uiEntries && uiPosition <= vector.getNumberOfElements(); ++uiPosition) {
            if (source.isVariable(uiPosition)) {
                stored.setVariable(uiPosition, source.getVariable(uiPosition));
            } else {
                stored.setValue(uiPosition, source.getValue(uiPosition));
            }
        }
        return stored;
    }

    std::list<tVector> copiesOf(const std::list<tVector>& liSource) const {
        std::list<tVector> liCopies;
        for (const tVector& vector : liSource) liCopies.emplace_back(vector, pOwner);
        return liCopies;
    }

    cQelElement* pOwner;
    std::list<tVector> liVectors;
};

}  // namespace qel

#endif
