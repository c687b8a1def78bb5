// The base of every element of an object's tree: the link to the superior
// element and the common interface of identity, navigation, numbering,
// evaluation, storing, variables, counting, editing, copying and comparison.
#ifndef QEL_ELEMENTS_CQELELEMENT_H
#define QEL_ELEMENTS_CQELELEMENT_H

#include <istream>
#include <list>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "values/cDomains.h"

class TiXmlNode;

namespace qel {

class cQelVariable;
class cReadBits;
class cRoot;
class cVectorProperty;
class iEvaluePosition;
class iEvalueQelElement;

// Which part of the tree a query from an element covers.
enum edDirection {
    ED_ALL = 0,             // the element, everything below it and its superiors
    ED_THIS = 1,            // the element itself only
    ED_BELOW = 2,           // everything below the element
    ED_ABOVE = 3,           // the chain of the element's superiors
    ED_THIS_AND_BELOW = 4,  // the element and everything below it
    ED_THIS_AND_ABOVE = 5   // the element and the chain of its superiors
};

// Whether a direction covers the element itself, what lies below it, and
// the chain of its superiors.
inline bool coversThis(edDirection direction) {
    return direction == ED_ALL || direction == ED_THIS || direction == ED_THIS_AND_BELOW ||
           direction == ED_THIS_AND_ABOVE;
}
inline bool coversBelow(edDirection direction) {
    return direction == ED_ALL || direction == ED_BELOW || direction == ED_THIS_AND_BELOW;
}
inline bool coversAbove(edDirection direction) {
    return direction == ED_ALL || direction == ED_ABOVE || direction == ED_THIS_AND_ABOVE;
}

class cQelElement {
public:
    // Pairs of roots and of elements already found equal during one comparison.
    using tMapRoots = std::map<const cRoot*, const cRoot*>;
    using tMapElements = std::map<const cQelElement*, const cQelElement*>;

    // Stores the superior; the kinds' constructors enter the element into it.
    explicit cQelElement(cQelElement* pSuperiorElement = nullptr);
    // A copy has no superior.
    cQelElement(const cQelElement& element);
    cQelElement& operator=(const cQelElement&) = delete;
    // Unlinks the element from its superior; deletes nothing below it.
    virtual ~cQelElement();

    // Identity.
    virtual char getType() const = 0;
    virtual bool isValidQelElement() const = 0;
    virtual cQelElement* getSuperiorQelElement() const;

    // Navigation by element order and element points.
    virtual cQelElement* getNextQelElement() = 0;
    virtual cQelElement* getNextQelElement(char cType) = 0;
    // The untyped forms count every element ('u').
    virtual const cQelElement* getConstQelElement(long long lNumber, bool bAbsolute = false) const;
    virtual const cQelElement* getConstQelElement(char cType, long long lNumber,
                                                  bool bAbsolute = false) const = 0;

