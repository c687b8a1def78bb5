/*
 * Evaluates the under-function, puts its value into the one variable this element defines and
 * passes evaluation on to the subobject, which can read that variable. The same variable holds a
 * number for storing, and storeXml writes whatever it holds, so the numbering has to come before
 * storing with no evaluation or time query in between. Reading takes the under-function with the
 * variables above, then the subobject with this element's variable in front. A copy gets a
 * variable of its own, to which copyInternal redirects the copied subobject.
 */
#include "kinds/cFunction.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>

#include "elements/cDefinedVariablesScope.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "kinds/cExpressionDomains.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cUnderFunction.h"
#include "values/cReadBits.h"
#include "values/nBitStream.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

constexpr unsigned int uiCodeFunction = 11;
// Wide enough for the code 11 (binary 1011); storeBit and getCompressedSize both use it, so the
// size stays in step with what is written.
constexpr unsigned char uiCodeBits = 4;

}  // namespace

cFunction::cFunction(const cUnderFunction& inUnderFunction, cQelElement* pInUnderObject,
                     cQelElement* pInSuperiorElement)
    : cQelLimb(pInUnderObject, pInSuperiorElement), pUnderFunction(nullptr), definedVariable(this) {
    // The pointer is still null here, so the delete inside setUnderFunction has nothing to free.
    setUnderFunction(inUnderFunction);
    enterIntoSuperior(pInSuperiorElement);
}

// The tree belongs to this element from here on and is deleted in the destructor, so the caller
// must neither delete it nor give it to a second element.
cFunction::cFunction(cUnderFunction* pInUnderFunction, cQelElement* pInUnderObject,
                     cQelElement* pInSuperiorElement)
    : cQelLimb(pInUnderObject, pInSuperiorElement),
      pUnderFunction(pInUnderFunction != nullptr ? pInUnderFunction : new cFunctionValue(0.0)),
      definedVariable(this) {
    // As a copy would be: the tree's elements refer to this element, and no
    // value is fitted to a domain.
    pUnderFunction->setDefiningQelElement(this, false);
    enterIntoSuperior(pInSuperiorElement);
}

cFunction::cFunction(const cFunction& function)
    : cQelLimb(function), pUnderFunction(nullptr), definedVariable(this) {
    if (function.pUnderFunction != nullptr) {
        setUnderFunction(*function.pUnderFunction);
    } else {
        // A source left without an under-function by a failed read gives a copy with the value 0,
        // so a copy has one in either case.
        setUnderFunction(cFunctionValue(0.0));
    }
}

cFunction::cFunction(cReadBits& iBitStream, int& outStatus,
                     std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                     cRoot* pNextRoot)
    : cQelLimb(nullptr, nullptr), pUnderFunction(nullptr), definedVariable(this) {
    // A constructor cannot return a failure: a negative outStatus tells the caller that the
    // element may lack its under-function or subobject.
    restoreBitParts(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cFunction::cFunction(const TiXmlElement* pXmlElement, int& outStatus,
                     std::list<cQelVariable*>& liDefinedVariables)
    : cQelLimb(nullptr, nullptr), pUnderFunction(nullptr), definedVariable(this) {
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
}

cFunction::~cFunction() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
    delete pUnderFunction;
}

char cFunction::getType() const {
    return 'f';
}

bool cFunction::isValidQelElement() const {
    return pUnderFunction != nullptr && pUnderFunction->isValid() && cQelLimb::isValidQelElement();
}

// Evaluation

bool cFunction::computeVariable() const {
    // Changes the mutable variable from a const method, so evaluating a const object still alters
    // state that the subobject reads. Two evaluations of the same object must therefore not
    // overlap.
    if (pUnderFunction == nullptr) return false;
    definedVariable.setValue(pUnderFunction->getValue());
    return true;
}

bool cFunction::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                             std::list<cVectorProperty>& liVecProperties) const {
    // The order matters: the variable has to hold its new value before the subobject is evaluated.
    // Without a subobject the variable is left as it was. The object point goes on unchanged, as
    // this element defines a single value and has no points of its own to choose from.
    if (pUnderObject == nullptr || !computeVariable()) return false;
    return pUnderObject->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
}

bool cFunction::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                             std::list<cVectorProperty>& liVecProperties,
                             const std::list<char>& liCType) {
    // When the list names 'f', the evaluator gets the whole element, and this method neither sets
    // the variable nor enters the subobject. Otherwise the element is passed through and the
    // evaluator travels on to the subobject.
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (pUnderObject == nullptr || !computeVariable()) return false;
    return pUnderObject->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
}

