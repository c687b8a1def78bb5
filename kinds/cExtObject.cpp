/*
 * Represents a call to another root object, found by its identifier, which receives an input
 * vector and subobjects with output variables. The pairs in vecSubobjects and the entries in
 * liUnderObjects name the same subobjects in the same order, so an edit changes both or is
 * followed by syncSubobjects. Evaluating the whole element runs the called root with this element
 * set as its caller, while a nonzero object point goes straight to a subobject. The compressed
 * form holds the identifier, the input count and values and the subobject count, then an output
 * count and an element for each subobject; writer and reader must keep this order.
 */
#include "kinds/cExtObject.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>

#include "elements/cDefinedVariablesScope.h"
#include "elements/cDomainsInForce.h"
#include "elements/cRoot.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "kinds/cExternalCallDepth.h"
#include "kinds/cNumberedDomain.h"
#include "kinds/cTypeDomain.h"
#include "kinds/nVariableDefiners.h"
#include "values/cDomainIntegerBasis.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cReadBudget.h"
#include "values/cTypeExtObject.h"
#include "values/cTypeExtObjectInput.h"
#include "values/cTypeVariable.h"
#include "values/cVectorProperty.h"
#include "values/nBitStream.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// This code opens the element in the compressed form. An empty subobject place is written as code
// 0 in the same number of bits.
constexpr unsigned int uiCodeExtObject = 13;
constexpr unsigned char uiCodeBits = 4;
// The fields of the external object domain.
constexpr unsigned int uiFieldIdentifier = 1;
constexpr unsigned int uiFieldInputs = 2;
constexpr unsigned int uiFieldSubobjects = 3;
// Needed only when there are subobjects: without them a domain of three fields is enough, which
// storeBit and restoreBitParts both check.
constexpr unsigned int uiFieldOutputs = 4;
// The own cost of a call.
constexpr unsigned long long ulCallTime = 5;

bool isRequested(const std::list<char>& liCType, char cType) {
    return std::find(liCType.begin(), liCType.end(), cType) != liCType.end();
}

// The domains of the compressed form: the external object domain with its
// fields, and the domain of variable numbers.
class cCallDomains {
public:
    explicit cCallDomains(const cDomains& validDomains)
        : objectDomain(validDomains, cTypeExtObject()),
          variableDomain(validDomains, cTypeVariable()) {}

    unsigned int getNumberOfFields() const {
        const cDomainVectorBasis* pObject = objectDomain.getVector();
        return (pObject != nullptr) ? pObject->getNumberOfElements() : 0;
    }
    // A field as a domain of integers; null when it is none.
    const cDomainIntegerBasis* getField(unsigned int uiField) const {
        // Fields count from 1. Without a vector domain the number of fields is 0, so such a number
        // returns here before getVector is dereferenced.
        if (uiField > getNumberOfFields()) return nullptr;
        const cDomain* pElement = objectDomain.getVector()->getElementDomain(uiField);
        if (pElement == nullptr || !pElement->isScalar()) return nullptr;
        return dynamic_cast<const cDomainIntegerBasis*>(pElement);
    }
    // A missing field counts as 0 bits, so getCompressedSize still gives a sum for domains with
    // which storeBit refuses to store.
    unsigned long long getFieldSize(unsigned int uiField) const {
        const cDomainIntegerBasis* pField = getField(uiField);
        return (pField != nullptr) ? pField->getCompressedSizeForValue() : 0;
    }
    const cDomainSingle* getVariableDomain() const { return variableDomain.getScalar(); }

private:
    const cTypeDomain objectDomain;
    const cTypeDomain variableDomain;
};

}  // namespace

// Construction

cExtObject::cExtObject(long long lInIdentifier, unsigned int uiNumberOfInputValues,
                       cQelElement* pInSuperiorElement)
    : cQelBranch(), lIdentifier(lInIdentifier), vecInputValues(uiNumberOfInputValues) {
    // The vector has to know the element it belongs to. The constructors do this first, and the
    // readers repeat it after they assign a vector they have read.
    vecInputValues.setDefiningQelElement(this, false);
    updateCounters();
    enterIntoSuperior(pInSuperiorElement);
}

cExtObject::cExtObject(long long lInIdentifier, const cVectorExtObject& inInputVector,
                       cQelElement* pInSuperiorElement)
    : cQelBranch(), lIdentifier(lInIdentifier), vecInputValues(inInputVector) {
    vecInputValues.setDefiningQelElement(this, false);
    updateCounters();
    enterIntoSuperior(pInSuperiorElement);
}

// Copies the element without its subobjects. The places stay, each with as many new output
// variables as in the source but with a null subobject: a source whose two subobjects have 2 and 0
// output variables gives two empty places with 2 and 0 variables. copyInternal is the method that
// copies the subobjects too.
cExtObject::cExtObject(const cExtObject& extObject)
    : cQelBranch(extObject),
      lIdentifier(extObject.lIdentifier),
      vecInputValues(extObject.vecInputValues) {
    vecInputValues.setDefiningQelElement(this, false);
    liUnderObjects.reserve(extObject.vecSubobjects.size());
    for (const tSubobject& pair : extObject.vecSubobjects) {
        tOutputVariables vecVariables;
        nVariableDefiners::appendNew(vecVariables, pair.second.size(), this);
        vecSubobjects.emplace_back(nullptr, std::move(vecVariables));
        liUnderObjects.push_back(nullptr);
    }
    updateCounters();
}

cExtObject::cExtObject(cReadBits& iBitStream, int& outStatus,
                       std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                       cRoot* pNextRoot)
    : cQelBranch() {
    vecInputValues.setDefiningQelElement(this, false);
    // A failed reading still leaves a built element, holding the parts read up to the failure. The
    // caller learns of it from outStatus alone, where a negative value means failure.
    restoreBitParts(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
    liUnderObjects.trimSpare();
    updateCounters();
}

cExtObject::cExtObject(const TiXmlElement* pXmlElement, int& outStatus,
                       std::list<cQelVariable*>& liDefinedVariables)
    : cQelBranch() {
    vecInputValues.setDefiningQelElement(this, false);
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
    liUnderObjects.trimSpare();
    updateCounters();
}

cExtObject::~cExtObject() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
    // The pairs hold their output variables as raw pointers and own them, so they are deleted
    // here. This loop leaves the subobjects themselves alone.
    for (tSubobject& pair : vecSubobjects) deleteVariables(pair.second);
}

