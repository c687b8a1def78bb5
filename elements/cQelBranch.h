// The base of the element kinds that hold an ordered list of subobjects
// (list, if, root, external object). It keeps the counts of its subtree so
// that counting and numbering skip whole subobjects.
#ifndef QEL_ELEMENTS_CQELBRANCH_H
#define QEL_ELEMENTS_CQELBRANCH_H

#include <cstddef>
#include <list>
#include <vector>

#include "elements/cBranchEntries.h"
#include "elements/cQelElement.h"
#include "elements/cQelObjectCounts.h"

namespace qel {

class cQelBranch : public cQelElement {
public:
    // Takes over the given subobjects in order (null ones dropped), each cut
    // from its former superior; the counts stay 0 until the kind recounts.
    explicit cQelBranch(std::list<cQelElement*> liSubobjects = std::list<cQelElement*>(),
                        cQelElement* pSuperiorElement = nullptr);
    // No superior, no entries, zero counts.
    cQelBranch(const cQelBranch& branch);
    // Every subobject forgets its superior; nothing below is deleted.
    ~cQelBranch() override;

    bool isValidQelElement() const override;

    cQelElement* getNextQelElement() override;
    cQelElement* getNextQelElement(char cType) override;
    using cQelElement::getConstQelElement;
    using cQelElement::getNextQelElement;
    const cQelElement* getConstQelElement(char cType, long long lNumber,
                                          bool bAbsolute = false) const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;

    unsigned int getNumberOfMovePoint() const override;
    unsigned int getNumberOfElements(char cType = 'u') const override;
    unsigned int getNumberOfMovePoints() const override;
    unsigned int getNumberOfObjectPoints() const override;
    unsigned int objectPointToElementPoint(unsigned int uiObjectPoint,
                                           bool bAbsolute = false) const override;

    bool insertElement(cQelElement* pElement, char cType = 'u', unsigned int uiElementPoint = 0,
                       bool bAbsolute = false, bool bCheckVariables = true) override;
    bool insertObjectInElement(cQelElement* pObject, char cType = 'u',
                               unsigned int uiElementPoint = 0, bool bBefore = false,
                               bool bAbsolute = false) override;
    bool overwriteObjectWithObject(cQelElement* pObject, char cType = 'u',
                                   unsigned int uiElementPoint = 0, bool bDeleteOld = true,
                                   bool bAbsolute = false) override;
    bool removeObject(unsigned int uiObjectPoint, bool bDeleteOld = true,
                      bool bAbsolute = false) override;
    bool hasUnderAllObjects() const override;
    bool isRemovableElement(char cType = 'u', unsigned int uiElementPoint = 0,
                            bool bAbsolute = false, bool bCheckVariables = false) const override;
    cQelElement* cutElement(char cType = 'u', unsigned int uiElementPoint = 0,
                            bool bAbsolute = false, bool bCheckVariables = false) override;
    void deleteObject() override;
    using cQelElement::deleteObject;
    int moveLimbElement(char cType = 'u', unsigned int uiElementPoint = 0, int iHowfar = 1,
                        bool bAbsolute = false) override;

    bool isBranch() const override;

    unsigned int getNumberOfElementUp(const cQelElement* pLastQelElement,
                                      char cType = 'u') const override;
    unsigned int getNumberOfMovePointUp(const cQelElement* pLastQelElement) const override;
    cQelElement* getNextQelElementUp(cQelElement* pLastQelElement) override;
    cQelElement* getNextQelElementUp(cQelElement* pLastQelElement, char cType) override;
    using cQelElement::getConstQelElementUp;
    const cQelElement* getConstQelElementUp(const cQelElement* pLastQelElement, char cType,
                                            long long lNumber) const override;