unsigned long long cFunction::getTimeNeed(unsigned long long ulMaxTime) const {
    // A limit of 1 is answered at once, without computing the variable or walking the tree; 0
    // means no limit.
    if (ulMaxTime == 1) return 1;
    // The subobject's cost is taken with the variable in force.
    computeVariable();
    const unsigned long long ulOwn =
        (pUnderFunction != nullptr) ? pUnderFunction->getTimeNeed(ulMaxTime) : 0;
    // Besides saving the walk through the subobject, this return keeps ulMaxTime - ulOwn above 0
    // further down. A 0 handed on would be taken as "no limit".
    if (ulMaxTime != 0 && ulOwn >= ulMaxTime) return ulMaxTime;
    if (pUnderObject == nullptr) return ulOwn;
    if (ulMaxTime == 0) return ulOwn + pUnderObject->getTimeNeed(0);
    // With a limit of 10 and an own cost of 3 the subobject may report up to 7. The minimum below
    // holds the result at 10 even if it reports more.
    const unsigned long long ulTotal = ulOwn + pUnderObject->getTimeNeed(ulMaxTime - ulOwn);
    return std::min(ulTotal, ulMaxTime);
}

unsigned long long cFunction::getCompressedSize() const {
    // Counts the same three parts that storeBit writes: code, under-function, subobject. The
    // variable's number takes no bits, so it is not counted.
    unsigned long long ulBits = uiCodeBits;
    if (pUnderFunction != nullptr) ulBits += pUnderFunction->getCompressedSize();
    if (pUnderObject != nullptr) ulBits += pUnderObject->getCompressedSize();
    return ulBits;
}

// Variables

bool cFunction::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    // The under-function is part of this element, so it is asked just when the direction covers
    // the element itself; the limb's own search deals with the rest.
    if (coversThis(direction) && pUnderFunction != nullptr &&
        pUnderFunction->isUsedVariable(pVariable)) {
        return true;
    }
    return cQelLimb::isUsedVariable(pVariable, direction);
}

std::set<cQelVariable*> cFunction::getUsedVariables(edDirection direction) {
    std::set<cQelVariable*> setVariables;
    if (coversThis(direction) && pUnderFunction != nullptr) {
        setVariables = pUnderFunction->getUsedVariables();
    }
    const std::set<cQelVariable*> setLimb = cQelLimb::getUsedVariables(direction);
    setVariables.insert(setLimb.begin(), setLimb.end());
    return setVariables;
}

bool cFunction::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    // A refusal by the under-function ends the replacement before the limb part is reached. The
    // variable defined here is a member and stays in place; what changes is which variables are
    // used.
    if (pUnderFunction != nullptr && !pUnderFunction->replaceVariable(pVariableOld, pVariableNew)) {
        return false;
    }
    return cQelLimb::replaceVariable(pVariableOld, pVariableNew);
}

bool cFunction::isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction,
                                          const cQelElement* pCallingElement) const {
    // Variables are told apart by address. Their values and numbers change during evaluation and
    // storing and say nothing about identity.
    if (coversThis(direction) && pVariable == &definedVariable) return true;
    return cQelLimb::isDefinedVariableInternal(pVariable, direction, pCallingElement);
}

std::list<cQelVariable*> cFunction::getDefinedVariablesInternal(
    edDirection direction, const cQelElement* pCallingElement) {
    // Those above, then this element's variable, then those below.
    std::list<cQelVariable*> liVariables;
    // The list is built from its end towards its front, and the limb is asked separately for below
    // and above, because this element's variable has to go between the two.
    if (coversBelow(direction)) {
        liVariables = cQelLimb::getDefinedVariablesInternal(ED_BELOW, pCallingElement);
    }
    if (coversThis(direction)) liVariables.push_front(&definedVariable);
    if (coversAbove(direction)) {
        liVariables.splice(liVariables.begin(),
                           cQelLimb::getDefinedVariablesInternal(ED_ABOVE, pCallingElement));
    }
    return liVariables;
}

unsigned int cFunction::enumerateVariablesForStoring(unsigned int uiLastVariableNumber) {
    // Gives this variable the next free number and lets the limb go on from there: after 4 it gets
    // 5, and the next one below gets 6. Starting from 0, a chain of functions is numbered 1, 2, 3,
    // which agrees with the count taken in restoreBitParts.
    definedVariable.setIntegerValue(static_cast<long long>(uiLastVariableNumber) + 1);
    return cQelLimb::enumerateVariablesForStoring(uiLastVariableNumber + 1);
}