// Clears the list after deleting, so that no pair keeps pointers to deleted variables and a second
// call does nothing.
void cExtObject::deleteVariables(tOutputVariables& vecVariables) {
    for (cQelVariable* pVariable : vecVariables) delete pVariable;
    vecVariables.clear();
}

// The comparison methods test for this letter as a literal, so a change here has to be made there
// as well.
char cExtObject::getType() const {
    return 'o';
}

// Valid means that both lists have the same length and order and that no place is empty. An
// element with places still to be filled, such as one made by the copy constructor from a source
// with subobjects, is therefore not valid yet.
bool cExtObject::isValidQelElement() const {
    if (vecSubobjects.size() != liUnderObjects.size()) return false;
    auto itPair = vecSubobjects.begin();
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr || pEntry != (itPair++)->first) return false;
    }
    return true;
}

bool cExtObject::isMovable() const {
    return false;
}

// Identifier and input values

long long cExtObject::getIdentifier() const {
    return lIdentifier;
}

// The called root is looked up by this number at each evaluation and not kept, so the next call
// already goes to the new object. The input values and subobjects stay as they are.
void cExtObject::setIdentifier(long long lInIdentifier) {
    lIdentifier = lInIdentifier;
}

// The vector stays a member of this element: the pointer must not be deleted and ends with the
// element.
cVectorExtObject* cExtObject::getInputVector() {
    return &vecInputValues;
}

const cVectorExtObject* cExtObject::getInputVector() const {
    return &vecInputValues;
}

unsigned int cExtObject::getNumberOfInputValues() const {
    return vecInputValues.getNumberOfElements();
}

void cExtObject::setNumberOfInputValues(unsigned int uiNumberOfInputValues) {
    vecInputValues.resize(uiNumberOfInputValues);
}

// Evaluation

template <class tEvaluation>
bool cExtObject::callRoot(tEvaluation evaluation) const {
    // Checked before the root is looked up, because a root may call itself directly or through
    // others. Past the allowed depth the evaluation fails with false instead of running on.
    const cExternalCallDepth depth;
    if (!depth.isAllowed()) return false;
    cExtObject* pThis = const_cast<cExtObject*>(this);
    cRoot* pRoot = pThis->getAccessibleRootObject(lIdentifier);
    if (pRoot == nullptr) return false;
    // The root must know its caller while it is evaluated, since external subobjects in it address
    // the subobjects of this element. The result is kept in a variable so that the link is taken
    // off on success and on failure alike; a return in between would leave the root pointing to
    // this element.
    pRoot->setCallingQelElement(pThis);
    const bool bResult = evaluation(*pRoot);
    pRoot->unsetCallingQelElement();
    return bResult;
}

// Finds the pair by the address of its subobject. A null argument would match the first empty
// place, so callers pass an entry they have already checked.
const cExtObject::tSubobject* cExtObject::findPair(const cQelElement* pEntry) const {
    for (const tSubobject& pair : vecSubobjects) {
        if (pair.first == pEntry) return &pair;
    }
    return nullptr;
}

// Finds the entry that holds the object point and changes uiObjectPoint to the point within that
// entry. No called root runs on this path to give the output variables values, so they are set to
// 0 and do not keep what an earlier evaluation left in them.
cQelElement* cExtObject::prepareObjectPoint(unsigned int& uiObjectPoint) const {
    cQelElement* pEntry = const_cast<cQelElement*>(findObjectPoint(uiObjectPoint));
    if (pEntry == nullptr) return nullptr;
    const tSubobject* pPair = findPair(pEntry);
    if (pPair != nullptr) {
        for (cQelVariable* pVariable : pPair->second) pVariable->setIntegerValue(0);
    }
    return pEntry;
}

bool cExtObject::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                              std::list<cVectorProperty>& liVecProperties) const {
    // A nonzero point lies in a subobject, which is then evaluated without the called root.
    // prepareObjectPoint changes uiObjectPoint, so it must run in a statement of its own before
    // the point is passed on.
    if (uiObjectPoint != 0) {
        const cQelElement* pEntry = prepareObjectPoint(uiObjectPoint);
        return pEntry != nullptr &&
               pEntry->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
    }
    return callRoot(
        [&](cRoot& root) { return root.evalueObject(evaluePosition, 0, liVecProperties); });
}

bool cExtObject::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                              std::list<cVectorProperty>& liVecProperties,
                              const std::list<char>& liCType) {
    // Tested before the object point: when this type is requested, the evaluator gets the element
    // itself, and neither the called root nor a subobject is evaluated from here.
    if (isRequested(liCType, getType())) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (uiObjectPoint != 0) {
        cQelElement* pEntry = prepareObjectPoint(uiObjectPoint);
        return pEntry != nullptr &&
               pEntry->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
    }
    return callRoot([&](cRoot& root) {
        return root.evalueObject(evalueQelElement, 0, liVecProperties, liCType);
    });
}

unsigned long long cExtObject::getTimeNeed(unsigned long long ulMaxTime) const {
    // 0 stands for no bound. A bound of 1 to 5 is used up by the own cost and returned as it is.
    // This also keeps the subtraction below from giving 0, which the root would take as no bound:
    // of a bound of 20 the root gets 15, of a bound of 5 it would get 0.
    if (ulMaxTime >= 1 && ulMaxTime <= ulCallTime) return ulMaxTime;
    const cExternalCallDepth depth;
    // A call past the bound would go on without end.
    if (!depth.isAllowed()) return cExternalCallDepth::getRefusedTime(ulMaxTime);
    cExtObject* pThis = const_cast<cExtObject*>(this);
    cRoot* pRoot = pThis->getAccessibleRootObject(lIdentifier);
    // Without a root to call, just the own cost is left.
    if (pRoot == nullptr) return ulCallTime;
    // The caller is set and unset around the count as in callRoot, since the time of the root can
    // depend on the subobjects it is given.
    pRoot->setCallingQelElement(pThis);
    const unsigned long long ulBelow =
        pRoot->getTimeNeed((ulMaxTime != 0) ? ulMaxTime - ulCallTime : 0);
    pRoot->unsetCallingQelElement();
    return cExternalCallDepth::addOwnTime(ulBelow, ulCallTime, ulMaxTime);
}

// Variables

bool cExtObject::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    // The input values belong to this element and are unknown to the base class, so they are asked
    // here; the base class answers for the other parts the direction covers.
    if (coversThis(direction) && vecInputValues.isUsedVariable(pVariable)) return true;
    return cQelBranch::isUsedVariable(pVariable, direction);
}

