/*
 * Answers the questions an element can settle through its link to its superior, and passes the
 * others to virtual methods. Walks go upwards: to the nearest root for domains, dimensions and
 * root objects, to the nearest branch for recounting, or to the top for absolute positions.
 * Methods ending in "Up" hand the superior the element they come from, so that it knows where to
 * go on. Where no root is above, the answer is a neutral value or comes from the object database.
 */
#include "elements/cQelElement.h"

#include <cstring>
#include <string>

#include "elements/cQelBranch.h"
#include "elements/cQelDatabase.h"
#include "elements/cRoot.h"
#include "values/cQelVariable.h"
#include "values/cVectorProperty.h"

namespace qel {

// Sets only this side of the link; the superior's own entries are not changed here.
cQelElement::cQelElement(cQelElement* pSuperiorElement) : pSuperiorElement(pSuperiorElement) {}

// A copy starts without a superior: the original's superior does not hold the copy, and the copy's
// destructor would otherwise ask it to cut a connection it never had.
cQelElement::cQelElement(const cQelElement&) : pSuperiorElement(nullptr) {}

cQelElement::~cQelElement() {
    if (pSuperiorElement != nullptr) {
        cQelElement* pSuperior = pSuperiorElement;
        // Cleared before the superior is called, so that nothing done there can follow the link of
        // an element that is half destroyed. The call then lets the superior drop its pointer to
        // this element.
        pSuperiorElement = nullptr;
        pSuperior->cutConnectionsTo(this);
    }
}

cQelElement* cQelElement::getSuperiorQelElement() const {
    return pSuperiorElement;
}

unsigned int cQelElement::getNumberOfObjectPoint() const {
    if (pSuperiorElement == nullptr) return 0;
    return pSuperiorElement->getNumberOfObjectPointUp(this);
}

unsigned int cQelElement::typeElementPointToElementPoint(char cType, unsigned int uiElementPoint,
                                                         bool bAbsolute) const {
    // Point 0 stands for the starting element, which is number 1 in its own counting.
    if (uiElementPoint == 0) return 1;
    const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
    if (pElement == nullptr) return 0;
    if (bAbsolute) return pElement->getNumberOfElement(false);
    // Turns a number in the whole object into one counted from this element, which itself is 1. If
    // this element is number 5 and the one found is number 8, the result is 8 + 1 - 5 = 4. A
    // result of 0 is left to mean that no such element exists.
    return pElement->getNumberOfElement(false) + 1 - getNumberOfElement(false);
}

std::list<unsigned int> cQelElement::elementPointToObjectPoints(char cType,
                                                                unsigned int uiElementPoint,
                                                                bool bAbsolute) const {
    const cQelElement* pStart = bAbsolute ? getMasterRoot() : this;
    // A number beyond the last element of the type is turned away before the lookup. The lookup
    // then runs from pStart with bAbsolute false, because pStart is already the top when an
    // absolute position was asked for.
    if (pStart->getNumberOfElements(cType) < uiElementPoint) return {};
    const cQelElement* pElement = pStart->getConstQelElement(cType, uiElementPoint, false);
    // The path from the start to itself is empty too, so an empty list does not by itself mean
    // that nothing was found.
    if (pElement == nullptr || pElement == pStart || pElement->pSuperiorElement == nullptr) {
        return {};
    }
    return pElement->pSuperiorElement->elementPointToObjectPointsUp(pElement, pStart);
}

std::list<unsigned int> cQelElement::getObjectPointsForElement(const cQelElement* pElement,
                                                               bool bAbsolute) const {
    if (pElement == nullptr || pElement->pSuperiorElement == nullptr) return {};
    const cQelElement* pStart = bAbsolute ? getMasterRoot() : this;
    // The path is built from below: the question starts at the element's superior and climbs
    // towards pStart.
    return pElement->pSuperiorElement->elementPointToObjectPointsUp(pElement, pStart);
}

bool cQelElement::isMovable() const {
    return false;
}

cQelElement* cQelElement::clone() const {
    // Copies from the top of the structure, whichever element is asked, so cloning a subobject
    // yields the whole object and not just that part.
    return getMasterRoot()->copy(0);
}

cQelElement* cQelElement::copy(unsigned int uiObjectPoint) const {
    return copyInternal(uiObjectPoint);
}

bool cQelElement::equal(const cQelElement& ofQelElement, bool bCheckExternalObjects) const {
    // Both maps start empty for each comparison and travel by reference through it, so matches
    // noted in one comparison cannot influence the next.
    tMapRoots mapEqualRootObjects;
    tMapElements mapEqualDefinedVariables;
    // When both sides are tops, external objects are left unchecked whatever the caller asked for.
    // equalElement keeps the caller's choice.
    if (pSuperiorElement == nullptr && ofQelElement.pSuperiorElement == nullptr) {
        bCheckExternalObjects = false;
    }
    return equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                         bCheckExternalObjects);
}

