// A node of a numeric expression tree, evaluated to a double: the base of
// every under-function kind, with the readers of both stored forms.
#ifndef QEL_KINDS_CUNDERFUNCTION_H
#define QEL_KINDS_CUNDERFUNCTION_H

#include <cstddef>
#include <list>
#include <map>
#include <ostream>
#include <set>
#include <string>

class TiXmlElement;

namespace qel {

class cDomainSingle;
class cExpressionNodes;
class cQelElement;
class cQelVariable;
class cReadBits;
class cRoot;
class cTypeUnderFunction;

class cUnderFunction {
public:
    using tMapRoots = std::map<const cRoot*, const cRoot*>;
    using tMapElements = std::map<const cQelElement*, const cQelElement*>;

    // Nodes of the two sizes that border functions hold by the hundred
    // thousand (a value; a variable or an operation on two) take pooled
    // blocks; other sizes go to the global allocator.
    static void* operator new(std::size_t uiBytes);
    static void operator delete(void* pBlock, std::size_t uiBytes) noexcept;

    explicit cUnderFunction(cUnderFunction* pSuperiorUnderFunction = nullptr,
                            cQelElement* pDefiningElement = nullptr);
    // The copy's superior is the given one (never the other's); its defining
    // element is the given one, or the other's when none is given.
    cUnderFunction(const cUnderFunction& underFunction, cUnderFunction* pSuperiorUnderFunction,
                   cQelElement* pDefiningElement);
    cUnderFunction& operator=(const cUnderFunction&) = delete;
    // Deleting a node deletes its whole subtree.
    virtual ~cUnderFunction();

    // Whether the subtree is complete: every operand present and valid.
    virtual bool isValid() const = 0;
    virtual bool isUsedVariable(const cQelVariable* pVariable) const = 0;
    virtual std::set<cQelVariable*> getUsedVariables();
    virtual bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) = 0;
    virtual double getValue() const = 0;
    // The number of direct operands.
    virtual unsigned int getNumberOfUnderFunctions() const = 0;

    // A new type element, owned by the caller.
    virtual cTypeUnderFunction* getElementType() const;
    // The domain of under-function values among the defining element's valid
    // (value) domains; it belongs to the root. Null without one.
    virtual cDomainSingle* getDomain() const;
    virtual cDomainSingle* getValueDomain() const;
    // New domains, owned by the caller: the standard domain of the
    // under-function type and the domain of variable numbers.
    virtual cDomainSingle* getStandardDomain() const;
    virtual cDomainSingle* getVariableDomain() const;
    // Gives the whole subtree the new defining element.
    virtual void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true);

    // One unit per node, never more than ulMaxTime (0: no maximum).
    virtual unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const = 0;
    // Bits that store writes.
    virtual unsigned long long getCompressedSize() const = 0;
    // Both writers answer false for a tree that cannot be written whole.
    virtual bool storeXml(std::ostream& ostream) const = 0;
    virtual bool store(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const = 0;
    // The kind number.
    virtual unsigned int getType() const = 0;
    // The XML element name of the kind.
    virtual std::string getUnderFunctionName() const = 0;

    virtual bool equal(const cUnderFunction& underFunction,
                       bool bCheckExternalObjects = true) const;
    virtual bool operator==(const cUnderFunction& underFunction) const;
    bool operator!=(const cUnderFunction& underFunction) const;
    // A deep copy, owned by the caller.
    virtual cUnderFunction* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                                  cQelElement* pDefiningElement = nullptr) const = 0;
    virtual bool equalInternal(const cUnderFunction& underFunction, tMapRoots& mapEqualRootObjects,
                               tMapElements& mapEqualElements,
                               bool bCheckExternalObjects) const = 0;

    // Adds the variables used in the subtree to the set.
    virtual void addUsedVariables(std::set<cQelVariable*>& setVariables) const = 0;
    // Hands every owned child over to the nodes to delete; the node owns
    // nothing afterwards.
    virtual void releaseChildren(cExpressionNodes& nodes);

    cQelElement* getDefiningQelElement() const;
    cUnderFunction* getSuperiorUnderFunction() const;
    // Sets the back link only; the superior does not take the node over.
    void setSuperiorUnderFunction(cUnderFunction* pSuperiorUnderFunction);

    // Readers of a whole tree, owned by the caller; the kind's status is
    // merged into the caller's (mergeStatus). The tree is returned also with
    // a negative status. Trees deeper than limits::uiMaxExpressionNesting are
    // refused with -2.
    static cUnderFunction* restoreXml(const TiXmlElement* pXmlElement, int& outStatus,
                                      std::list<cQelVariable*>& liDefinedVariables,
                                      cUnderFunction* pSuperiorUnderFunction = nullptr,
                                      cQelElement* pDefiningElement = nullptr);
    // The value domain holds the constants, the variable domain the variable
    // numbers.
    static cUnderFunction* restore(cReadBits& iBitStream, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables,
                                   const cDomainSingle* pValueDomain,
                                   const cDomainSingle* pVariableDomain,
                                   cUnderFunction* pSuperiorUnderFunction = nullptr,
                                   cQelElement* pDefiningElement = nullptr);

protected:
    // The value of a missing operand: the null value of the domain, else 0.
    double getMissingOperandValue() const;
    // The status of a kind's XML reader after its children: -1 without
    // element, -2 for an element of another name.
    void checkXmlName(const TiXmlElement* pXmlElement, int& outStatus) const;

    cUnderFunction* pSuperiorUnderFunction;
    cQelElement* pDefiningElement;
};

}  // namespace qel

#endif