std::set<cQelVariable*> cExtObject::getUsedVariables(edDirection direction) {
    std::set<cQelVariable*> setVariables = cQelBranch::getUsedVariables(direction);
    if (coversThis(direction)) {
        const std::set<cQelVariable*> setInputs = vecInputValues.getUsedVariables();
        setVariables.insert(setInputs.begin(), setInputs.end());
    }
    return setVariables;
}

bool cExtObject::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    // Both variables are checked before anything is changed, so a refused call leaves the input
    // values and the subobjects as they were.
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    vecInputValues.replaceVariable(pVariableOld, pVariableNew);
    return cQelBranch::replaceVariable(pVariableOld, pVariableNew);
}

bool cExtObject::isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction,
                                           const cQelElement* pCallingElement) const {
    if (coversThis(direction)) {
        // A subobject that asks from below sees only its own output variables.
        const bool bAll =
            direction == ED_THIS || direction == ED_THIS_AND_BELOW || pCallingElement == nullptr;
        // For a question from the second subobject, only the output variables of the second pair
        // count. Those of the first are unknown to it, even though this element defines both.
        for (const tSubobject& pair : vecSubobjects) {
            if (!bAll && pair.first != pCallingElement) continue;
            if (nVariableDefiners::contains(pair.second, pVariable)) return true;
        }
    }
    return cQelBranch::isDefinedVariableInternal(pVariable, direction, nullptr);
}

std::list<cQelVariable*> cExtObject::getDefinedVariablesInternal(
    edDirection direction, const cQelElement* pCallingElement) {
    std::list<cQelVariable*> liVariables;
    // The base class is asked separately for the parts above and below, so that the own output
    // variables come between them in the list.
    if (coversAbove(direction)) {
        liVariables = cQelBranch::getDefinedVariablesInternal(ED_ABOVE, pCallingElement);
    }
    if (coversThis(direction)) {
        const bool bAll =
            direction == ED_THIS || direction == ED_THIS_AND_BELOW || pCallingElement == nullptr;
        for (const tSubobject& pair : vecSubobjects) {
            if (!bAll && pair.first != pCallingElement) continue;
            liVariables.insert(liVariables.end(), pair.second.begin(), pair.second.end());
        }
    }
    if (coversBelow(direction)) {
        liVariables.splice(liVariables.end(),
                           cQelBranch::getDefinedVariablesInternal(ED_BELOW, pCallingElement));
    }
    return liVariables;
}

unsigned int cExtObject::enumerateVariablesForStoring(unsigned int uiLastVariableNumber) {
    // The numbers are written into the variables as their values, and storeXml later writes those
    // values, so this has to run before storing. Subobjects may share numbers because output
    // variables are known in their own subobject only. With a last number of 4, a first subobject
    // with two output variables gets 5 and 6, a second with one gets 5 again; if they define
    // nothing further, 6 is returned.
    unsigned int uiHighest = uiLastVariableNumber;
    for (tSubobject& pair : vecSubobjects) {
        // Every subobject starts again from the same number.
        unsigned int uiNumber = uiLastVariableNumber;
        for (cQelVariable* pVariable : pair.second) {
            if (pVariable != nullptr) pVariable->setIntegerValue(++uiNumber);
        }
        if (pair.first != nullptr) uiNumber = pair.first->enumerateVariablesForStoring(uiNumber);
        uiHighest = std::max(uiHighest, uiNumber);
    }
    return uiHighest;
}

// Subobjects and output variables

unsigned int cExtObject::getNumberOfSubobjects() const {
    return static_cast<unsigned int>(vecSubobjects.size());
}

// Subobjects count from 1. Null is returned for a number out of range and also for an empty place,
// so null alone does not tell that the place is missing.
cQelElement* cExtObject::getSubobject(unsigned int uiNumber) {
    if (uiNumber == 0 || uiNumber > vecSubobjects.size()) return nullptr;
    return vecSubobjects[uiNumber - 1].first;
}

const cQelElement* cExtObject::getSubobject(unsigned int uiNumber) const {
    return const_cast<cExtObject*>(this)->getSubobject(uiNumber);
}

unsigned int cExtObject::getNumberOfOutputVariables(unsigned int uiNumber) const {
    if (uiNumber == 0 || uiNumber > vecSubobjects.size()) return 0;
    return static_cast<unsigned int>(vecSubobjects[uiNumber - 1].second.size());
}

// Returns a copy of the list, but the pointers in it lead to the variables this element owns. They
// become invalid when the subobject is deleted or the number of variables is lowered past them.
cExtObject::tOutputVariables cExtObject::getOutputVariables(unsigned int uiNumber) const {
    if (uiNumber == 0 || uiNumber > vecSubobjects.size()) return tOutputVariables();
    return vecSubobjects[uiNumber - 1].second;
}

cQelVariable* cExtObject::getOutputVariable(unsigned int uiNumber, unsigned int uiVariable) {
    if (uiNumber == 0 || uiNumber > vecSubobjects.size()) return nullptr;
    return nVariableDefiners::get(vecSubobjects[uiNumber - 1].second, uiVariable);
}

// Returns the number reached, which can be higher than the number asked for. Shrinking goes from
// the end and stops at the first variable still in use: of four variables with the third in use, a
// request for one deletes the fourth, stops and returns 3. The order of the variables is thus kept
// without gaps.
unsigned int cExtObject::setNumberOfOutputVariables(unsigned int uiNumber, unsigned int uiCount) {
    if (uiNumber == 0 || uiNumber > vecSubobjects.size()) return 0;
    tOutputVariables& vecVariables = vecSubobjects[uiNumber - 1].second;
    if (uiCount > vecVariables.size()) {
        nVariableDefiners::appendNew(vecVariables, uiCount - vecVariables.size(), this);
    }
    while (uiCount < vecVariables.size() && vecVariables.back()->getNumberOfUsingElements() == 0) {
        delete vecVariables.back();
        vecVariables.pop_back();
    }
    return static_cast<unsigned int>(vecVariables.size());
}

void cExtObject::recount() {
    updateAllCounters();
}

