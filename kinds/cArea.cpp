/*
 * Runs a subobject once for each integer value of a list of subareas, setting the area's own
 * variable to that value before each run. Evaluation and the stepped time estimate share
 * walkValues(), so both go through the same values in the same order. The variable's integer value
 * has a second use as its number in stored forms, so enumerateVariablesForStoring() has to run
 * after an evaluation and before storing. The bit and XML readers put the variable into the list
 * of defined variables before they read the subareas and the subobject, both of which may refer to
 * it.
 */
#include "kinds/cArea.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <limits>

#include "elements/cDomainsInForce.h"
#include "elements/cStoredVectorDomains.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "values/cDomainIntegerBasis.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cReadBits.h"
#include "values/cTypeArea.h"
#include "values/cVectorProperty.h"
#include "values/nBitStream.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// The type code and its width in bits: storeBit() writes it ahead of the subarea count, and
// getCompressedSize() counts the same width.
constexpr unsigned int uiCodeArea = 8;
constexpr unsigned char uiCodeBits = 4;
constexpr unsigned long long ulMaxCount = std::numeric_limits<unsigned long long>::max();

// The test subtracts instead of adding, because an unsigned sum would wrap to a small number and
// could no longer be recognised as too large.
unsigned long long addSaturated(unsigned long long ulFirst, unsigned long long ulSecond) {
    return (ulFirst > ulMaxCount - ulSecond) ? ulMaxCount : ulFirst + ulSecond;
}

// The check for zero protects the division; a zero second factor passes the test and gives 0.
unsigned long long multiplySaturated(unsigned long long ulFirst, unsigned long long ulSecond) {
    if (ulFirst != 0 && ulSecond > ulMaxCount / ulFirst) return ulMaxCount;
    return ulFirst * ulSecond;
}

// The number of values of a subarea, saturated (a range over all 64-bit
// integers holds one more than the type counts).
unsigned long long countValues(const cVectorArea& subarea) {
    const long long lLower = subarea.getLowerBound();
    const long long lUpper = subarea.getUpperBound();
    // Both bounds become unsigned before the subtraction, since a signed difference could
    // overflow. From -2 to 3 the distance is 5 and the count 6; from 3 down to -2 it is the same.
    const unsigned long long ulDistance =
        (lLower <= lUpper)
            ? static_cast<unsigned long long>(lUpper) - static_cast<unsigned long long>(lLower)
            : static_cast<unsigned long long>(lLower) - static_cast<unsigned long long>(lUpper);
    return addSaturated(ulDistance, 1);
}

// The domains of the compressed form: the area domain (element 1 the
// subarea count, element 2 the domain of each subarea) and the domain of
// variable numbers. Null members where the domains do not fit. They refer
// into the domain list, which must outlive this object.
class cAreaDomains {
public:
    // The count domain can be present while the subarea domain is null, so callers have to test
    // both: getCountDomain() for the count and fitsSubareas() for what follows it.
    explicit cAreaDomains(const cDomains& validDomains) : stored(validDomains, cTypeArea()) {
        const cDomainVectorBasis* pArea = stored.getVectorDomain();
        if (pArea == nullptr || pArea->getNumberOfElements() < 2) return;
        pCount = dynamic_cast<const cDomainIntegerBasis*>(pArea->getElementDomain(1));
        pSubarea = dynamic_cast<const cDomainVectorBasis*>(pArea->getElementDomain(2));
        // Each subarea is stored as two bounds, so a domain with fewer than two entries is treated
        // as missing.
        if (pSubarea != nullptr && pSubarea->getNumberOfElements() < 2) pSubarea = nullptr;
    }

    const cDomainIntegerBasis* getCountDomain() const { return pCount; }
    const cDomainVectorBasis* getSubareaDomain() const { return pSubarea; }
    const cDomainSingle* getVariableDomain() const { return stored.getVariableDomain(); }
    bool fitsSubareas() const { return pSubarea != nullptr && getVariableDomain() != nullptr; }

private:
    cStoredVectorDomains stored;
    const cDomainIntegerBasis* pCount = nullptr;
    const cDomainVectorBasis* pSubarea = nullptr;
};