// Copying and comparison

cQelElement* cFunction::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    // Point 0 stands for this element, copied alone without its subobject; other points are
    // searched for.
    if (uiElementPoint == 0) return new cFunction(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

cQelElement* cFunction::copyInternal(unsigned int uiObjectPoint) const {
    // Starts without a subobject. Uses of a variable from a function above are redirected when
    // that function's copyInternal reaches its replaceVariable step, which also passes through the
    // under-function here.
    cFunction* pCopy = new cFunction(*this);
    cQelElement* pCopied = copyWithSubobject(pCopy, uiObjectPoint);
    // The copied subobject uses the copy's variable.
    if (pCopied != nullptr && pCopy->pUnderObject != nullptr) {
        // Otherwise the copy's subobject would keep pointing at the source's variable, which
        // evaluating the copy does not set and which vanishes with the source.
        pCopy->pUnderObject->replaceVariable(&definedVariable, &pCopy->definedVariable);
    }
    return pCopied;
}

bool cFunction::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const {
    return equalAsDefiningInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
}

bool cFunction::equalElementInternal(const cQelElement& ofQelElement,
                                     tMapRoots& mapEqualRootObjects,
                                     tMapElements& mapEqualDefinedVariables,
                                     bool bCheckExternalObjects) const {
    // Compares this element alone; the subobjects are not looked at here.
    if (ofQelElement.getType() != getType()) return false;
    const cFunction* pOther = dynamic_cast<const cFunction*>(&ofQelElement);
    if (pOther == nullptr) return false;
    if (pUnderFunction == nullptr || pOther->pUnderFunction == nullptr) {
        // At least one side is null here, so the pointers are equal just when both are, and two
        // elements without an under-function count as equal.
        return pUnderFunction == pOther->pUnderFunction;
    }
    return pUnderFunction->equalInternal(*pOther->pUnderFunction, mapEqualRootObjects,
                                         mapEqualDefinedVariables, bCheckExternalObjects);
}

bool cFunction::equalValuesSetInternal(const cQelVariable*, const cQelElement& element,
                                       const cQelVariable*, tMapRoots& mapEqualRootObjects,
                                       tMapElements& mapEqualDefinedVariables,
                                       bool bCheckExternalObjects) const {
    // The variable parameters are unused because a function defines a single variable, so a pair
    // of elements already settles the pair of variables. A recorded pair is accepted without
    // comparing the trees again.
    const auto itPair = mapEqualDefinedVariables.find(this);
    if (itPair != mapEqualDefinedVariables.end() && itPair->second == &element) return true;
    // Equal under-functions give both variables equal values.
    if (!equalElementInternal(element, mapEqualRootObjects, mapEqualDefinedVariables,
                              bCheckExternalObjects)) {
        return false;
    }
    // Recorded after the comparison has succeeded, so that a failed one does not enter this pair
    // as equal.
    mapEqualDefinedVariables[this] = &element;
    return true;
}

// Under-function and variable

const cUnderFunction* cFunction::getUnderFunction() const {
    // Still owned by this element; the pointer becomes invalid with the next setUnderFunction.
    return pUnderFunction;
}

bool cFunction::setUnderFunction(const cUnderFunction& inUnderFunction) {
    // Cloned before the old tree is deleted, so the argument may be this element's own
    // under-function or a part of it. If cloning throws, the old tree is still in place.
    cUnderFunction* pNew = inUnderFunction.clone(nullptr, this);
    delete pUnderFunction;
    pUnderFunction = pNew;
    return true;
}

cQelVariable* cFunction::getDefinedVariable() {
    // Points to a member, so it must not be deleted or used after the element is gone.
    return &definedVariable;
}

// Storing

bool cFunction::storeXml(std::ostream& ostream) const {
    ostream << "<function define_variable=\"" << definedVariable.getIntegerValue() << "\">\n";
    if (pUnderFunction != nullptr) {
        ostream << "<subfunction>\n";
        if (!pUnderFunction->storeXml(ostream)) return false;
        ostream << "</subfunction>\n";
    }
    // A subobject that fails to store does not stop the closing tag from being written; the
    // failure is kept for the result. A missing subobject counts as stored.
    const bool bStored = (pUnderObject == nullptr) || pUnderObject->storeXml(ostream);
    ostream << "</function>\n";
    return bStored && ostream.good();
}

bool cFunction::storeBit(std::ostream& stream, char& cRestBits,
                         unsigned char& uiRestBitPosition) const {
    // Without an under-function the subobject would be read in its place.
    if (pUnderObject == nullptr || pUnderFunction == nullptr) return false;
    // The parts follow each other without separators, so their order here has to be the order in
    // which restoreBitParts reads them.
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeFunction, uiCodeBits)) {
        return false;
    }
    // The variable's number follows from the numbering; it is not written.
    if (!pUnderFunction->store(stream, cRestBits, uiRestBitPosition)) return false;
    return pUnderObject->storeBit(stream, cRestBits, uiRestBitPosition);
}

