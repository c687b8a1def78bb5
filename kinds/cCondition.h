// A node of a boolean expression tree: the base of every condition kind,
// with the readers of both stored forms.
#ifndef QEL_KINDS_CCONDITION_H
#define QEL_KINDS_CCONDITION_H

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

class cCondition {
public:
    using tMapRoots = std::map<const cRoot*, const cRoot*>;
    using tMapElements = std::map<const cQelElement*, const cQelElement*>;

    explicit cCondition(cCondition* pSuperiorCondition = nullptr,
                        cQelElement* pDefiningElement = nullptr);
    // The copy's superior is the given one (never the other's); its defining
    // element is the given one, or the other's when none is given.
    cCondition(const cCondition& condition, cCondition* pSuperiorCondition,
               cQelElement* pDefiningElement);
    cCondition& operator=(const cCondition&) = delete;
    // Deleting a condition deletes its whole subtree.
    virtual ~cCondition();

    // Whether the subtree is complete.
    virtual bool isValid() const = 0;
    virtual bool isUsedVariable(const cQelVariable* pVariable) const = 0;
    virtual std::set<cQelVariable*> getUsedVariables();
    virtual bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) = 0;
    virtual bool getValue() const = 0;
    // The numbers of direct sub-conditions and of direct under-functions.
    virtual unsigned int getNumberOfConditions() const = 0;
    virtual unsigned int getNumberOfUnderFunctions() const = 0;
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
    virtual std::string getConditionName() const = 0;

    virtual bool equal(const cCondition& condition, bool bCheckExternalObjects = true) const;
    virtual bool operator==(const cCondition& condition) const;
    bool operator!=(const cCondition& condition) const;
    // A deep copy, owned by the caller.
    virtual cCondition* clone(cCondition* pSuperiorCondition = nullptr,
                              cQelElement* pDefiningElement = nullptr) const = 0;
    virtual bool equalInternal(const cCondition& condition, tMapRoots& mapEqualRootObjects,
                               tMapElements& mapEqualElements,
                               bool bCheckExternalObjects) const = 0;

    // Adds the variables used in the subtree to the set.
    virtual void addUsedVariables(std::set<cQelVariable*>& setVariables) const = 0;
    // Hands every owned child over to the nodes to delete; the condition
    // owns nothing afterwards.
    virtual void releaseChildren(cExpressionNodes& nodes);

    cQelElement* getDefiningQelElement() const;
    cCondition* getSuperiorCondition() const;
    // Sets the back link only; the superior does not take the node over.
    void setSuperiorCondition(cCondition* pSuperiorCondition);

    // Readers of a whole tree, owned by the caller; every nested reader
    // writes into the same status. The tree is returned also with a negative
    // status. Trees deeper than limits::uiMaxExpressionNesting are refused
    // with -2.
    static cCondition* restoreXml(const TiXmlElement* pXmlElement, int& outStatus,
                                  std::list<cQelVariable*>& liDefinedVariables,
                                  cCondition* pSuperiorCondition = nullptr,
                                  cQelElement* pDefiningElement = nullptr);
    // The domains are those of the under-functions of comparisons.
    static cCondition* restore(cReadBits& iBitStream, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables,
                               const cDomainSingle* pValueDomain,
                               const cDomainSingle* pVariableDomain,
                               cCondition* pSuperiorCondition = nullptr,
                               cQelElement* pDefiningElement = nullptr);

protected:
    // Takes a child over: this condition becomes its superior, and a child
    // of another defining element gets this one's (domains checked). A
    // child that has it already is not walked again, so that building a
    // tree from its leaves up stays linear.
    void adoptSubCondition(cCondition* pSubCondition);
    // Puts the new sub-condition (taken over; not null) into the slot; the
    // old one is deleted with bDeleteOld and else unlinked and left.
    void replaceSubCondition(cCondition*& pSlot, cCondition* pSubCondition, bool bDeleteOld);

    cCondition* pSuperiorCondition;
    cQelElement* pDefiningElement;
};

}  // namespace qel

#endif