// A decimal in the int range, white space around it allowed; false for
// anything else.
bool readIntAttribute(const char* szText, long long& lValue) {
    return readDecimalText(szText, INT_MIN, INT_MAX, lValue);
}

// The reader takes two entries per subarea; a subarea read from XML may hold
// another number: it is written as its two bounds (missing ones are 0).
const cVectorArea& asStored(const cVectorArea& subarea, cVectorArea& twoBounds) {
    // The result refers either to the subarea itself or to twoBounds, so the caller keeps
    // twoBounds alive while it uses the result. A copy is made only when the number of entries
    // differs from two.
    if (subarea.getNumberOfElements() == 2) return subarea;
    twoBounds = subarea;
    return twoBounds;
}

// Both spellings of the type are accepted. A vector without a type attribute is no subarea, and
// the null test has to come before the comparisons.
bool isSubareaVector(const TiXmlElement* pXmlElement) {
    const char* szType = pXmlElement->Attribute("type");
    return szType != nullptr &&
           (std::strcmp(szType, "subarea") == 0 || std::strcmp(szType, "underarea") == 0);
}

}  // namespace

// The area enters its superior before the subarea is appended, and the subarea is fitted to a
// domain only when there is a superior.
cArea::cArea(const cVectorArea& vecInSubarea, cQelElement* pInUnderObject,
             cQelElement* pInSuperiorElement)
    : cQelLimb(pInUnderObject, pInSuperiorElement), definedVariable(this) {
    enterIntoSuperior(pInSuperiorElement);
    if (pInSuperiorElement == nullptr) updateAllValues();
    appendSubarea(vecInSubarea, pInSuperiorElement != nullptr);
}

// The copy has a defined variable of its own, and its subareas are taken over without fitting them
// to a domain. Redirecting uses of the source's variable to the new one is left to copyInternal().
cArea::cArea(const cArea& area) : cQelLimb(area), definedVariable(this) {
    for (const cVectorArea& subarea : area.liSubareas) appendSubarea(subarea, false);
}

// The area starts without subobject or superior and is filled by the reader. A constructor returns
// nothing, so a failure shows only in outStatus: a negative value means that the area may be
// incomplete.
cArea::cArea(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
             const cDomains& validDomains, cRoot* pNextRoot)
    : cQelLimb(nullptr, nullptr), definedVariable(this) {
    restoreBitParts(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cArea::cArea(const TiXmlElement* pXmlElement, int& outStatus,
             std::list<cQelVariable*>& liDefinedVariables)
    : cQelLimb(nullptr, nullptr), definedVariable(this) {
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
}

cArea::~cArea() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
}

char cArea::getType() const {
    return 'a';
}

// Evaluation

template <class tVisit>
bool cArea::walkValues(tVisit visit) const {
    // Calls visit for each value, subarea after subarea, and ends with false as soon as visit
    // returns false. A subarea from 3 to 1 gives 3, 2, 1; equal bounds give one value. Values
    // covered by two subareas are visited twice.
    for (const cVectorArea& subarea : liSubareas) {
        // The bounds are read once, when the subarea starts.
        const long long lLower = subarea.getLowerBound();
        // A bound may depend on the area's own variable, which the visitors change at every value.
        // With the bounds held in locals, the end of the running subarea cannot move during the
        // walk.
        const long long lUpper = subarea.getUpperBound();
        const long long lStep = (lLower >= lUpper) ? -1 : 1;
        // The test comes before the step, so the walk ends at the 64-bit limits.
        for (long long lValue = lLower;; lValue += lStep) {
            if (!visit(lValue)) return false;
            if (lValue == lUpper) break;
        }
    }
    return true;
}

// The stop request is checked before every value, so a stopped evaluation starts no further run of
// the subobject and returns false, as a failed run does.
bool cArea::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                         std::list<cVectorProperty>& liVecProperties) const {
    if (pUnderObject == nullptr) return false;
    return walkValues([&](long long lValue) {
        if (evaluePosition.isEvaluationStopped()) return false;
        // Each value starts from a fresh copy of the incoming properties, so what the subobject
        // adds to the list for one value does not reach the next value or the caller.
        std::list<cVectorProperty> liOwnProperties(liVecProperties);
        definedVariable.setIntegerValue(lValue);
        return pUnderObject->evalueObject(evaluePosition, uiObjectPoint, liOwnProperties);
    });
}