// Readers

template <class tReadSubobject>
void cFunction::readSubobject(std::list<cQelVariable*>& liDefinedVariables, tReadSubobject read) {
    // The scope puts the list back on leaving, also by the early return, so that variables defined
    // in here do not reach elements read later.
    const cDefinedVariablesScope scope(liDefinedVariables);
    // The front of the list is the innermost variable. The callers' lambdas hold the list by
    // reference and so see this entry when read() runs.
    liDefinedVariables.push_front(&definedVariable);
    cQelElement* pSubobject = read();
    if (pSubobject == nullptr) return;
    setSuperiorLink(pSubobject, this);
    pUnderObject = pSubobject;
}

void cFunction::restoreBitParts(cReadBits& iBitStream, int& outStatus,
                                std::list<cQelVariable*>& liDefinedVariables,
                                const cDomains& validDomains, cRoot* pNextRoot) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    // With two variables above, this one gets 3, the number that numbering from 0 at the top gives
    // it.
    definedVariable.setIntegerValue(static_cast<long long>(liDefinedVariables.size()) + 1);
    // The under-function sees only the variables above, never its own.
    const cExpressionDomains domains(validDomains);
    pUnderFunction =
        cUnderFunction::restore(iBitStream, outStatus, liDefinedVariables, domains.getValueDomain(),
                                domains.getVariableDomain(), nullptr, this);
    // The position in the stream is not dependable after a failed under-function, so no subobject
    // is read from it. What was read so far stays owned and is freed by the destructor.
    if (outStatus < 0) return;
    readSubobject(liDefinedVariables, [&]() {
        return cQelElement::restoreInternal(iBitStream, outStatus, liDefinedVariables, validDomains,
                                            pNextRoot);
    });
}

void cFunction::restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                                std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "function") {
        mergeStatus(outStatus, -2);
        return;
    }
    long long lNumber = 0;
    // A missing or unreadable number, or one outside the int range, is reported as 2 and reading
    // goes on; negative states end it.
    if (readDecimalText(pXmlElement->Attribute("define_variable"), INT_MIN, INT_MAX, lNumber)) {
        definedVariable.setIntegerValue(lNumber);
    } else {
        mergeStatus(outStatus, 2);
    }
    // Comments, declarations and text are passed over. The under-function
    // sees only the variables above, also when it follows the subobject.
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        // Both names are accepted. The first one holding a tree counts, while a further or an
        // empty one is reported and skipped.
        if (pChild->ValueStr() == "subfunction" || pChild->ValueStr() == "underfunction") {
            const TiXmlElement* pTree = pChild->FirstChildElement();
            if (pUnderFunction != nullptr || pTree == nullptr) {
                mergeStatus(outStatus, 2);
                continue;
            }
            pUnderFunction =
                cUnderFunction::restoreXml(pTree, outStatus, liDefinedVariables, nullptr, this);
        } else if (pUnderObject != nullptr) {
            mergeStatus(outStatus, 2);
            continue;
        } else {
            readSubobject(liDefinedVariables, [&]() {
                return cQelElement::restoreXml(pChild, outStatus, liDefinedVariables);
            });
        }
        // Checked after each child that was read, so that a failure ends the loop before later
        // children are built.
        if (outStatus < 0) return;
    }
    if (pUnderFunction == nullptr) {
        mergeStatus(outStatus, 2);
        // The element stays usable with the value 0, while the state 2 tells the caller that
        // something was filled in.
        setUnderFunction(cFunctionValue(0.0));
    } else if (pUnderObject == nullptr) {
        mergeStatus(outStatus, -2);
    }
}

}  // namespace qel