    // Evaluation: every point reached goes with the property vectors in
    // force to the receiver; false when the receiver asked to stop.
    virtual bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                              std::list<cVectorProperty>& liVecProperties) const = 0;
    virtual bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                              std::list<cVectorProperty>& liVecProperties,
                              const std::list<char>& liCType) = 0;
    // The evaluation cost, counted up to ulMaxTime (0: no maximum).
    virtual unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const = 0;
    // Bits of this element with everything below it in the compressed form.
    virtual unsigned long long getCompressedSize() const = 0;

    // Variables used and defined in the part of the tree a direction covers.
    virtual bool isUsedVariable(const cQelVariable* pVariable,
                                edDirection direction = ED_THIS) const = 0;
    virtual std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) = 0;
    virtual bool isDefinedVariable(const cQelVariable* pVariable,
                                   edDirection direction = ED_THIS) const;
    virtual std::list<cQelVariable*> getDefinedVariables(edDirection direction = ED_THIS);
    virtual bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) = 0;

    // Numbering and counting.
    virtual unsigned int getNumberOfElement(bool bOfType = false) const;
    virtual unsigned int getNumberOfMovePoint() const = 0;
    virtual unsigned int getNumberOfObjectPoint() const;
    virtual unsigned int getNumberOfElements(char cType = 'u') const = 0;
    virtual unsigned int getNumberOfMovePoints() const = 0;
    virtual unsigned int getNumberOfObjectPoints() const = 0;
    virtual unsigned int typeElementPointToElementPoint(char cType, unsigned int uiElementPoint,
                                                        bool bAbsolute = false) const;
    virtual std::list<unsigned int> elementPointToObjectPoints(char cType,
                                                               unsigned int uiElementPoint,
                                                               bool bAbsolute = false) const;
    virtual std::list<unsigned int> getObjectPointsForElement(const cQelElement* pElement,
                                                              bool bAbsolute = false) const;
    virtual unsigned int objectPointToElementPoint(unsigned int uiObjectPoint,
                                                   bool bAbsolute = false) const = 0;

    // Editing.
    virtual bool insertElement(cQelElement* pElement, char cType = 'u',
                               unsigned int uiElementPoint = 0, bool bAbsolute = false,
                               bool bCheckVariables = true) = 0;
    virtual bool insertObjectInElement(cQelElement* pObject, char cType = 'u',
                                       unsigned int uiElementPoint = 0, bool bBefore = false,
                                       bool bAbsolute = false) = 0;
    virtual bool overwriteObjectWithObject(cQelElement* pObject, char cType = 'u',
                                           unsigned int uiElementPoint = 0, bool bDeleteOld = true,
                                           bool bAbsolute = false) = 0;
    virtual bool removeObject(unsigned int uiObjectPoint, bool bDeleteOld = true,
                              bool bAbsolute = false) = 0;
    virtual bool hasUnderAllObjects() const = 0;
    virtual bool isRemovableElement(char cType = 'u', unsigned int uiElementPoint = 0,
                                    bool bAbsolute = false, bool bCheckVariables = false) const;
    virtual bool removeElement(char cType = 'u', unsigned int uiElementPoint = 0,
                               bool bAbsolute = false, bool bCheckVariables = false);
    virtual cQelElement* cutElement(char cType = 'u', unsigned int uiElementPoint = 0,
                                    bool bAbsolute = false, bool bCheckVariables = false) = 0;
    // Deletes this element and everything below it.
    virtual void deleteObject() = 0;
    virtual bool isMovable() const;
    virtual int moveLimbElement(char cType = 'u', unsigned int uiElementPoint = 0, int iHowfar = 1,
                                bool bAbsolute = false) = 0;

    // Copying and comparison.
    virtual cQelElement* clone() const;
    virtual cQelElement* copy(unsigned int uiObjectPoint = 0) const;
    virtual cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                                     bool bAbsolute = false) const = 0;
    virtual bool equal(const cQelElement& ofQelElement, bool bCheckExternalObjects = true) const;
    virtual bool equalElement(const cQelElement& ofQelElement,
                              bool bCheckExternalObjects = true) const;
    virtual bool equalValuesSet(const cQelVariable* pVariableOwn, const cQelElement& element,
                                const cQelVariable* pVariableElement,
                                bool bCheckExternalObjects = true) const;

    // Storing: the XML form, and the compressed form with its last byte.
    virtual bool storeXml(std::ostream& ostream) const = 0;
    virtual bool store(std::ostream& ostream) const;

    // The roots above.
    virtual cRoot* getSuperiorRootElement();
    virtual const cRoot* getSuperiorRootElement() const;
    // Root objects by identifier: asked of the nearest root above; without
    // one the object database answers.
    virtual std::list<long long> getAllRootObjectIdentifiers() const;
    virtual std::list<long long> getAllDatabaseObjectIdentifiers() const;
    virtual cRoot* getRootObject(long long lIdentifier);
    virtual std::list<long long> getAllAccessibleRootObjectIdentifiers() const;
    virtual cRoot* getAccessibleRootObject(long long lIdentifier);
    // Asked of the nearest root above; empty answers without one.
    virtual cDomains getValidDomains() const;
    virtual cDomains getValidValueDomains() const;
    // The same lists while the root that answers them holds them in force,
    // without a copy; null when it holds none (see cDomainsInForce).
    const cDomains* getHeldValidDomains() const;
    const cDomains* getHeldValidValueDomains() const;
    virtual unsigned int getNumberOfDimensions() const;
    virtual unsigned int getDimensionMapping(unsigned int uiDimensionNumber) const;

    virtual bool isBranch() const;
    virtual bool isLimb() const;
    virtual bool isLeaf() const;

    // Asked by a subobject (the asking element) of its superior.
    virtual unsigned int getNumberOfElementUp(const cQelElement* pLastQelElement,
                                              char cType = 'u') const = 0;
    virtual unsigned int getNumberOfMovePointUp(const cQelElement* pLastQelElement) const = 0;
    virtual cQelElement* getNextQelElementUp(cQelElement* pLastQelElement) = 0;
    virtual cQelElement* getNextQelElementUp(cQelElement* pLastQelElement, char cType) = 0;
    virtual const cQelElement* getConstQelElementUp(const cQelElement* pLastQelElement,
                                                    long long lNumber) const;
    virtual const cQelElement* getConstQelElementUp(const cQelElement* pLastQelElement, char cType,
                                                    long long lNumber) const = 0;

    // Writes this element with everything below it into the bit stream.
    virtual bool storeBit(std::ostream& stream, char& cRestBits,
                          unsigned char& uiRestBitPosition) const = 0;
    // Recounts from the first branch upwards.
    virtual bool updateAllValues();
    // Drops every link from this element to the given one.
    virtual void cutConnectionsTo(const cQelElement* pQelElement);
    virtual unsigned int getNumberOfObjectPointUp(const cQelElement* pQelElement) const;
    virtual std::list<unsigned int> elementPointToObjectPointsUp(
        const cQelElement* pQelElement, const cQelElement* pStartElement) const;
    // Numbers the variables defined below for storing, after the given
    // number; returns the highest number used.
    virtual unsigned int enumerateVariablesForStoring(unsigned int uiLastVariableNumber = 0) = 0;
    virtual cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const = 0;
    virtual std::list<cQelElement*> getAllQelElementsFromPosition(
        char cTypeToFind, edDirection direction = ED_ALL, unsigned long long ulMaxElements = 0) = 0;
    // The calling element is the element the question came from (null when
    // it starts here).
    virtual bool isDefinedVariableInternal(const cQelVariable* pVariable,
                                           edDirection direction = ED_THIS,
                                           const cQelElement* pCallingElement = nullptr) const = 0;
    virtual std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCallingElement = nullptr) = 0;
    virtual bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                               tMapElements& mapEqualDefinedVariables,
                               bool bCheckExternalObjects) const = 0;
    virtual bool equalElementInternal(const cQelElement& ofQelElement,
                                      tMapRoots& mapEqualRootObjects,
                                      tMapElements& mapEqualDefinedVariables,
                                      bool bCheckExternalObjects) const = 0;
    virtual bool equalValuesSetInternal(const cQelVariable* pVariableOwn,
                                        const cQelElement& element,
                                        const cQelVariable* pVariableElement,
                                        tMapRoots& mapEqualRootObjects,
                                        tMapElements& mapEqualDefinedVariables,
                                        bool bCheckExternalObjects) const;

    // Non-const forms of getConstQelElement.
    cQelElement* getQelElement(long long lNumber, bool bAbsolute = false);
    cQelElement* getQelElement(char cType, long long lNumber, bool bAbsolute = false);
    cQelElement* getNextQelElement() const;
    // The topmost element reached by the superior links (need not be a root).
    cQelElement* getMasterRoot();
    const cQelElement* getMasterRoot() const;
    std::list<cQelElement*> getAllQelElements(char cTypeStart, long long lNumberStart,
                                              char cTypeToFind, edDirection direction = ED_ALL,
                                              unsigned long long ulMaxElements = 0,
                                              bool bAbsolute = false);
    bool evalueObjectSimple(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint = 0) const;
    bool evalueObjectSimple(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint = 0,
                            std::list<char> liCType = std::list<char>());
    bool variablesAreDefined(const std::set<cQelVariable*>& setVariables,
                             edDirection direction = ED_ALL) const;
    // The number of levels moved. When the limb, cut out for the move, can
    // be put neither above the element reached nor back at its old place,
    // it stays out of the tree, unlinked and whole, for the caller to delete,
    // and the answer is 0.
    unsigned int moveLimbElementUp(char cType = 'u', unsigned int uiElementPoint = 0,
                                   unsigned int uiHowfar = 1, bool bAbsolute = false);
    // Readers of whole objects: the caller owns what they return, and they
    // return nothing on a negative status (the status pointer may be null).
    static cQelElement* restoreXml(std::istream& istream, int* outStatus = nullptr);
    static cQelElement* restoreXml(const TiXmlNode* pXmlNode, int* outStatus = nullptr);
    // Reads one subobject of an element being read.
    static cQelElement* restoreXml(const TiXmlNode* pXmlNode, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables);
    // Builds the element of the first node (or following sibling) that names
    // an element kind.
    static cQelElement* restoreXmlInternal(const TiXmlNode* pXmlNode, int& outStatus,
                                           std::list<cQelVariable*>& liDefinedVariables);
    static cQelElement* restore(std::istream& stream, int* outStatus = nullptr);
    static cRoot* restoreRootInternal(cReadBits& iBitStream, int& outStatus,
                                      cRoot* pNextRoot = nullptr);
    // Builds the element whose code comes next in the bit stream.
    static cQelElement* restoreInternal(cReadBits& iBitStream, int& outStatus,
                                        std::list<cQelVariable*>& liDefinedVariables,
                                        const cDomains& validDomains, cRoot* pNextRoot);
    // The text of a type character; "unknown" for 'u' and any other.
    static std::string getTypeName(char cType);
    // Deletes the whole object the element belongs to, from its master root.
    static void deleteObject(cQelElement* pObject);