// When the area's type is among the wanted ones, the area itself is handed over and this method
// goes no deeper. Otherwise the subobject is searched once per value, with the variable set as in
// the other evaluation.
bool cArea::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                         std::list<cVectorProperty>& liVecProperties,
                         const std::list<char>& liCType) {
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (pUnderObject == nullptr) return false;
    return walkValues([&](long long lValue) {
        std::list<cVectorProperty> liOwnProperties(liVecProperties);
        definedVariable.setIntegerValue(lValue);
        return pUnderObject->evalueObject(evalueQelElement, uiObjectPoint, liOwnProperties,
                                          liCType);
    });
}

// A limit of 0 means no limit; any other limit also caps the result. The area itself costs 1,
// which is the whole answer for a limit of 1, for a missing subobject or for an empty list.
unsigned long long cArea::getTimeNeed(unsigned long long ulMaxTime) const {
    if (ulMaxTime == 1) return 1;
    if (pUnderObject == nullptr || liSubareas.empty()) return 1;
    // A subobject that does not use the variable costs the same for every
    // value: the walk is counted instead of stepped through.
    if (!isUsedVariable(&definedVariable, ED_THIS_AND_BELOW)) return getTimeNeedByCount(ulMaxTime);
    // The walk is also needed when only a subarea uses the variable, because the bounds of a later
    // subarea can then depend on the value the walk last set.
    unsigned long long ulSum = 1;
    walkValues([&](long long lValue) {
        definedVariable.setIntegerValue(lValue);
        // The walk goes on only while the sum is below the limit, so the budget is at least 1 and
        // never turns into 0, which would mean no limit. With a limit of 10 and a sum of 9, the
        // subobject gets 1.
        const unsigned long long ulBudget = (ulMaxTime == 0) ? 0 : ulMaxTime - ulSum;
        ulSum = addSaturated(ulSum, pUnderObject->getTimeNeed(ulBudget));
        // Without a limit the walk ends once the sum is saturated, as further values could not
        // change it.
        return (ulMaxTime == 0) ? ulSum != ulMaxCount : ulSum < ulMaxTime;
    });
    return (ulMaxTime != 0 && ulSum >= ulMaxTime) ? ulMaxTime : ulSum;
}

// Called by getTimeNeed() only, which has already ruled out a missing subobject, an empty list and
// a limit of 1. Subareas 1 to 5 and 10 to 8 hold 8 values; at a cost of 3 each the result is 1 + 8
// * 3 = 25, or 20 under a limit of 20.
unsigned long long cArea::getTimeNeedByCount(unsigned long long ulMaxTime) const {
    unsigned long long ulValues = 0;
    for (const cVectorArea& subarea : liSubareas) {
        ulValues = addSaturated(ulValues, countValues(subarea));
    }
    // The limit is 0 or at least 2 here, so taking off 1 for the area cannot produce a 0 by
    // accident. Capping the subobject loses nothing: one value at the full budget already brings
    // the sum to the limit.
    const unsigned long long ulEach = pUnderObject->getTimeNeed(ulMaxTime == 0 ? 0 : ulMaxTime - 1);
    const unsigned long long ulSum = addSaturated(1, multiplySaturated(ulValues, ulEach));
    return (ulMaxTime != 0 && ulSum >= ulMaxTime) ? ulMaxTime : ulSum;
}

// Variables

bool cArea::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    // The subareas belong to the area itself, so they are asked only when the direction includes
    // this element; the rest of the tree is left to the base class.
    if (coversThis(direction)) {
        for (const cVectorArea& subarea : liSubareas) {
            if (subarea.isUsedVariable(pVariable)) return true;
        }
    }
    return cQelLimb::isUsedVariable(pVariable, direction);
}

std::set<cQelVariable*> cArea::getUsedVariables(edDirection direction) {
    std::set<cQelVariable*> setVariables;
    if (coversThis(direction)) {
        for (cVectorArea& subarea : liSubareas) {
            const std::set<cQelVariable*> setOwn = subarea.getUsedVariables();
            setVariables.insert(setOwn.begin(), setOwn.end());
        }
    }
    const std::set<cQelVariable*> setLimb = cQelLimb::getUsedVariables(direction);
    setVariables.insert(setLimb.begin(), setLimb.end());
    return setVariables;
}

