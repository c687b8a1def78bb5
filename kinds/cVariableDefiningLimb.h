// The common part of the set and matrix elements: limbs that define their
// own variables and hold value vectors of one kind, selected domains by a
// domain number, and answer the variable questions, the comparison and the
// copying alike. tSelf is the kind itself, tVector the kind of its vectors.
#ifndef QEL_KINDS_CVARIABLEDEFININGLIMB_H
#define QEL_KINDS_CVARIABLEDEFININGLIMB_H

#include <list>
#include <vector>

#include "elements/cQelLimb.h"
#include "kinds/cNumberedDomain.h"
#include "kinds/cValueVectors.h"
#include "kinds/nVariableDefiners.h"

namespace qel {

template <class tSelf, class tVector>
class cVariableDefiningLimb : public cQelLimb {
public:
    // Every user of a variable is told, the own vectors too.
    ~cVariableDefiningLimb() override { nVariableDefiners::deleteAll(vecDefinedVariables); }

    unsigned int enumerateVariablesForStoring(unsigned int uiLastVariableNumber = 0) override {
        return cQelLimb::enumerateVariablesForStoring(
            nVariableDefiners::enumerate(vecDefinedVariables, uiLastVariableNumber));
    }
    bool isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction = ED_THIS,
                                   const cQelElement* pCallingElement = nullptr) const override {
        if (coversThis(direction) && nVariableDefiners::contains(vecDefinedVariables, pVariable)) {
            return true;
        }
        return cQelLimb::isDefinedVariableInternal(pVariable, direction, pCallingElement);
    }
    std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCallingElement = nullptr) override {
        return nVariableDefiners::collect(direction, *this, pCallingElement, vecDefinedVariables);
    }

    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override {
        if (uiElementPoint == 0) return new tSelf(static_cast<const tSelf&>(*this));
        return copyFoundElement(cType, uiElementPoint, bAbsolute);
    }
    // In the copied subobject variable i becomes variable i of the copy.
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override {
        tSelf* pCopy = new tSelf(static_cast<const tSelf&>(*this));
        if (copyWithSubobject(pCopy, uiObjectPoint) == nullptr) return nullptr;
        if (pCopy->pUnderObject != nullptr) {
            nVariableDefiners::replaceAll(vecDefinedVariables, pCopy->vecDefinedVariables,
                                          pCopy->pUnderObject);
        }
        return pCopy;
    }

    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override {
        if (!this->equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                        bCheckExternalObjects)) {
            return false;
        }
        // Entered first, so that the variables used below match through the map.
        mapEqualDefinedVariables[this] = &ofQelElement;
        return cQelLimb::equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                       bCheckExternalObjects);
    }
    bool equalValuesSetInternal(const cQelVariable* pVariableOwn, const cQelElement& element,
                                const cQelVariable* pVariableElement,
                                tMapRoots& mapEqualRootObjects,
                                tMapElements& mapEqualDefinedVariables,
                                bool bCheckExternalObjects) const override {
        if (element.getType() != getType()) return false;
        const cVariableDefiningLimb* pOther = dynamic_cast<const cVariableDefiningLimb*>(&element);
        if (pOther == nullptr ||
            !nVariableDefiners::atSamePosition(vecDefinedVariables, pVariableOwn,
                                               pOther->vecDefinedVariables, pVariableElement)) {
            return false;
        }
        const auto itPair = mapEqualDefinedVariables.find(this);
        if (itPair != mapEqualDefinedVariables.end() && itPair->second == &element) return true;
        // Paired while the elements are compared: an own vector may hold an
        // own variable, which would ask again without end.
        mapEqualDefinedVariables[this] = &element;
        if (this->equalElementInternal(element, mapEqualRootObjects, mapEqualDefinedVariables,
                                       bCheckExternalObjects)) {
            return true;
        }
        mapEqualDefinedVariables.erase(this);
        return false;
    }

    // Positions count from 1; null for 0 or past the end.
    cQelVariable* getDefinedVariable(unsigned long long ulPosition) {
        return nVariableDefiners::get(vecDefinedVariables, ulPosition);
    }
    // 0 stands for the default domain of the kind.
    unsigned int getDomainNr() const { return uiDomainNr; }
    // Keeps the low 32 bits.
    void setDomainNr(unsigned long long ulDomainNumber) {
        uiDomainNr = static_cast<unsigned int>(ulDomainNumber & 0xFFFFFFFFULL);
    }
    unsigned long long getNumberOfVectors() const { return valueVectors.size(); }
    // The element keeps the vector.
    tVector* getVector(unsigned long long ulPosition) { return valueVectors.get(ulPosition); }
    std::list<tVector> getVectors() const { return valueVectors.getCopies(); }
    // The vectors themselves, kept by the element, for walks that visit each once.
    const std::list<tVector>& getVectorList() const { return valueVectors.getList(); }
    // The vector operations refuse vectors of another number of entries than
    // a value vector has and positions that do not exist; addVector appends
    // for position 0 or past the end.
    bool setVector(const tVector& vector, unsigned long long ulPosition) {
        return valueVectors.set(vector, ulPosition, getNumberOfVectorEntries());
    }
    bool addVector(const tVector& vector, unsigned long long ulPosition = 0) {
        return valueVectors.add(vector, ulPosition, getNumberOfVectorEntries());
    }
    bool deleteVector(unsigned long long ulPosition) { return valueVectors.remove(ulPosition); }
    bool setVectors(const std::list<tVector>& liVectors) {
        return valueVectors.setAll(liVectors, getNumberOfVectorEntries());
    }