protected:
    // A copy of the element that the type and element point name (counted
    // from this element), or null when there is none.
    cQelElement* copyFoundElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const;
    // Sets the superior link of an element, nothing else.
    static void setSuperiorLink(cQelElement* pElement, cQelElement* pSuperior);
    // Cuts an element from its superior, which drops every link to it.
    static void detachFromSuperior(cQelElement* pElement);
    // Whether the element is this one or one of its superiors: such an
    // element cannot be put below this one.
    bool isThisOrAbove(const cQelElement* pElement) const;
    // The untyped element point of pElement (pFrom or an element after it),
    // counted from pFrom.
    static unsigned int getRelativeElementPoint(const cQelElement* pFrom,
                                                const cQelElement* pElement);
    // Enters a newly built element into the given superior as a new first
    // subobject; the element stays free when the superior refuses it.
    void enterIntoSuperior(cQelElement* pSuperior);
    // Whether the element has the wanted type ('u': every type).
    static bool isOfWantedType(const cQelElement* pElement, char cTypeToFind);
    // An element point leaving a limb or leaf upwards: the element itself at
    // -1 (when it has the type), else its superior goes on from it.
    const cQelElement* passConstQelElementUp(char cType, long long lNumber) const;
    // The matching elements in the chain of superiors, nearest first, at most
    // ulMaxElements (0: no limit).
    std::list<cQelElement*> collectAbove(char cTypeToFind, unsigned long long ulMaxElements);
    // The variable questions of the bases, asked of the given subobjects
    // (nulls passed over) when the direction covers what lies below, each
    // with ED_THIS_AND_BELOW, and of the superior when it covers the
    // superiors (and bAskSuperior), with ED_THIS_AND_ABOVE. The element's own
    // variables are the caller's part; defined ones from above come first.
    template <class tSubobjects>
    bool usesVariable(const cQelVariable* pVariable, edDirection direction,
                      const tSubobjects& subobjects) const;
    template <class tSubobjects>
    std::set<cQelVariable*> usedVariables(edDirection direction,
                                          const tSubobjects& subobjects) const;
    template <class tSubobjects>
    bool definesVariable(const cQelVariable* pVariable, edDirection direction,
                         const tSubobjects& subobjects, bool bAskSuperior = true) const;
    template <class tSubobjects>
    std::list<cQelVariable*> definedVariables(edDirection direction, const tSubobjects& subobjects,
                                              bool bAskSuperior = true) const;
    // The part of moveLimbElement that the bases share.
    int moveLimbElementFrom(char cType, unsigned int uiElementPoint, int iHowfar, bool bAbsolute);

    cQelElement* pSuperiorElement;