// Changes uses of the old variable in the subareas and then through the base class. The variable
// this area defines stays the same object; a null argument is refused before anything changes.
bool cArea::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    for (cVectorArea& subarea : liSubareas) {
        if (!subarea.replaceVariable(pVariableOld, pVariableNew)) return false;
    }
    return cQelLimb::replaceVariable(pVariableOld, pVariableNew);
}

bool cArea::isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction,
                                      const cQelElement* pCallingElement) const {
    // Variables are told apart by address, not by their integer value, which changes during
    // evaluation and numbering.
    if (coversThis(direction) && pVariable == &definedVariable) return true;
    return cQelLimb::isDefinedVariableInternal(pVariable, direction, pCallingElement);
}

// The result runs from the outside in: variables from above, then the area's own, then those from
// below. The base class is asked separately for each side so that the own variable can go between
// them.
std::list<cQelVariable*> cArea::getDefinedVariablesInternal(edDirection direction,
                                                            const cQelElement* pCallingElement) {
    std::list<cQelVariable*> liDefined;
    if (direction == ED_ALL || direction == ED_BELOW || direction == ED_THIS_AND_BELOW) {
        liDefined = cQelLimb::getDefinedVariablesInternal(ED_BELOW, pCallingElement);
    }
    if (coversThis(direction)) liDefined.push_front(&definedVariable);
    if (direction == ED_ALL || direction == ED_ABOVE || direction == ED_THIS_AND_ABOVE) {
        liDefined.splice(liDefined.begin(),
                         cQelLimb::getDefinedVariablesInternal(ED_ABOVE, pCallingElement));
    }
    return liDefined;
}

// The area takes the next free number and passes it on, so variables below get higher ones: after
// 2 this one becomes 3. restoreBitParts() derives its number in the same way, from the count of
// variables already defined.
unsigned int cArea::enumerateVariablesForStoring(unsigned int uiLastVariableNumber) {
    ++uiLastVariableNumber;
    definedVariable.setIntegerValue(uiLastVariableNumber);
    return cQelLimb::enumerateVariablesForStoring(uiLastVariableNumber);
}

// Copying and comparison

cQelElement* cArea::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    if (uiElementPoint == 0) return new cArea(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

cQelElement* cArea::copyInternal(unsigned int uiObjectPoint) const {
    cArea* pCopy = new cArea(*this);
    cQelElement* pResult = copyWithSubobject(pCopy, uiObjectPoint);
    // The copy's subareas and subobject refer to its own variable.
    if (pResult != nullptr) pCopy->replaceVariable(&definedVariable, &pCopy->definedVariable);
    return pResult;
}

bool cArea::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                          tMapElements& mapEqualDefinedVariables,
                          bool bCheckExternalObjects) const {
    return equalAsDefiningInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
}

bool cArea::equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                                 tMapElements& mapEqualDefinedVariables,
                                 bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != getType()) return false;
    const cArea* pOther = dynamic_cast<const cArea*>(&ofQelElement);
    if (pOther == nullptr || pOther->liSubareas.size() != liSubareas.size()) return false;
    // A subarea may use the area's own variable: while the subareas are
    // compared the two areas count as paired, so that the comparison ends.
    const auto itFormer = mapEqualDefinedVariables.find(this);
    const bool bWasPaired = itFormer != mapEqualDefinedVariables.end();
    const cQelElement* pFormer = bWasPaired ? itFormer->second : nullptr;
    mapEqualDefinedVariables[this] = pOther;
    bool bEqual = true;
    auto itOther = pOther->liSubareas.begin();
    for (const cVectorArea& subarea : liSubareas) {
        if (!subarea.equalInternal(*itOther++, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects)) {
            bEqual = false;
            break;
        }
    }
    // The temporary pairing is taken back whatever the result, so this comparison leaves the map
    // entry of this area as it found it. Only equalValuesSetInternal() records a lasting pair.
    if (bWasPaired) {
        mapEqualDefinedVariables[this] = pFormer;
    } else {
        mapEqualDefinedVariables.erase(this);
    }
    return bEqual;
}