bool cQelElement::equalElement(const cQelElement& ofQelElement, bool bCheckExternalObjects) const {
    tMapRoots mapEqualRootObjects;
    tMapElements mapEqualDefinedVariables;
    return equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                bCheckExternalObjects);
}

bool cQelElement::equalValuesSet(const cQelVariable* pVariableOwn, const cQelElement& element,
                                 const cQelVariable* pVariableElement,
                                 bool bCheckExternalObjects) const {
    tMapRoots mapEqualRootObjects;
    tMapElements mapEqualDefinedVariables;
    return equalValuesSetInternal(pVariableOwn, element, pVariableElement, mapEqualRootObjects,
                                  mapEqualDefinedVariables, bCheckExternalObjects);
}

cRoot* cQelElement::getSuperiorRootElement() {
    // Starts at the superior, so a root gets the root above it and never itself. The type test is
    // what makes the downcast valid.
    for (cQelElement* pElement = pSuperiorElement; pElement != nullptr;
         pElement = pElement->pSuperiorElement) {
        if (pElement->getType() == 'r') return static_cast<cRoot*>(pElement);
    }
    return nullptr;
}

const cRoot* cQelElement::getSuperiorRootElement() const {
    return const_cast<cQelElement*>(this)->getSuperiorRootElement();
}

cDomains cQelElement::getValidDomains() const {
    const cRoot* pRoot = getSuperiorRootElement();
    // Without a root above, the caller gets default-constructed domains.
    return pRoot != nullptr ? pRoot->getValidDomains() : cDomains();
}

cDomains cQelElement::getValidValueDomains() const {
    const cRoot* pRoot = getSuperiorRootElement();
    return pRoot != nullptr ? pRoot->getValidValueDomains() : cDomains();
}

namespace {

// The root that answers an element's domain questions: a root itself, else
// the nearest root above.
const cRoot* answeringRoot(const cQelElement& element) {
    if (element.getType() == 'r') return static_cast<const cRoot*>(&element);
    return element.getSuperiorRootElement();
}

}  // namespace

const cDomains* cQelElement::getHeldValidDomains() const {
    const cRoot* pRoot = answeringRoot(*this);
    // The flag selects the set: false for the domains, true for the value domains in the method
    // below. Unlike getValidDomains, a root answers for itself here, and the result is null when
    // there is no root.
    return pRoot != nullptr ? pRoot->getHeldDomains(false) : nullptr;
}

const cDomains* cQelElement::getHeldValidValueDomains() const {
    const cRoot* pRoot = answeringRoot(*this);
    return pRoot != nullptr ? pRoot->getHeldDomains(true) : nullptr;
}

unsigned int cQelElement::getNumberOfDimensions() const {
    const cRoot* pRoot = getSuperiorRootElement();
    return pRoot != nullptr ? pRoot->getNumberOfDimensions() : 0;
}