bool cExtObject::addSubobject(cQelElement* pSubobject, unsigned int uiPosition,
                              unsigned int uiNumberOfOutputVariables) {
    // A root cannot be a subobject, this element or one above it would close a circle, and an
    // element that is already an entry would stand in two pairs. The tests come before takeOver,
    // so a refused element stays where it was.
    if (pSubobject == nullptr || pSubobject->getType() == 'r' || isThisOrAbove(pSubobject) ||
        isEntry(pSubobject)) {
        return false;
    }
    takeOver(pSubobject);
    tOutputVariables vecVariables;
    nVariableDefiners::appendNew(vecVariables, uiNumberOfOutputVariables, this);
    // Position 0 or one past the end appends. Otherwise the new subobject takes the given place
    // and the later ones move up: with three subobjects, position 2 makes the old second the
    // third. Both lists are changed at the same index.
    if (uiPosition == 0 || uiPosition > vecSubobjects.size()) {
        vecSubobjects.emplace_back(pSubobject, std::move(vecVariables));
        liUnderObjects.push_back(pSubobject);
    } else {
        vecSubobjects.emplace(vecSubobjects.begin() + (uiPosition - 1), pSubobject,
                              std::move(vecVariables));
        liUnderObjects.insert(std::next(liUnderObjects.begin(), uiPosition - 1), pSubobject);
    }
    recount();
    return true;
}

bool cExtObject::deleteSubobject(unsigned int uiNumber, bool bDeleteOld) {
    if (uiNumber == 0 || uiNumber > vecSubobjects.size()) return false;
    cQelElement* pSubobject = vecSubobjects[uiNumber - 1].first;
    // The output variables go with their pair, as nothing else would delete them afterwards.
    deleteVariables(vecSubobjects[uiNumber - 1].second);
    vecSubobjects.erase(vecSubobjects.begin() + (uiNumber - 1));
    liUnderObjects.erase(std::next(liUnderObjects.begin(), uiNumber - 1));
    recount();
    if (pSubobject != nullptr) {
        // The link is cut before deleteObject, because the entry has already left both lists and
        // the counters are settled. Otherwise the subobject would detach itself from a superior
        // that no longer holds it. When bDeleteOld is false, the subobject lives on without a
        // superior and the caller has to keep it.
        if (pSubobject->getSuperiorQelElement() == this) setSuperiorLink(pSubobject, nullptr);
        if (bDeleteOld) pSubobject->deleteObject();
    }
    return true;
}

void cExtObject::setNumberOfSubobjects(unsigned int uiCount, bool bDeleteOld) {
    // Grows with empty places that have no output variables and shrinks from the end, so the
    // remaining subobjects keep their numbers. The element is not valid until the new places are
    // filled.
    while (vecSubobjects.size() < uiCount) {
        vecSubobjects.emplace_back(nullptr, tOutputVariables());
        liUnderObjects.push_back(nullptr);
    }
    while (vecSubobjects.size() > uiCount) {
        deleteSubobject(static_cast<unsigned int>(vecSubobjects.size()), bDeleteOld);
    }
    recount();
}

bool cExtObject::setSubobject(unsigned int uiNumber, cQelElement* pSubobject, bool bDeleteOld) {
    // The refusals come before the places are added below, so a refused call does not leave new
    // empty places behind.
    if (pSubobject == nullptr || uiNumber == 0 || pSubobject->getType() == 'r' ||
        isThisOrAbove(pSubobject)) {
        return false;
    }
    // A number past the end first adds empty places: with one subobject, number 3 fills the third
    // place and leaves the second empty.
    if (uiNumber > vecSubobjects.size()) setNumberOfSubobjects(uiNumber, true);
    cQelElement* pOld = vecSubobjects[uiNumber - 1].first;
    if (pOld == pSubobject) return true;
    // Another own entry leaves its place empty.
    takeOver(pSubobject);
    // Read again, because takeOver can change the pairs. The output variables of the place are not
    // touched and now serve the new subobject.
    pOld = vecSubobjects[uiNumber - 1].first;
    vecSubobjects[uiNumber - 1].first = pSubobject;
    *std::next(liUnderObjects.begin(), uiNumber - 1) = pSubobject;
    recount();
    // The old subobject is unlinked only after its place is taken and the counters are settled, so
    // that deleting it does not reach back into this element.
    if (pOld != nullptr) {
        if (pOld->getSuperiorQelElement() == this) setSuperiorLink(pOld, nullptr);
        if (bDeleteOld) pOld->deleteObject();
    }
    return true;
}

// Brings the pairs in line with liUnderObjects after the base class has changed the entries. Both
// lists are walked together, and one step of looking ahead tells what happened. With pairs A, B,
// C, the entries A, C mean that B was removed, and A, X, B, C that X was inserted. With A, X, C, X
// has replaced B and takes over its output variables. When both lists already agree, nothing
// changes, so an extra call does no harm.
void cExtObject::syncSubobjects() {
    auto itPair = vecSubobjects.begin();
    auto itEntry = liUnderObjects.begin();
    while (itEntry != liUnderObjects.end()) {
        cQelElement* pEntry = *itEntry;
        if (itPair == vecSubobjects.end()) {
            // Inserting can move the storage of the vector, so the iterator is taken from the
            // result and set behind the new pair. It then equals the end again, and further
            // entries are appended the same way.
            itPair = vecSubobjects.emplace(itPair, pEntry, tOutputVariables()) + 1;
            ++itEntry;
            continue;
        }
        if (itPair->first == pEntry) {
            ++itPair;
            ++itEntry;
            continue;
        }
        const auto itNextPair = std::next(itPair);
        // A null entry is left out of this test, since it would match any empty place that follows
        // and a pair would be deleted that was not removed. The test for an insertion below leaves
        // out an empty pair for the same reason.
        if (pEntry != nullptr && itNextPair != vecSubobjects.end() && itNextPair->first == pEntry) {
            // The pair's entry was removed.
            deleteVariables(itPair->second);
            // The entry is not advanced: the iterator returned by erase stands on the pair that
            // matches it, and the next pass steps over both.
            itPair = vecSubobjects.erase(itPair);
            continue;
        }
        const auto itNextEntry = std::next(itEntry);
        if (itPair->first != nullptr && itNextEntry != liUnderObjects.end() &&
            *itNextEntry == itPair->first) {
            // An entry was inserted in front of the pair.
            itPair = vecSubobjects.emplace(itPair, pEntry, tOutputVariables()) + 1;
            ++itEntry;
            continue;
        }
        // The entry took the place of the pair's subobject.
        itPair->first = pEntry;
        ++itPair;
        ++itEntry;
    }
    // Pairs left over have no entry any more. Their variables are deleted before the pairs are
    // erased, as the pairs hold only raw pointers to them.
    for (auto itRest = itPair; itRest != vecSubobjects.end(); ++itRest) {
        deleteVariables(itRest->second);
    }
    vecSubobjects.erase(itPair, vecSubobjects.end());
}

void cExtObject::entriesChanged() {
    syncSubobjects();
}