bool cArea::equalValuesSetInternal(const cQelVariable*, const cQelElement& element,
                                   const cQelVariable*, tMapRoots& mapEqualRootObjects,
                                   tMapElements& mapEqualDefinedVariables,
                                   bool bCheckExternalObjects) const {
    // Areas already paired count as equal without another comparison, which also ends the
    // recursion when a subarea refers back to the variable of its own area.
    const auto itPair = mapEqualDefinedVariables.find(this);
    if (itPair != mapEqualDefinedVariables.end() && itPair->second == &element) return true;
    if (!equalElementInternal(element, mapEqualRootObjects, mapEqualDefinedVariables,
                              bCheckExternalObjects)) {
        return false;
    }
    mapEqualDefinedVariables[this] = &element;
    return true;
}

// Subareas

void cArea::appendSubarea(const cVectorArea& vecSubarea, bool bFitToDomain) {
    // The vector is copied into the list first and the stored copy, not the argument, is then
    // bound to this area.
    liSubareas.emplace_back(vecSubarea);
    liSubareas.back().setDefiningQelElement(this, bFitToDomain);
}

unsigned int cArea::getNumberOfSubareas() const {
    return static_cast<unsigned int>(liSubareas.size());
}

// Numbers start at 1, and 0 or a number past the end gives null. List nodes do not move, so the
// pointer survives insertions and reordering, but not deleteSubarea() or a merge in sort() that
// erases its node.
cVectorArea* cArea::getSubarea(unsigned int uiSubareaNumber) {
    if (uiSubareaNumber == 0 || uiSubareaNumber > liSubareas.size()) return nullptr;
    return &*std::next(liSubareas.begin(), uiSubareaNumber - 1);
}

const std::list<cVectorArea>& cArea::getSubareas() const {
    return liSubareas;
}

// Position 0 appends. With three subareas, position 2 puts the new one before the present second.
bool cArea::addSubarea(const cVectorArea& vecSubarea, unsigned int uiPosition) {
    if (uiPosition == 0 || uiPosition >= liSubareas.size()) {
        appendSubarea(vecSubarea, true);
        return true;
    }
    const auto itInserted =
        liSubareas.emplace(std::next(liSubareas.begin(), uiPosition - 1), vecSubarea);
    itInserted->setDefiningQelElement(this, true);
    return true;
}

// The last remaining subarea cannot be deleted, which keeps the rule that an area holds at least
// one.
bool cArea::deleteSubarea(unsigned int uiSubareaNumber) {
    if (uiSubareaNumber == 0 || uiSubareaNumber > liSubareas.size() || liSubareas.size() == 1) {
        return false;
    }
    liSubareas.erase(std::next(liSubareas.begin(), uiSubareaNumber - 1));
    return true;
}

cQelVariable* cArea::getDefinedVariable() {
    return &definedVariable;
}