    // Drops the superior link or the first entry that holds the element
    // (its counts come off).
    void cutConnectionsTo(const cQelElement* pQelElement) override;
    unsigned int getNumberOfObjectPointUp(const cQelElement* pQelElement) const override;
    std::list<unsigned int> elementPointToObjectPointsUp(
        const cQelElement* pQelElement, const cQelElement* pStartElement) const override;
    unsigned int enumerateVariablesForStoring(unsigned int uiLastVariableNumber = 0) override;
    std::list<cQelElement*> getAllQelElementsFromPosition(
        char cTypeToFind, edDirection direction = ED_ALL,
        unsigned long long ulMaxElements = 0) override;
    bool isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction = ED_THIS,
                                   const cQelElement* pCallingElement = nullptr) const override;
    std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCallingElement = nullptr) override;
    // Same type, same number of entries, and the entries pairwise equal.
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;

    // Recounts this branch from its entries; returns the change (new - old).
    virtual cQelObjectCounts updateCounters();

    // The counts of the subtree that starts at the element (zero for null).
    cQelObjectCounts evalueCountersForObject(const cQelElement* pElement) const;
    // Recounts this branch and adds the change to every branch above.
    void updateAllCounters();
    // Adds the change to this branch and to every branch above.
    void updateAllCounters(const cQelObjectCounts& countsChange);

protected:
    // A branch's subobjects, a pointer each: a large object has one per pixel.
    using tUnderObjects = cBranchEntries;
    using tEntry = tUnderObjects::iterator;
    using tConstEntry = tUnderObjects::const_iterator;

    tEntry findEntry(const cQelElement* pElement);
    tConstEntry findEntry(const cQelElement* pElement) const;
    // The entry of an element that the branch holds (never more than once),
    // searched from both ends, so that detaching from either end is quick.
    tEntry findHeldEntry(const cQelElement* pElement);
    bool isEntry(const cQelElement* pElement) const;
    // The elements that can become subobjects of this branch, in order:
    // without nulls, repeats, this branch and its superiors (bThisOrAbove
    // tells whether one of the last was given).
    std::vector<cQelElement*> newSubobjects(const std::list<cQelElement*>& liElements,
                                            bool& bThisOrAbove) const;
    // The same for at most uiFewSubobjects elements, into pChosen (room for
    // as many as given); returns their number.
    std::size_t chooseFewNewSubobjects(const std::list<cQelElement*>& liElements,
                                       cQelElement** pChosen, bool& bThisOrAbove) const;
    static constexpr std::size_t uiFewSubobjects = 16;
    // What an entry holding the element adds to the counts: its subtree and,
    // when it is not empty, one object point.
    cQelObjectCounts countsAsEntry(const cQelElement* pElement) const;
    // The same added into the given counts, leaving the total (index 0) as it is.
    static void addEntryCounts(cQelObjectCounts& counts, const cQelElement* pElement);
    // The entry that owns a non-zero object point, and the object point
    // counted from it (0 for the entry itself); null when none owns it.
    const cQelElement* findObjectPoint(unsigned int& uiObjectPoint) const;
    // Cuts the element from its former superior and links it to this branch.
    void takeOver(cQelElement* pElement);
    // Called after removeObject changed the entries of this branch; the
    // kinds with a view of their own entries (root, if, external object)
    // bring it in line here.
    virtual void entriesChanged();

    // The subobjects in order; the branch owns them. An entry may be null.
    tUnderObjects liUnderObjects;
    // For the subtree this branch heads, the branch included.
    cQelObjectCounts objectCounts;

private:
    // Adds the counts of the subtree that starts at the element, the total
    // (index 0) only as far as a branch in it brings its own.
    static void addSubtreeCounts(cQelObjectCounts& counts, const cQelElement* pElement);
    // The counts that one element of the type and uiObjectPoints object
    // points make.
    static cQelObjectCounts oneElement(char cType, unsigned int uiObjectPoints);
    // The share of a limited collection of the groups (group 0 the part
    // above, then one per entry).
    static std::list<cQelElement*> shareFairly(std::vector<std::list<cQelElement*>>& vecGroups,
                                               unsigned long long ulMaxElements);
    // The share of one of the parts of a maximum: maximum / parts + 1,
    // without wrapping at the top of the range.
    static unsigned long long shareOf(unsigned long long ulMaxElements, unsigned long long ulParts);
    // Moves up to ulCount elements from the front of one list to the end of
    // the other.
    static void moveFront(std::list<cQelElement*>& liFrom, unsigned long long ulCount,
                          std::list<cQelElement*>& liTo);
    bool insertElementAtEntry(cQelElement* pElement, cQelElement* pTarget, bool bCheckVariables);

    friend class cQelElement;
};

}  // namespace qel

#endif