private:
    // The subobject of a limb element, null for every other element.
    static cQelElement* getLimbSubobject(const cQelElement* pElement);
    // Moves the limb directly above this element down past this element.
    int moveDownPast(cQelElement* pLimb, char cType, unsigned int uiElementPoint,
                     unsigned int uiHowfar, bool bAbsolute);
    int moveDownPastLimb(cQelElement* pLimb, char cType, unsigned int uiElementPoint,
                         unsigned int uiHowfar, bool bAbsolute);
    int moveDownPastBranch(cQelElement* pLimb, char cType, unsigned int uiElementPoint,
                           unsigned int uiHowfar, bool bAbsolute);
    // Puts a limb that was cut out back above the element that took its
    // place. When even that is refused the limb stays out of the tree,
    // unlinked and whole: the caller may still hold it.
    static void putBackAbove(cQelElement* pLimb, cQelElement* pPlace);
    // The frame of the variable questions: ask(element, direction).
    template <class tSubobjects, class tAsk>
    bool isInDirection(edDirection direction, const tSubobjects& subobjects, tAsk ask,
                       bool bAskSuperior) const;
    // The answers joined, those from above in front of those from below.
    template <class tAnswer, class tSubobjects, class tAsk>
    tAnswer collectInDirection(edDirection direction, const tSubobjects& subobjects, tAsk ask,
                               bool bAskSuperior) const;
    static void joinAnswers(std::set<cQelVariable*>& setInto, std::set<cQelVariable*>&& setPart,
                            bool bInFront);
    static void joinAnswers(std::list<cQelVariable*>& liInto, std::list<cQelVariable*>&& liPart,
                            bool bInFront);
};