void cExtObject::cutConnectionsTo(const cQelElement* pQelElement) {
    if (pQelElement == nullptr) return;
    cQelElement::cutConnectionsTo(pQelElement);
    bool bFound = false;
    // The place is emptied, not removed, in both lists alike. The other subobjects keep their
    // numbers and the output variables of the place stay for a later setSubobject.
    for (cQelElement*& pEntry : liUnderObjects) {
        if (pEntry != pQelElement) continue;
        pEntry = nullptr;
        bFound = true;
    }
    for (tSubobject& pair : vecSubobjects) {
        if (pair.first == pQelElement) pair.first = nullptr;
    }
    // Only an entry lost here changes the counts of this element, so other cuts skip the recount.
    if (bFound) updateAllCounters();
}

// Editing

bool cExtObject::insertElement(cQelElement* pElement, char cType, unsigned int uiElementPoint,
                               bool bAbsolute, bool bCheckVariables) {
    // The base class edits the entries without regard to output variables, so the pairs have to
    // follow. A new entry gets a pair without output variables; setNumberOfOutputVariables can add
    // them afterwards.
    const bool bDone =
        cQelBranch::insertElement(pElement, cType, uiElementPoint, bAbsolute, bCheckVariables);
    if (bDone) syncSubobjects();
    return bDone;
}

bool cExtObject::insertObjectInElement(cQelElement* pObject, char cType,
                                       unsigned int uiElementPoint, bool bBefore, bool bAbsolute) {
    const bool bDone =
        cQelBranch::insertObjectInElement(pObject, cType, uiElementPoint, bBefore, bAbsolute);
    if (bDone) syncSubobjects();
    return bDone;
}

bool cExtObject::overwriteObjectWithObject(cQelElement* pObject, char cType,
                                           unsigned int uiElementPoint, bool bDeleteOld,
                                           bool bAbsolute) {
    // When one entry is replaced by another, syncSubobjects keeps the pair, so the new object
    // inherits the output variables of the old one.
    const bool bDone = cQelBranch::overwriteObjectWithObject(pObject, cType, uiElementPoint,
                                                             bDeleteOld, bAbsolute);
    if (bDone) syncSubobjects();
    return bDone;
}

cQelElement* cExtObject::cutElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                    bool bCheckVariables) {
    cQelElement* pCut = cQelBranch::cutElement(cType, uiElementPoint, bAbsolute, bCheckVariables);
    // When the part cut was an entry of this element, its pair goes too and the subobjects behind
    // it move down by one. Null means nothing was cut, and the pairs are left alone.
    if (pCut != nullptr) syncSubobjects();
    return pCut;
}

int cExtObject::moveLimbElement(char cType, unsigned int uiElementPoint, int iHowfar,
                                bool bAbsolute) {
    const int iMoved = cQelBranch::moveLimbElement(cType, uiElementPoint, iHowfar, bAbsolute);
    if (iMoved != 0) syncSubobjects();
    return iMoved;
}

// Copying

cQelElement* cExtObject::copyElement(char cType, unsigned int uiElementPoint,
                                     bool bAbsolute) const {
    // Point 0 means this element alone: the copy has its subobject places and output variables but
    // no subobjects.
    if (uiElementPoint == 0) return new cExtObject(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

cQelElement* cExtObject::copyInternal(unsigned int uiObjectPoint) const {
    // The copy is built with the identifier and input values and without a superior; the pairs are
    // added below straight into both lists, so the counters are set once at the end.
    cExtObject* pCopy = new cExtObject(lIdentifier, vecInputValues);
    pCopy->liUnderObjects.reserve(vecSubobjects.size());
    // The pairs before the part copied stay, empty, so that external
    // subobjects in the called object still address the right subobject.
    unsigned int uiLeft = uiObjectPoint;
    // uiLeft counts down the points still to pass. A filled place takes one more than the object
    // points of its subobject, an empty one none. If the first subobject has 2 object points, it
    // takes 3: point 4 leaves 1 for the second, which is copied whole from its point 0, and point
    // 5 leaves 2, so it is copied from its point 1.
    bool bCovered = (uiObjectPoint == 0);
    for (const tSubobject& pair : vecSubobjects) {
        unsigned int uiFrom = 0;
        if (uiObjectPoint != 0) {
            const unsigned int uiOwned =
                (pair.first != nullptr) ? pair.first->getNumberOfObjectPoints() + 1 : 0;
            // uiLeft is at least 1 here, so an empty place is always passed over and the
            // subtraction of 1 below cannot wrap around.
            if (uiLeft > uiOwned) {
                uiLeft -= uiOwned;
                pCopy->vecSubobjects.emplace_back(nullptr, tOutputVariables());
                pCopy->liUnderObjects.push_back(nullptr);
                continue;
            }
            uiFrom = uiLeft - 1;
            bCovered = true;
        }
        cQelElement* pSubobjectCopy = nullptr;
        if (pair.first != nullptr) {
            pSubobjectCopy = pair.first->copyInternal(uiFrom);
            if (pSubobjectCopy == nullptr) {
                // The copy made so far is given up as a whole, with the subobjects already linked
                // to it, so that the caller gets either a complete copy or null.
                pCopy->deleteObject();
                return nullptr;
            }
            setSuperiorLink(pSubobjectCopy, pCopy);
        }
        tOutputVariables vecVariables;
        // The copied subobject still uses the output variables of the original. They are replaced
        // one for one by new variables that the copy defines; without this the copy would depend
        // on variables that are deleted with the original.
        nVariableDefiners::appendNew(vecVariables, pair.second.size(), pCopy);
        if (pSubobjectCopy != nullptr) {
            nVariableDefiners::replaceAll(pair.second, vecVariables, pSubobjectCopy);
        }
        pCopy->vecSubobjects.emplace_back(pSubobjectCopy, std::move(vecVariables));
        pCopy->liUnderObjects.push_back(pSubobjectCopy);
        // Only the subobject that holds the point is copied. The places after it are dropped, as
        // they do not shift the numbers of those in front.
        if (uiObjectPoint != 0) break;
    }
    // The point lies past the last subobject, so there is nothing to copy.
    if (!bCovered) {
        pCopy->deleteObject();
        return nullptr;
    }
    pCopy->updateCounters();
    return pCopy;
}

// Comparison

bool cExtObject::equalElementInternal(const cQelElement& ofQelElement,
                                      tMapRoots& mapEqualRootObjects,
                                      tMapElements& mapEqualDefinedVariables,
                                      bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != 'o') return false;
    const cExtObject* pOther = dynamic_cast<const cExtObject*>(&ofQelElement);
    // Compares this element without its subobjects: the identifier, the number of places, the
    // input values and, below, the number of output variables in each place. The subobjects are
    // compared by the base class in equalInternal.
    if (pOther == nullptr || pOther->lIdentifier != lIdentifier ||
        pOther->vecSubobjects.size() != vecSubobjects.size() ||
        !vecInputValues.equalInternal(pOther->vecInputValues, mapEqualRootObjects,
                                      mapEqualDefinedVariables, bCheckExternalObjects)) {
        return false;
    }
    for (size_t uiPair = 0; uiPair < vecSubobjects.size(); ++uiPair) {
        if (vecSubobjects[uiPair].second.size() != pOther->vecSubobjects[uiPair].second.size()) {
            return false;
        }
    }
    return true;
}

// Expects both elements to have the same identifier, which both callers check first, as the root
// of the other is looked up with the own number. Each element looks it up from its own place, so
// the same number can lead to two different roots.
bool cExtObject::calledRootsEqual(const cExtObject& other, tMapRoots& mapEqualRootObjects,
                                  tMapElements& mapEqualDefinedVariables) const {
    const cRoot* pOwn = const_cast<cExtObject*>(this)->getAccessibleRootObject(lIdentifier);
    const cRoot* pOthers = const_cast<cExtObject&>(other).getAccessibleRootObject(lIdentifier);
    // Also covers the case that neither element finds a root; if just one is missing, the two are
    // unequal.
    if (pOwn == pOthers) return true;
    if (pOwn == nullptr || pOthers == nullptr) return false;
    const auto itPair = mapEqualRootObjects.find(pOwn);
    // A root that has been paired, or is being compared right now, matches only the root it was
    // paired with.
    if (itPair != mapEqualRootObjects.end()) return itPair->second == pOthers;
    // Entered before the roots are compared: roots that call themselves
    // would otherwise be compared without end.
    mapEqualRootObjects[pOwn] = pOthers;
    if (pOwn->equalInternal(*pOthers, mapEqualRootObjects, mapEqualDefinedVariables, true)) {
        return true;
    }
    // The pairing was an assumption and has failed. If it stayed, a later comparison would find it
    // and take the two roots for equal.
    mapEqualRootObjects.erase(pOwn);
    return false;
}

bool cExtObject::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                               tMapElements& mapEqualDefinedVariables,
                               bool bCheckExternalObjects) const {
    if (!equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                              bCheckExternalObjects)) {
        return false;
    }
    // The cast needs no check, since equalElementInternal has already returned false for an object
    // of another class.
    const cExtObject& other = static_cast<const cExtObject&>(ofQelElement);
    if (bCheckExternalObjects &&
        !calledRootsEqual(other, mapEqualRootObjects, mapEqualDefinedVariables)) {
        return false;
    }
    // Entered first, so that the output variables used below match through the map.
    mapEqualDefinedVariables[this] = &ofQelElement;
    return cQelBranch::equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                     bCheckExternalObjects);
}