unsigned int cQelElement::getDimensionMapping(unsigned int uiDimensionNumber) const {
    const cRoot* pRoot = getSuperiorRootElement();
    return pRoot != nullptr ? pRoot->getDimensionMapping(uiDimensionNumber) : 0;
}

// updateAllValues casts to cQelBranch on a true answer, so only classes derived from cQelBranch
// may return true.
bool cQelElement::isBranch() const {
    return false;
}

bool cQelElement::isLimb() const {
    return false;
}

bool cQelElement::isLeaf() const {
    return false;
}

bool cQelElement::updateAllValues() {
    // Looks for the nearest branch, this element included, and stops there, because
    // updateAllCounters carries the change on to every branch above. With no branch on the way
    // nothing is recounted, and the result is still true.
    for (cQelElement* pElement = this; pElement != nullptr; pElement = pElement->pSuperiorElement) {
        if (pElement->isBranch()) {
            static_cast<cQelBranch*>(pElement)->updateAllCounters();
            break;
        }
    }
    return true;
}

void cQelElement::cutConnectionsTo(const cQelElement* pQelElement) {
    // This base knows no connection but the superior link. It is dropped only if it leads to the
    // given element, and the other side is not told.
    if (pQelElement != nullptr && pSuperiorElement == pQelElement) pSuperiorElement = nullptr;
}

unsigned int cQelElement::getNumberOfObjectPointUp(const cQelElement*) const {
    if (pSuperiorElement == nullptr) return 0;
    // The argument is replaced by this element, since the superior can find only its own direct
    // subobject among its entries, not one further down.
    return pSuperiorElement->getNumberOfObjectPointUp(this);
}

std::list<unsigned int> cQelElement::elementPointToObjectPointsUp(
    const cQelElement*, const cQelElement* pStartElement) const {
    // Reaching the start element or the top ends the climb. An element using this version adds no
    // number to the path; it only passes the question on in its own name.
    if (pSuperiorElement == nullptr || this == pStartElement) return {};
    return pSuperiorElement->elementPointToObjectPointsUp(this, pStartElement);
}

bool cQelElement::equalValuesSetInternal(const cQelVariable*, const cQelElement&,
                                         const cQelVariable*, tMapRoots&, tMapElements&,
                                         bool) const {
    // The base has no values that could differ; kinds with values have to override this.
    return true;
}

cQelElement* cQelElement::getQelElement(long long lNumber, bool bAbsolute) {
    return const_cast<cQelElement*>(getConstQelElement(lNumber, bAbsolute));
}

cQelElement* cQelElement::getQelElement(char cType, long long lNumber, bool bAbsolute) {
    return const_cast<cQelElement*>(getConstQelElement(cType, lNumber, bAbsolute));
}

cQelElement* cQelElement::getNextQelElement() const {
    // The cast selects the non-const overload; without it this method would call itself without
    // end.
    return const_cast<cQelElement*>(this)->getNextQelElement();
}

cQelElement* cQelElement::getMasterRoot() {
    // An element without a superior is its own top. The top can be of any type, so check getType
    // before casting the result to cRoot.
    cQelElement* pElement = this;
    while (pElement->pSuperiorElement != nullptr) pElement = pElement->pSuperiorElement;
    return pElement;
}

const cQelElement* cQelElement::getMasterRoot() const {
    return const_cast<cQelElement*>(this)->getMasterRoot();
}