protected:
    cVariableDefiningLimb(cQelElement* pUnderObject, cQelElement* pSuperiorElement)
        : cQelLimb(pUnderObject, pSuperiorElement), valueVectors(this) {}
    // The vectors and the domain number, and as many new variables; a vector
    // that refers to a variable of the source refers to the copy's.
    cVariableDefiningLimb(const cVariableDefiningLimb& other)
        : cQelLimb(other), uiDomainNr(other.uiDomainNr), valueVectors(other.valueVectors, this) {
        nVariableDefiners::appendNew(vecDefinedVariables, other.vecDefinedVariables.size(), this);
        for (tVector& vector : valueVectors.getList()) {
            nVariableDefiners::replaceAll(other.vecDefinedVariables, vecDefinedVariables, vector);
        }
    }

    // The number of entries of a value vector.
    virtual unsigned int getNumberOfVectorEntries() const = 0;
    // Enters a newly built element into the superior, or recounts without one.
    void enterOrUpdate(cQelElement* pSuperior) {
        if (pSuperior != nullptr) {
            enterIntoSuperior(pSuperior);
        } else {
            updateAllValues();
        }
    }
    // The end of the compressed readers: the value vectors (while the status
    // is not negative), then the own variables, numbered after those above,
    // then the subobject, which knows them.
    void restoreBitEnd(cReadBits& iBitStream, int& outStatus,
                       std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                       cRoot* pNextRoot, const cNumberedDomain& domain,
                       unsigned int uiValueDomainPosition, unsigned int uiEntries,
                       unsigned long long ulVectors, unsigned long long ulVariables) {
        if (outStatus >= 0) {
            valueVectors.restore(iBitStream, outStatus, liDefinedVariables,
                                 domain.getVectorElement(uiValueDomainPosition),
                                 domain.getVariableDomain(), uiEntries, ulVectors);
        }
        nVariableDefiners::appendNumbered(vecDefinedVariables, ulVariables, this,
                                          liDefinedVariables);
        if (outStatus < 0) return;
        cQelElement* pSubobject = cQelElement::restoreInternal(
            iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
        if (pSubobject != nullptr) takeRead(pSubobject);
    }
    // Takes a subobject just read (it has no superior yet).
    void takeRead(cQelElement* pSubobject) {
        setSuperiorLink(pSubobject, this);
        pUnderObject = pSubobject;
    }

    unsigned int uiDomainNr = 0;
    std::vector<cQelVariable*> vecDefinedVariables;
    cValueVectors<tVector> valueVectors;
};

}  // namespace qel

#endif