bool cExtObject::equalValuesSetInternal(const cQelVariable* pVariableOwn,
                                        const cQelElement& element,
                                        const cQelVariable* pVariableElement,
                                        tMapRoots& mapEqualRootObjects,
                                        tMapElements& mapEqualDefinedVariables,
                                        bool bCheckExternalObjects) const {
    if (pVariableOwn == pVariableElement) return true;
    if (element.getType() != 'o') return false;
    const cExtObject* pOther = dynamic_cast<const cExtObject*>(&element);
    // Output variables stand in the pairs, so without subobjects on both sides there is no place
    // at which the two variables could match.
    if (pOther == nullptr || vecSubobjects.empty() || pOther->vecSubobjects.empty()) return false;
    bool bPlaced = false;
    // The two variables must stand in the same subobject at the same index. If the own variable is
    // the first of the second subobject and the other one the second there, the first index
    // already shows the difference and the result is false.
    for (size_t uiPair = 0; uiPair < vecSubobjects.size() && !bPlaced; ++uiPair) {
        const tOutputVariables& vecOwn = vecSubobjects[uiPair].second;
        const tOutputVariables vecNone;
        // A place the other element does not have counts as one without output variables, so an
        // own variable found there ends the comparison with false.
        const tOutputVariables& vecOthers = (uiPair < pOther->vecSubobjects.size())
                                                ? pOther->vecSubobjects[uiPair].second
                                                : vecNone;
        const size_t uiLength = std::max(vecOwn.size(), vecOthers.size());
        for (size_t uiIndex = 0; uiIndex < uiLength; ++uiIndex) {
            const bool bOwnHere = uiIndex < vecOwn.size() && vecOwn[uiIndex] == pVariableOwn;
            const bool bOthersHere =
                uiIndex < vecOthers.size() && vecOthers[uiIndex] == pVariableElement;
            if (bOwnHere != bOthersHere) return false;
            if (bOwnHere) {
                bPlaced = true;
                break;
            }
        }
    }
    // Neither variable is an output variable of its element, so the elements do not define them.
    if (!bPlaced) return false;
    // If the two elements are already paired, the matching place is enough. This also ends the
    // comparison when an input value leads back to an output variable of this element.
    const auto itPair = mapEqualDefinedVariables.find(this);
    if (itPair != mapEqualDefinedVariables.end() && itPair->second == &element) return true;
    if (!bCheckExternalObjects) {
        if (pOther->lIdentifier != lIdentifier) return false;
    } else if (pOther->lIdentifier != lIdentifier ||
               !calledRootsEqual(*pOther, mapEqualRootObjects, mapEqualDefinedVariables)) {
        return false;
    }
    // Paired while the input values are compared: one may be an own variable.
    mapEqualDefinedVariables[this] = &element;
    if (vecInputValues.equalInternal(pOther->vecInputValues, mapEqualRootObjects,
                                     mapEqualDefinedVariables, bCheckExternalObjects)) {
        return true;
    }
    // Taken back on failure only; after success the pairing stays for the comparisons that follow.
    mapEqualDefinedVariables.erase(this);
    return false;
}

// Storing