std::list<cQelElement*> cQelElement::getAllQelElements(char cTypeStart, long long lNumberStart,
                                                       char cTypeToFind, edDirection direction,
                                                       unsigned long long ulMaxElements,
                                                       bool bAbsolute) {
    if (bAbsolute) {
        // Restarts at the top with bAbsolute false, so this redirection happens only once.
        return getMasterRoot()->getAllQelElements(cTypeStart, lNumberStart, cTypeToFind, direction,
                                                  ulMaxElements, false);
    }
    if (!cQelObjectCounts::isValidType(cTypeToFind)) return {};
    cQelElement* pStart = getQelElement(cTypeStart, lNumberStart, false);
    if (pStart == nullptr) return {};
    // A start of another type takes no place in the maximum, so the full maximum goes to the
    // search from it.
    if (!isOfWantedType(pStart, cTypeToFind)) {
        if (direction == ED_THIS) return {};
        return pStart->getAllQelElementsFromPosition(cTypeToFind, direction, ulMaxElements);
    }
    // The direction leaves out the starting element, so it is not added even though its type
    // matches.
    if (!coversThis(direction)) {
        return pStart->getAllQelElementsFromPosition(cTypeToFind, direction, ulMaxElements);
    }
    std::list<cQelElement*> liFound;
    bool bEnded = false;
    // A maximum of 0 means no limit, so a maximum used up has to be remembered in bEnded. With 1
    // the start takes the only place and the count drops to 0, which would read as unlimited if
    // passed on. With 3 the search below gets 2.
    if (ulMaxElements != 0) {
        --ulMaxElements;
        bEnded = ulMaxElements == 0;
    }
    if (direction != ED_THIS && !bEnded) {
        liFound = pStart->getAllQelElementsFromPosition(cTypeToFind, direction, ulMaxElements);
    }
    // The start leads the list, ahead of everything found from it.
    liFound.push_front(pStart);
    return liFound;
}

bool cQelElement::evalueObjectSimple(iEvaluePosition& evaluePosition,
                                     unsigned int uiObjectPoint) const {
    // The evaluation starts with an empty property list that lives only for this call.
    std::list<cVectorProperty> liVecProperties;
    return evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
}

bool cQelElement::evalueObjectSimple(iEvalueQelElement& evalueQelElement,
                                     unsigned int uiObjectPoint, std::list<char> liCType) {
    std::list<cVectorProperty> liVecProperties;
    return evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
}

// The letters are the values of getType. 'u', which matches every type in a search, is no type of
// its own and ends up as "unknown".
std::string cQelElement::getTypeName(char cType) {
    switch (cType) {
        case 'r':
            return "root";
        case 'l':
            return "listelement";
        case 'i':
            return "if";
        case 'o':
            return "extern object";
        case 'y':
            return "property";
        case 'a':
            return "area";
        case 'f':
            return "function";
        case 'c':
            return "comment";
        case 'v':
            return "set-element";
        case 'm':
            return "matrix element";
        case 'p':
            return "point";
        case 's':
            return "extern subobject";
        default:
            return "unknown";
    }
}

// Helpers of the bases

const cQelElement* cQelElement::getConstQelElement(long long lNumber, bool bAbsolute) const {
    return getConstQelElement('u', lNumber, bAbsolute);
}

const cQelElement* cQelElement::getConstQelElementUp(const cQelElement* pLastQelElement,
                                                     long long lNumber) const {
    return getConstQelElementUp(pLastQelElement, 'u', lNumber);
}

unsigned int cQelElement::getNumberOfElement(bool bOfType) const {
    // Numbers start at 1, the top element. Otherwise the superior's count up to this element is
    // raised by one for the element itself: a count of 4 makes it number 5. With bOfType only
    // elements of its own type are counted.
    if (pSuperiorElement == nullptr) return 1;
    return pSuperiorElement->getNumberOfElementUp(this, bOfType ? getType() : 'u') + 1;
}

const cQelElement* cQelElement::passConstQelElementUp(char cType, long long lNumber) const {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    const bool bOwnType = isOfWantedType(this, cType);
    // Negative numbers count backwards, and -1 is this element if its type matches. Asked for -3,
    // a matching element takes one step and passes -2 upwards, while an element of another type
    // passes -3 on. Numbers from 0 up are passed on as they are.
    if (lNumber == -1 && bOwnType) return this;
    if (pSuperiorElement == nullptr) return nullptr;
    if (lNumber < 0 && bOwnType) ++lNumber;
    return pSuperiorElement->getConstQelElementUp(this, cType, lNumber);
}

