// The base of the set and matrix elements: limbs that define their own
// variables, hold value vectors of one kind, select their domain by a domain
// number, and evaluate their subobject once at every point of a walk with
// the variables set for that point. Evaluation, cost, the variable
// questions, comparison, copying and both stored forms are answered here;
// the kinds give their walk and what they hold before the value vectors
// (the matrix its area vectors). tSelf is the kind itself, tVector the kind
// of its value vectors.
#ifndef QEL_KINDS_CVARIABLEDEFININGLIMB_H
#define QEL_KINDS_CVARIABLEDEFININGLIMB_H

#include <functional>
#include <list>
#include <vector>

#include "elements/cQelLimb.h"
#include "kinds/cNumberedDomain.h"
#include "kinds/cValueVectors.h"

class TiXmlElement;

namespace qel {

template <class tSelf, class tVector>
class cVariableDefiningLimb : public cQelLimb {
public:
    // Every user of a variable is told, the own vectors too.
    ~cVariableDefiningLimb() override;

    // Without a subobject the answer is false; a point the subobject
    // answers false for ends the walk with false.
    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    // Hands itself when its type is asked for, else as the form above.
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;
    unsigned int enumerateVariablesForStoring(unsigned int uiLastVariableNumber = 0) override;
    bool isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction = ED_THIS,
                                   const cQelElement* pCallingElement = nullptr) const override;
    std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCallingElement = nullptr) override;

    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override;
    // In the copied subobject variable i becomes variable i of the copy.
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;

    // False, with what was written, when a vector's writer fails or the
    // text would not read back as this element (the reader would make up
    // parts); without a subobject what there is is written.
    bool storeXml(std::ostream& ostream) const override;
    // False when a count does not fit its domain or a vector refers to an
    // own variable (the reader makes them after the vectors).
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
    bool equalValuesSetInternal(const cQelVariable* pVariableOwn, const cQelElement& element,
                                const cQelVariable* pVariableElement,
                                tMapRoots& mapEqualRootObjects,
                                tMapElements& mapEqualDefinedVariables,
                                bool bCheckExternalObjects) const override;

    // Positions count from 1; null for 0 or past the end.
    cQelVariable* getDefinedVariable(unsigned long long ulPosition);
    // 0 stands for the default domain of the kind.
    unsigned int getDomainNr() const;
    // Keeps the low 32 bits.
    void setDomainNr(unsigned long long ulDomainNumber);
    unsigned long long getNumberOfVectors() const;
    // The element keeps the vector.
    tVector* getVector(unsigned long long ulPosition);
    std::list<tVector> getVectors() const;
    // The vectors themselves, kept by the element, for walks that visit each once.
    const std::list<tVector>& getVectorList() const;
    // The vector operations refuse vectors of another number of entries than
    // a value vector has and positions that do not exist; addVector appends
    // for position 0 or past the end.
    bool setVector(const tVector& vector, unsigned long long ulPosition);
    bool addVector(const tVector& vector, unsigned long long ulPosition = 0);
    bool deleteVector(unsigned long long ulPosition);
    bool setVectors(const std::list<tVector>& liVectors);

protected:
    // What the counts of the compressed form define: the number of own
    // variables and the number of entries of each value vector.
    struct tDefinitions {
        unsigned long long ulVariables = 0;
        unsigned long long ulEntries = 0;
    };
    using tVectorVisit = std::function<bool(cQelVector&)>;

    cVariableDefiningLimb(cQelElement* pUnderObject, cQelElement* pSuperiorElement);
    // The vectors and the domain number, and as many new variables; a vector
    // that refers to a variable of the source refers to the copy's.
    cVariableDefiningLimb(const cVariableDefiningLimb& other);

    // What sets the kinds apart.
    virtual cNumberedDomain::eKind getDomainKind() const = 0;
    // The number of entries of a value vector.
    virtual unsigned int getNumberOfVectorEntries() const = 0;
    // Sets the variables for each point in turn and asks visitPoint, which
    // answers false to end the walk with false; true when the walk is done.
    virtual bool walkPoints(const std::function<bool()>& visitPoint) const = 0;
    // The cost of the element itself and of each point of its walk.
    virtual unsigned long long getOwnTimeNeed() const;
    virtual unsigned long long getPointTimeNeed() const;
    // Whether the XML text reads back as this element.
    virtual bool isCompleteForXml() const = 0;

    // What a kind holds before its value vectors; the set holds nothing there.
    // Every such vector, until visit answers false.
    virtual bool forEachLeadingVector(const tVectorVisit& visit) const;
    virtual bool equalLeadingParts(const tSelf& other, tMapRoots& mapEqualRootObjects,
                                   tMapElements& mapEqualDefinedVariables,
                                   bool bCheckExternalObjects) const;
    virtual void storeXmlAttributes(std::ostream& ostream) const;
    virtual bool storeXmlLeadingParts(std::ostream& ostream) const;
    // A child element of the XML form other than the variables, the values
    // and the subobject; false when the kind takes no such child.
    virtual bool restoreXmlLeadingPart(const TiXmlElement* pXmlChild, int& outStatus,
                                       std::list<cQelVariable*>& liDefinedVariables);
    // The checks and defaults after the children, ulAbove the number of
    // variables defined above.
    virtual void completeXml(const TiXmlElement* pXmlElement, unsigned long long ulAbove,
                             int& outStatus) = 0;

    // The counts of the compressed form written with domain element 1.
    virtual std::vector<unsigned long long> getStoredCounts() const = 0;
    virtual tDefinitions restoreCounts(cReadBits& iBitStream, int& outStatus,
                                       const cNumberedDomain& domain) = 0;
    virtual unsigned long long getCompressedSizeOfLeadingParts(const cNumberedDomain& domain) const;
    // Whether the domain can hold the leading parts.
    virtual bool canStoreLeadingParts(const cNumberedDomain& domain) const;
    virtual bool storeBitLeadingParts(std::ostream& stream, char& cRestBits,
                                      unsigned char& uiRestBitPosition,
                                      const cNumberedDomain& domain) const;
    virtual void restoreBitLeadingParts(cReadBits& iBitStream, int& outStatus,
                                        std::list<cQelVariable*>& liDefinedVariables,
                                        const cNumberedDomain& domain,
                                        const tDefinitions& definitions);

    // The readers, called by the kinds' reading constructors: what they put
    // into the readers' list of variables (the own variables, known below
    // the element only) is gone again when they return.
    void restoreXml(const TiXmlElement* pXmlElement, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables);
    void restoreBit(cReadBits& iBitStream, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                    cRoot* pNextRoot);
    // Appends that many new variables, numbered after ulAbove and every
    // number in use and not listed, as the XML reader completes a kind;
    // status -2 when the read cannot afford them.
    void appendUnlisted(unsigned long long ulCount, unsigned long long ulAbove, int& outStatus);
    // Enters a newly built element into the superior, or recounts without one.
    void enterOrUpdate(cQelElement* pSuperior);
    // Every leading vector, then every value vector, until visit answers false.
    bool forEachOwnVector(const tVectorVisit& visit) const;

    unsigned int uiDomainNr = 0;
    std::vector<cQelVariable*> vecDefinedVariables;
    cValueVectors<tVector> valueVectors;

private:
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    void restoreXmlValues(const TiXmlElement* pXmlElement, int& outStatus,
                          std::list<cQelVariable*>& liDefinedVariables);
    void restoreBitParts(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                         cRoot* pNextRoot);
};

}  // namespace qel

#endif