bool cExtObject::storeXml(std::ostream& ostream) const {
    bool bStored = true;
    ostream << "<obj identifier=\"" << lIdentifier << "\">" << std::endl;
    vecInputValues.storeXml(ostream);
    for (const tSubobject& pair : vecSubobjects) {
        // An empty place is left out and the result becomes false, but writing goes on, so the
        // text stays well formed and holds the other subobjects.
        if (pair.first == nullptr) {
            bStored = false;
            continue;
        }
        ostream << "<subobject>" << std::endl;
        // The output variables come before the subobject because the reader looks for them in the
        // first child and needs to know them before it reads the element that uses them.
        if (pair.second.empty()) {
            ostream << "<output_variables/>" << std::endl;
        } else {
            ostream << "<output_variables>" << std::endl;
            for (const cQelVariable* pVariable : pair.second) {
                if (pVariable == nullptr) {
                    bStored = false;
                    continue;
                }
                // Integers: a floating form of large numbers would not read back.
                ostream << "<variable>" << pVariable->getIntegerValue() << "</variable>"
                        << std::endl;
            }
            ostream << "</output_variables>" << std::endl;
        }
        if (!pair.first->storeXml(ostream)) bStored = false;
        ostream << "</subobject>" << std::endl;
    }
    ostream << "</obj>" << std::endl;
    return bStored && ostream.good();
}

unsigned long long cExtObject::getCompressedSize() const {
    // The domains in force at this element decide the widths, so the same element can have another
    // size under another superior.
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validDomains = validDomainsInForce.get();
    const cCallDomains domains(validDomains);
    const unsigned int uiFields = domains.getNumberOfFields();
    // Adds up what storeBit writes. With fields of 8, 4, 4 and 4 bits, input values of 10 bits and
    // two empty subobjects, the sum is 4 + 8 + 4 + 10 + 4 + 2 * 4 + 2 * 4 = 46 bits.
    unsigned long long ulBits = uiCodeBits;
    if (uiFields >= uiFieldIdentifier) ulBits += domains.getFieldSize(uiFieldIdentifier);
    if (uiFields >= uiFieldInputs) {
        ulBits += domains.getFieldSize(uiFieldInputs);
        const cTypeDomain inputDomain(validDomains, cTypeExtObjectInput(lIdentifier));
        const cDomainVectorBasis* pInput = inputDomain.getVector();
        if (pInput != nullptr && domains.getVariableDomain() != nullptr) {
            ulBits += vecInputValues.getCompressedSize(*pInput, *domains.getVariableDomain());
        }
    }
    if (uiFields >= uiFieldSubobjects) ulBits += domains.getFieldSize(uiFieldSubobjects);
    if (uiFields >= uiFieldOutputs) {
        ulBits += domains.getFieldSize(uiFieldOutputs) * vecSubobjects.size();
    }
    for (const tSubobject& pair : vecSubobjects) {
        // An empty place takes the bits of the code 0 that storeBit writes for it.
        ulBits += (pair.first != nullptr) ? pair.first->getCompressedSize() : uiCodeBits;
    }
    return ulBits;
}

bool cExtObject::storeBit(std::ostream& stream, char& cRestBits,
                          unsigned char& uiRestBitPosition) const {
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeExtObject, uiCodeBits)) {
        return false;
    }
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validDomains = validDomainsInForce.get();
    const cCallDomains domains(validDomains);
    const cDomainIntegerBasis* pIdentifier = domains.getField(uiFieldIdentifier);
    const cTypeDomain inputDomain(validDomains, cTypeExtObjectInput(lIdentifier));
    const cDomainVectorBasis* pInput = inputDomain.getVector();
    const unsigned int uiInputs = getNumberOfInputValues();
    // Settles before the first value is written whether the domains can hold the element: the
    // identifier must lie in its field, and the input domain, chosen by the identifier, must have
    // an element domain for the last input value. The pointers used below without a test are
    // checked here.
    if (domains.getNumberOfFields() < uiFieldSubobjects ||
        (!vecSubobjects.empty() && domains.getNumberOfFields() < uiFieldOutputs) ||
        pIdentifier == nullptr || !pIdentifier->isUnscaledElement(lIdentifier) ||
        pInput == nullptr || domains.getVariableDomain() == nullptr ||
        (uiInputs != 0 && pInput->getElementDomain(uiInputs) == nullptr)) {
        return false;
    }
    // The first part that fails ends the chain, so nothing is written after it. restoreBitParts
    // reads the parts in this same order.
    if (!pIdentifier->storeUnscaledValue(lIdentifier, stream, cRestBits, uiRestBitPosition) ||
        !cNumberedDomain::storeCount(domains.getField(uiFieldInputs), uiInputs, stream, cRestBits,
                                     uiRestBitPosition) ||
        !vecInputValues.store(stream, cRestBits, uiRestBitPosition, *pInput,
                              *domains.getVariableDomain()) ||
        !cNumberedDomain::storeCount(domains.getField(uiFieldSubobjects), vecSubobjects.size(),
                                     stream, cRestBits, uiRestBitPosition)) {
        return false;
    }
    bool bStored = true;
    for (const tSubobject& pair : vecSubobjects) {
        if (!cNumberedDomain::storeCount(domains.getField(uiFieldOutputs), pair.second.size(),
                                         stream, cRestBits, uiRestBitPosition)) {
            return false;
        }
        if (pair.first == nullptr) {
            // Code 0 keeps the place in the stream, so that the subobjects after it can still be
            // read at their numbers. The incomplete element is reported by false at the end, while
            // a failed write returns at once.
            if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, 0, uiCodeBits)) {
                return false;
            }
            bStored = false;
        } else if (!pair.first->storeBit(stream, cRestBits, uiRestBitPosition)) {
            return false;
        }
    }
    return bStored;
}

// Readers

void cExtObject::appendRead(cQelElement* pSubobject, tOutputVariables&& vecVariables) {
    // A null subobject is appended too, as an empty place, which keeps both lists in step and
    // gives its output variables an owner.
    if (pSubobject != nullptr) setSuperiorLink(pSubobject, this);
    vecSubobjects.emplace_back(pSubobject, std::move(vecVariables));
    liUnderObjects.push_back(pSubobject);
}