// Brings the subareas into ascending order and joins those that overlap or adjoin, which changes
// the order of the walk and removes repeated values. Only bounds that are plain numbers are
// compared or changed, since the value of a variable differs from run to run.
bool cArea::sort() {
    const auto isNumber = [](const cVectorArea& subarea, unsigned int uiEntry) {
        return !subarea.isVariable(uiEntry);
    };
    const auto allNumbers = [&](const cVectorArea& subarea) {
        return isNumber(subarea, 1) && isNumber(subarea, 2);
    };
    for (cVectorArea& subarea : liSubareas) {
        // Reversed subareas are turned first, because the comparisons below take entry 1 as the
        // smaller bound: 5 to 1 becomes 1 to 5.
        if (allNumbers(subarea) && subarea.getValue(1) > subarea.getValue(2)) {
            const double dLower = subarea.getValue(2);
            subarea.setValue(2, subarea.getValue(1));
            subarea.setValue(1, dLower);
        }
    }
    // Bubbling ends after as many passes as there are subareas, merging only
    // shortens the list; the bound keeps subareas with variables from more.
    const size_t uiMaxPasses = (liSubareas.size() + 2) * (liSubareas.size() + 2);
    for (size_t uiPass = 0; uiPass < uiMaxPasses && liSubareas.size() >= 2; ++uiPass) {
        bool bChanged = false;
        auto itFirst = liSubareas.begin();
        auto itSecond = std::next(itFirst);
        while (itSecond != liSubareas.end()) {
            // A subarea whose lower bound is a variable cannot be placed, so it is passed over
            // while itFirst stays where it is. The two compared subareas therefore need not be
            // neighbours.
            if (!isNumber(*itSecond, 1)) {
                ++itSecond;
                continue;
            }
            // The + 1 also joins integer ranges that merely adjoin: 1 to 3 and 4 to 6 become 1 to
            // 6. The second test keeps apart a pair in the wrong order, such as 10 to 12 before 1
            // to 3, which is swapped below.
            if (allNumbers(*itFirst) && allNumbers(*itSecond) &&
                itFirst->getValue(2) + 1 >= itSecond->getValue(1) &&
                itSecond->getValue(2) >= itFirst->getValue(1)) {
                itFirst->setValue(1, std::min(itFirst->getValue(1), itSecond->getValue(1)));
                itFirst->setValue(2, std::max(itFirst->getValue(2), itSecond->getValue(2)));
                // Going on behind the merged subarea leaves its new neighbour for the next pass,
                // which bChanged ensures. From 1 to 3, 4 to 6 and 7 to 9, the first pass makes 1
                // to 6 and 7 to 9, the second 1 to 9.
                itFirst = liSubareas.erase(itSecond);
                bChanged = true;
                if (itFirst == liSubareas.end()) break;
                itSecond = std::next(itFirst);
                continue;
            }
            auto itCurrent = itSecond;
            if (isNumber(*itFirst, 2) && itFirst->getValue(2) > itSecond->getValue(1)) {
                itCurrent = itFirst;
                // Moving the node within the list keeps both iterators valid. itFirst now stands
                // behind itSecond, so the pass continues after it with the larger subarea in hand.
                liSubareas.splice(std::next(itSecond), liSubareas, itFirst);
                itCurrent->setDefiningQelElement(this, true);
                bChanged = true;
            }
            // A subarea with a variable as upper bound offers nothing to compare with, so the
            // former itFirst is kept.
            if (isNumber(*itCurrent, 2)) itFirst = itCurrent;
            itSecond = std::next(itCurrent);
        }
        if (!bChanged) break;
    }
    return true;
}

// Storing

unsigned long long cArea::getCompressedSize() const {
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validDomains = validDomainsInForce.get();
    const cAreaDomains domains(validDomains);
    // A result of 0 means that the domains in force cannot hold the area, since a size that can be
    // given includes at least the bits of the type code.
    if (domains.getCountDomain() == nullptr) return 0;
    unsigned long long ulBits = uiCodeBits + domains.getCountDomain()->getCompressedSizeForValue();
    if (!domains.fitsSubareas()) return 0;
    for (const cVectorArea& subarea : liSubareas) {
        cVectorArea twoBounds;
        ulBits += asStored(subarea, twoBounds)
                      .getCompressedSize(*domains.getSubareaDomain(), *domains.getVariableDomain());
    }
    if (pUnderObject != nullptr) ulBits += pUnderObject->getCompressedSize();
    return ulBits;
}

bool cArea::storeBit(std::ostream& stream, char& cRestBits,
                     unsigned char& uiRestBitPosition) const {
    // This check and the domain checks below come before the first write, so an area refused by
    // them leaves the stream untouched.
    if (pUnderObject == nullptr) return false;
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validDomains = validDomainsInForce.get();
    const cAreaDomains domains(validDomains);
    const cDomainIntegerBasis* pCount = domains.getCountDomain();
    // A count the domain cannot hold would be clamped, and the reader would
    // take another number of subareas than follow.
    const unsigned long long ulCount = liSubareas.size();
    if (pCount == nullptr || !pCount->isUnscaledElement(static_cast<long long>(ulCount)) ||
        !domains.fitsSubareas()) {
        return false;
    }
    // The order is type code, count, subareas, subobject. restoreBitParts() starts at the count,
    // so whoever calls it must already have consumed the code.
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeArea, uiCodeBits) ||
        !pCount->storeUnscaledValue(static_cast<long long>(ulCount), stream, cRestBits,
                                    uiRestBitPosition)) {
        return false;
    }
    for (const cVectorArea& subarea : liSubareas) {
        cVectorArea twoBounds;
        if (!asStored(subarea, twoBounds)
                 .store(stream, cRestBits, uiRestBitPosition, *domains.getSubareaDomain(),
                        *domains.getVariableDomain())) {
            return false;
        }
    }
    return pUnderObject->storeBit(stream, cRestBits, uiRestBitPosition);
}