template <class tSubobjects>
bool cQelElement::usesVariable(const cQelVariable* pVariable, edDirection direction,
                               const tSubobjects& subobjects) const {
    return isInDirection(
        direction, subobjects,
        [pVariable](const cQelElement* pElement, edDirection toward) {
            return pElement->isUsedVariable(pVariable, toward);
        },
        true);
}

template <class tSubobjects>
std::set<cQelVariable*> cQelElement::usedVariables(edDirection direction,
                                                   const tSubobjects& subobjects) const {
    return collectInDirection<std::set<cQelVariable*>>(
        direction, subobjects,
        [](cQelElement* pElement, edDirection toward) {
            return pElement->getUsedVariables(toward);
        },
        true);
}

template <class tSubobjects>
bool cQelElement::definesVariable(const cQelVariable* pVariable, edDirection direction,
                                  const tSubobjects& subobjects, bool bAskSuperior) const {
    return isInDirection(
        direction, subobjects,
        [this, pVariable](const cQelElement* pElement, edDirection toward) {
            return pElement->isDefinedVariableInternal(pVariable, toward, this);
        },
        bAskSuperior);
}

template <class tSubobjects>
std::list<cQelVariable*> cQelElement::definedVariables(edDirection direction,
                                                       const tSubobjects& subobjects,
                                                       bool bAskSuperior) const {
    return collectInDirection<std::list<cQelVariable*>>(
        direction, subobjects,
        [this](cQelElement* pElement, edDirection toward) {
            return pElement->getDefinedVariablesInternal(toward, this);
        },
        bAskSuperior);
}

template <class tSubobjects, class tAsk>
bool cQelElement::isInDirection(edDirection direction, const tSubobjects& subobjects, tAsk ask,
                                bool bAskSuperior) const {
    if (coversBelow(direction)) {
        for (cQelElement* pSubobject : subobjects) {
            if (pSubobject != nullptr && ask(pSubobject, ED_THIS_AND_BELOW)) return true;
        }
    }
    return bAskSuperior && coversAbove(direction) && pSuperiorElement != nullptr &&
           ask(pSuperiorElement, ED_THIS_AND_ABOVE);
}

template <class tAnswer, class tSubobjects, class tAsk>
tAnswer cQelElement::collectInDirection(edDirection direction, const tSubobjects& subobjects,
                                        tAsk ask, bool bAskSuperior) const {
    tAnswer answer;
    if (coversBelow(direction)) {
        for (cQelElement* pSubobject : subobjects) {
            if (pSubobject == nullptr) continue;
            joinAnswers(answer, ask(pSubobject, ED_THIS_AND_BELOW), false);
        }
    }
    if (bAskSuperior && coversAbove(direction) && pSuperiorElement != nullptr) {
        joinAnswers(answer, ask(pSuperiorElement, ED_THIS_AND_ABOVE), true);
    }
    return answer;
}

}  // namespace qel

#endif