bool cQelElement::isOfWantedType(const cQelElement* pElement, char cTypeToFind) {
    return cTypeToFind == 'u' || pElement->getType() == cTypeToFind;
}

std::list<cQelElement*> cQelElement::collectAbove(char cTypeToFind,
                                                  unsigned long long ulMaxElements) {
    if (pSuperiorElement == nullptr) return {};
    // The superior itself is checked here, since the search that follows covers only what lies
    // above it. It uses up one place of the maximum, and bEnded again keeps a spent maximum from
    // turning into no limit.
    const bool bMatches = isOfWantedType(pSuperiorElement, cTypeToFind);
    std::list<cQelElement*> liFound;
    bool bEnded = false;
    if (bMatches && ulMaxElements != 0) {
        --ulMaxElements;
        bEnded = ulMaxElements == 0;
    }
    if (!bEnded) {
        liFound =
            pSuperiorElement->getAllQelElementsFromPosition(cTypeToFind, ED_ABOVE, ulMaxElements);
    }
    if (bMatches) liFound.push_front(pSuperiorElement);
    return liFound;
}

// Root questions without a root above go to the object database.

std::list<long long> cQelElement::getAllRootObjectIdentifiers() const {
    const cRoot* pRoot = getSuperiorRootElement();
    // Without a root above the list is empty; the database is not asked here.
    return pRoot != nullptr ? pRoot->getAllRootObjectIdentifiers() : std::list<long long>();
}

std::list<long long> cQelElement::getAllDatabaseObjectIdentifiers() const {
    // The first use creates the database, which may search for its folder, so even this const
    // question can touch the file system.
    const cQelDatabase* pDatabase = cQelDatabase::getInstance();
    return pDatabase != nullptr ? pDatabase->getAllDatabaseObjectIdentifiers()
                                : std::list<long long>();
}

cRoot* cQelElement::getRootObject(long long lIdentifier) {
    cRoot* pRoot = getSuperiorRootElement();
    // A root above decides alone, and the database is not tried after it. An object that comes
    // from the database stays owned by it, so callers must not delete it.
    if (pRoot != nullptr) return pRoot->getRootObject(lIdentifier);
    cQelDatabase* pDatabase = cQelDatabase::getInstance();
    return pDatabase != nullptr ? pDatabase->getQelObject(lIdentifier) : nullptr;
}

std::list<long long> cQelElement::getAllAccessibleRootObjectIdentifiers() const {
    const cRoot* pRoot = getSuperiorRootElement();
    if (pRoot != nullptr) return pRoot->getAllAccessibleRootObjectIdentifiers();
    return getAllDatabaseObjectIdentifiers();
}

cRoot* cQelElement::getAccessibleRootObject(long long lIdentifier) {
    cRoot* pRoot = getSuperiorRootElement();
    // The fallback is the same as in getRootObject; only the question put to the root differs.
    if (pRoot != nullptr) return pRoot->getAccessibleRootObject(lIdentifier);
    cQelDatabase* pDatabase = cQelDatabase::getInstance();
    return pDatabase != nullptr ? pDatabase->getQelObject(lIdentifier) : nullptr;
}

// Writing a whole object in the compressed form

bool cQelElement::store(std::ostream& ostream) const {
    // storeBit carries unfinished bits from part to part in these two variables, as parts need not
    // end on a byte boundary. Both must start at zero for a new object.
    char cRestBits = 0;
    unsigned char uiRestBitPosition = 0;
    const bool bStored = storeBit(ostream, cRestBits, uiRestBitPosition);
    // The bits above the pending count carry no meaning.
    if (bStored && uiRestBitPosition != 0) ostream.put(cRestBits);
    return bStored;
}

}  // namespace qel