void cExtObject::restoreBitParts(cReadBits& iBitStream, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables,
                                 const cDomains& validDomains, cRoot* pNextRoot) {
    // The bits of the element's code are not read here; reading starts at the identifier. Negative
    // values in outStatus end the reading, while 2 marks an irregularity after which it goes on.
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pNextRoot == nullptr) {
        mergeStatus(outStatus, -2);
        return;
    }
    const cCallDomains domains(validDomains);
    const cDomainIntegerBasis* pIdentifier = domains.getField(uiFieldIdentifier);
    if (domains.getNumberOfFields() < uiFieldSubobjects || pIdentifier == nullptr) {
        mergeStatus(outStatus, -2);
        return;
    }
    // Must be read before the input values, as the identifier chooses the domain they are read
    // with.
    lIdentifier = pIdentifier->restoreIntegerValue(iBitStream, outStatus);
    if (outStatus < 0) return;
    const unsigned long long ulInputs =
        cNumberedDomain::restoreCount(domains.getField(uiFieldInputs), iBitStream, outStatus);
    if (outStatus < 0) return;
    const cTypeDomain inputDomain(validDomains, cTypeExtObjectInput(lIdentifier));
    const cDomainVectorBasis* pInput = inputDomain.getVector();
    // The reader of the input vector takes an unsigned int, so a larger count is refused instead
    // of being cut short by the cast.
    if (pInput == nullptr || domains.getVariableDomain() == nullptr || ulInputs > UINT_MAX) {
        mergeStatus(outStatus, -2);
        return;
    }
    if (ulInputs != 0) {
        // Read with a status of its own, so that any failure in the vector reaches the caller as
        // -2, while a milder status is merged unchanged.
        int iStatus = 0;
        const cVectorExtObject read(iBitStream, iStatus, liDefinedVariables, pInput,
                                    domains.getVariableDomain(),
                                    static_cast<unsigned int>(ulInputs));
        if (iStatus < 0) {
            mergeStatus(outStatus, -2);
            return;
        }
        mergeStatus(outStatus, iStatus);
        vecInputValues = read;
        // The assignment has replaced the vector set up in the constructor, so it is bound to this
        // element again.
        vecInputValues.setDefiningQelElement(this, false);
    }
    const unsigned long long ulSubobjects =
        cNumberedDomain::restoreCount(domains.getField(uiFieldSubobjects), iBitStream, outStatus);
    if (outStatus < 0) return;
    if (ulSubobjects != 0 && domains.getNumberOfFields() < uiFieldOutputs) {
        mergeStatus(outStatus, -2);
        return;
    }
    // Every subobject takes at least its code's bits, so the count cannot
    // outgrow the stream.
    for (unsigned long long ulSubobject = 0; ulSubobject < ulSubobjects; ++ulSubobject) {
        const unsigned long long ulOutputs =
            cNumberedDomain::restoreCount(domains.getField(uiFieldOutputs), iBitStream, outStatus);
        if (outStatus < 0) return;
        // The output variables take no bits of their own.
        if (!cReadBudget::spend(ulOutputs, sizeof(cQelVariable) + sizeof(cQelVariable*))) {
            mergeStatus(outStatus, -2);
            return;
        }
        // The output variables are known in their subobject only.
        const cDefinedVariablesScope scope(liDefinedVariables);
        tOutputVariables vecVariables;
        // The variables are entered in liDefinedVariables before the subobject is read, because it
        // refers to them by their numbers. The scope above takes effect for one pass, so the next
        // subobject does not see them.
        nVariableDefiners::appendNumbered(vecVariables, ulOutputs, this, liDefinedVariables);
        cQelElement* pSubobject = cQelElement::restoreInternal(
            iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
        // Appended before the status is tested, so that after a failed reading the variables and
        // any subobject returned still belong to this element and do not leak.
        appendRead(pSubobject, std::move(vecVariables));
        if (outStatus < 0) return;
        if (pSubobject == nullptr) mergeStatus(outStatus, 2);
    }
}

void cExtObject::restoreXmlSubobject(const TiXmlElement* pXmlElement, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables) {
    // The output variables are known in their subobject only.
    const cDefinedVariablesScope scope(liDefinedVariables);
    tOutputVariables vecVariables;
    const TiXmlElement* pChild = pXmlElement->FirstChildElement();
    // The list of output variables may be missing; the first child is then the subobject itself,
    // with no output variables.
    if (pChild != nullptr && pChild->ValueStr() == "output_variables") {
        nVariableDefiners::restoreXml(pChild, outStatus, liDefinedVariables, this, vecVariables);
        pChild = pChild->NextSiblingElement();
    }
    cQelElement* pSubobject = nullptr;
    if (pChild != nullptr) {
        pSubobject = cQelElement::restoreXml(pChild, outStatus, liDefinedVariables);
    }
    // Appended whatever the status, so that the variables already created are owned by a pair and
    // deleted with this element.
    appendRead(pSubobject, std::move(vecVariables));
    if (outStatus >= 0 && pSubobject == nullptr) mergeStatus(outStatus, 2);
}

void cExtObject::restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "obj") {
        mergeStatus(outStatus, -2);
        return;
    }
    // The full 64 bits: a shorter reading would call another object.
    long long lRead = 0;
    // Range and form are checked by the reading. A missing or malformed number is noted as status
    // 2 and the rest is still read.
    if (readDecimalText(pXmlElement->Attribute("identifier"), LLONG_MIN, LLONG_MAX, lRead)) {
        lIdentifier = lRead;
    } else {
        mergeStatus(outStatus, 2);
    }
    bool bInputRead = false;
    for (const TiXmlNode* pNode = pXmlElement->FirstChild(); pNode != nullptr;
         pNode = pNode->NextSibling()) {
        const TiXmlElement* pChild = pNode->ToElement();
        if (pChild == nullptr) {
            const int iType = pNode->Type();
            // Comments and declarations are passed over silently. Other nodes that are no
            // elements, such as text between the tags, are skipped with status 2.
            if (iType != TiXmlNode::TINYXML_COMMENT && iType != TiXmlNode::TINYXML_DECLARATION) {
                mergeStatus(outStatus, 2);
            }
            continue;
        }
        const std::string& szName = pChild->ValueStr();
        if (szName == "vector") {
            const char* szType = pChild->Attribute("type");
            // The first vector of this type gives the input values; a second one, or one of
            // another type, is skipped with a note. The null test must come before the string is
            // built, since a std::string must not be made from a null pointer.
            if (bInputRead || szType == nullptr || std::string(szType) != "externObjectInput") {
                mergeStatus(outStatus, 2);
                continue;
            }
            bInputRead = true;
            const cVectorExtObject read(pChild, outStatus, liDefinedVariables);
            // Returns before the assignment, so a vector that failed to read does not replace the
            // input values.
            if (outStatus < 0) return;
            vecInputValues = read;
            vecInputValues.setDefiningQelElement(this, false);
        } else if (szName == "subobject") {
            restoreXmlSubobject(pChild, outStatus, liDefinedVariables);
        } else {
            mergeStatus(outStatus, 2);
        }
        // Ends at the first failure; the subobjects read before it stay in the element.
        if (outStatus < 0) return;
    }
}

}  // namespace qel