bool cArea::storeXml(std::ostream& ostream) const {
    // The number written is the variable's current integer value, which is the one the subareas
    // and the subobject can refer to only if the variables were numbered beforehand.
    ostream << "<area define_variable=\"" << definedVariable.getIntegerValue() << "\">\n";
    for (const cVectorArea& subarea : liSubareas) {
        if (!subarea.storeXml(ostream)) return false;
    }
    // A missing subobject does not count as a failure here, although restoreXmlParts() reports -2
    // when it reads such an area.
    const bool bStored = (pUnderObject == nullptr) || pUnderObject->storeXml(ostream);
    ostream << "</area>\n";
    return bStored && ostream.good();
}

// Readers

void cArea::restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                            std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "area") {
        mergeStatus(outStatus, -2);
        return;
    }
    long long lNumber = 0;
    // A missing or unreadable number does not end the reading: status 2 is merged and the children
    // are still read.
    if (readIntAttribute(pXmlElement->Attribute("define_variable"), lNumber)) {
        definedVariable.setIntegerValue(lNumber);
    } else {
        mergeStatus(outStatus, 2);
    }
    // The variable has to be in the list before the children are read, as they look up their
    // variables there. The list holds a pointer to a member of this area, so it must not be used
    // after the area is gone.
    liDefinedVariables.push_front(&definedVariable);
    // Comments, declarations and text are passed over.
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        if (pChild->ValueStr() == "vector") {
            if (!isSubareaVector(pChild)) {
                mergeStatus(outStatus, 2);
                continue;
            }
            const cVectorArea vecRead(pChild, outStatus, liDefinedVariables);
            if (outStatus < 0) return;
            appendSubarea(vecRead, false);
            continue;
        }
        if (!restoreXmlSubobject(pChild, outStatus, liDefinedVariables)) return;
    }
    // An area read without a subarea gets a default one, so that at least one is present, and the
    // status records the change.
    if (liSubareas.empty()) {
        mergeStatus(outStatus, 2);
        appendSubarea(cVectorArea(nullptr), false);
    }
    if (pUnderObject == nullptr) mergeStatus(outStatus, -2);
}

void cArea::restoreBitParts(cReadBits& iBitStream, int& outStatus,
                            std::list<cQelVariable*>& liDefinedVariables,
                            const cDomains& validDomains, cRoot* pNextRoot) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    // The size is taken before the own variable is added: with two variables already defined, this
    // one gets number 3.
    definedVariable.setIntegerValue(static_cast<long long>(liDefinedVariables.size()) + 1);
    liDefinedVariables.push_front(&definedVariable);
    const cAreaDomains domains(validDomains);
    if (domains.getCountDomain() == nullptr) {
        mergeStatus(outStatus, -2);
        return;
    }
    const long long lCount = domains.getCountDomain()->restoreIntegerValue(iBitStream, outStatus);
    if (outStatus < 0) return;
    // The count is checked before the loop, and the two domains are needed by every subarea read
    // in it. A negative count is an error, while 0 is accepted and handled after the loop.
    if (lCount < 0 || domains.getSubareaDomain() == nullptr ||
        domains.getVariableDomain() == nullptr) {
        mergeStatus(outStatus, -2);
        return;
    }
    // Every subarea takes at least one bit per entry, so a count larger than
    // the input ends with the input.
    for (long long lRead = 0; lRead < lCount; ++lRead) {
        const cVectorArea vecRead(iBitStream, outStatus, liDefinedVariables,
                                  domains.getSubareaDomain(), domains.getVariableDomain());
        if (outStatus < 0) return;
        appendSubarea(vecRead, false);
    }
    // An area always holds a subarea; the writers never store none.
    if (liSubareas.empty()) {
        mergeStatus(outStatus, 2);
        appendSubarea(cVectorArea(nullptr), false);
    }
    restoreBitSubobject(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

}  // namespace qel
