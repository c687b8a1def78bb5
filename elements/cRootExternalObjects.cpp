// The root's side of calls between objects: the stack of calling external
// objects with the saved variable values, and the definitions of the
// external subobjects that the object uses.
#include <map>
#include <memory>

#include "elements/cDomainsInForce.h"
#include "elements/cRoot.h"
#include "kinds/cExtObject.h"
#include "kinds/cExtSubobject.h"
#include "values/cDomainVectorBasis.h"
#include "values/cQelVariable.h"
#include "values/cTypeExtSubobject.h"

namespace qel {

namespace {

// These go out through pOutStatus; the return value names the element at fault instead. A missing
// main object therefore returns 0, like a faultless one, and differs by the status alone.
constexpr int iStatusNoMainObject = -1;
constexpr int iStatusOtherCount = -11;
constexpr int iStatusBadNumber = -13;
constexpr unsigned int uiMaxCheckedNumber = 65535;

// The external subobjects of the main object in element order, up to the
// next root.
std::list<cExtSubobject*> collectExtSubobjects(cQelElement& mainObject) {
    std::list<cExtSubobject*> liFound;
    // The count bounds the walk, because getNextQelElement is not relied on to stop at the end of
    // the main object.
    const unsigned int uiElements = mainObject.getNumberOfElements('u');
    cQelElement* pElement = &mainObject;
    for (unsigned int uiVisited = 0;
         uiVisited < uiElements && pElement != nullptr && pElement->getType() != 'r';
         ++uiVisited, pElement = pElement->getNextQelElement()) {
        if (pElement->getType() == 's') liFound.push_back(static_cast<cExtSubobject*>(pElement));
    }
    return liFound;
}

// Records the first fault and ignores later ones as long as uiAnswer is not 0, so the number and
// the status belong to the same element.
void reportFault(unsigned int& uiAnswer, int* pOutStatus, const cQelElement& element, int iKind) {
    if (uiAnswer != 0) return;
    uiAnswer = element.getNumberOfElement(false);
    if (pOutStatus != nullptr) *pOutStatus = iKind;
}

}  // namespace

// Enters a call: saves the variable values, pushes the caller and fills the input variables from
// its input vector.
void cRoot::setCallingQelElement(cExtObject* pCaller) {
    if (pCaller == nullptr) return;
    backupVariablesValues(true);
    // Tested before the push, so the outermost call saves no copies of the variables below. That
    // leaves one list fewer than there are callers, which unsetCallingQelElement relies on.
    if (!liCallingExtObjects.empty()) {
        std::list<cQelVariable*> liSaved;
        for (cQelVariable* pVariable : getDefinedVariables(ED_BELOW)) {
            liSaved.push_back(new cQelVariable(*pVariable, nullptr));
        }
        liBackupDefinedVariables.push_back(std::move(liSaved));
    }
    liCallingExtObjects.push_back(pCaller);
    const cVectorExtObject* pInput = pCaller->getInputVector();
    unsigned int uiNumber = 1;
    // Values are matched by position, counted from 1. If the caller supplies 2 values for 3 input
    // variables, the third takes its standard value. An entry without a variable still uses up its
    // position.
    for (tInputVariable& input : liInputVariables) {
        if (input.first != nullptr) {
            input.first->setValue((uiNumber <= pInput->getNumberOfElements())
                                      ? pInput->getValue(uiNumber)
                                      : input.second);
        }
        ++uiNumber;
    }
}

// Undoes the latest setCallingQelElement, so the calls have to be nested like brackets. Without a
// caller it does nothing.
void cRoot::unsetCallingQelElement() {
    if (liCallingExtObjects.empty()) return;
    backupVariablesValues(false);
    // A nested call saved the variables below.
    if (liCallingExtObjects.size() > 1 && !liBackupDefinedVariables.empty()) {
        std::list<cQelVariable*>& liSaved = liBackupDefinedVariables.back();
        auto itSaved = liSaved.begin();
        // Copies and variables are paired by position, which requires getDefinedVariables to give
        // the same order as at the time of saving. Surplus variables keep their values.
        for (cQelVariable* pVariable : getDefinedVariables(ED_BELOW)) {
            if (itSaved == liSaved.end()) break;
            *pVariable = **itSaved++;
        }
        // The list holds plain pointers to copies made with new, so they have to be deleted before
        // it is popped.
        for (cQelVariable* pCopy : liSaved) delete pCopy;
        liBackupDefinedVariables.pop_back();
    }
    liCallingExtObjects.pop_back();
}

cExtObject* cRoot::getCallingExtObject() {
    return liCallingExtObjects.empty() ? nullptr : liCallingExtObjects.back();
}

// Gathers the output vectors by subobject number and gives a number a new domain if the one in
// force does not fit. Faults are reported but do not stop the work; the element number of the
// first one is returned.
unsigned int cRoot::generateExternSubobjectsDefinitions(int* pOutStatus) {
    if (pMainQelObject == nullptr) {
        if (pOutStatus != nullptr) *pOutStatus = iStatusNoMainObject;
        return 0;
    }
    unsigned int uiAnswer = 0;
    std::map<unsigned int, unsigned int> mapCounts;
    std::map<unsigned int, std::list<cQelVector*>> mapVectors;
    for (cExtSubobject* pSubobject : collectExtSubobjects(*pMainQelObject)) {
        const unsigned int uiNumber = pSubobject->getNumberSubobject();
        const unsigned int uiCount = pSubobject->getOutputVector()->getNumberOfElements();
        if (uiNumber == 0) {
            reportFault(uiAnswer, pOutStatus, *pSubobject, iStatusBadNumber);
            continue;
        }
        mapVectors[uiNumber].push_back(pSubobject->getOutputVector());
        // emplace keeps the count seen first, so later subobjects of the same number are measured
        // against it: counts 2, 2 and 3 report the third.
        const auto itCount = mapCounts.emplace(uiNumber, uiCount).first;
        if (itCount->second != uiCount) {
            reportFault(uiAnswer, pOutStatus, *pSubobject, iStatusOtherCount);
        }
    }
    if (mapCounts.empty()) return uiAnswer;
    const cDomainsInForce validInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& valid = validInForce.get();
    for (const auto& count : mapCounts) {
        const cTypeExtSubobject type(count.first);
        const cDomain* pValid = valid.getDomainForElement(type);
        // A vector domain with the right number of elements stays untouched.
        if (pValid != nullptr && pValid->isVector() &&
            static_cast<const cDomainVectorBasis*>(pValid)->getNumberOfElements() == count.second) {
            continue;
        }
        // The old value domain goes even if no new one can be made; the new one is entered in
        // domains, not in valueDomains.
        valueDomains.deleteDomain(type);
        const std::unique_ptr<cDomainVectorBasis> pGood(
            cDomainVectorBasis::createGoodDomain(mapVectors[count.first]));
        if (pGood != nullptr) domains.addDomain(type, *pGood);
    }
    return uiAnswer;
}

// Checks without changing any domain and stops at the first fault. Unlike the generating method it
// also refuses numbers above 65535. Without a fault pOutStatus is not written.
unsigned int cRoot::checkExternSubobjects(int* pOutStatus) {
    if (pMainQelObject == nullptr) {
        if (pOutStatus != nullptr) *pOutStatus = iStatusNoMainObject;
        return 0;
    }
    std::map<unsigned int, unsigned int> mapCounts;
    for (cExtSubobject* pSubobject : collectExtSubobjects(*pMainQelObject)) {
        const unsigned int uiNumber = pSubobject->getNumberSubobject();
        const unsigned int uiCount = pSubobject->getOutputVector()->getNumberOfElements();
        unsigned int uiAnswer = 0;
        if (uiNumber == 0 || uiNumber > uiMaxCheckedNumber) {
            reportFault(uiAnswer, pOutStatus, *pSubobject, iStatusBadNumber);
            return uiAnswer;
        }
        const auto itCount = mapCounts.emplace(uiNumber, uiCount).first;
        if (itCount->second != uiCount) {
            reportFault(uiAnswer, pOutStatus, *pSubobject, iStatusOtherCount);
            return uiAnswer;
        }
    }
    return 0;
}

// Yields the highest number with a domain in force, not how many there are: domains for 2 and 5
// give 5.
unsigned int cRoot::getNumberOfExternSubobjects() const {
    const cDomainsInForce validInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& valid = validInForce.get();
    unsigned int uiHighest = 0;
    for (unsigned int uiEntry = 1; uiEntry <= valid.getNumberOfDomains(); ++uiEntry) {
        const cTypeElement* pType = valid.getType(uiEntry);
        if (pType == nullptr || pType->getType() != 13) continue;
        const auto* pSubobject = dynamic_cast<const cTypeExtSubobject*>(pType);
        if (pSubobject != nullptr && pSubobject->getNumberOfExtSubobject() > uiHighest) {
            uiHighest = pSubobject->getNumberOfExtSubobject();
        }
    }
    return uiHighest;
}

unsigned int cRoot::getNumberOfOutputVariables(unsigned int uiNumberSubobject) const {
    const cDomainsInForce validInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& valid = validInForce.get();
    const cDomain* pDomain = valid.getDomainForElement(cTypeExtSubobject(uiNumberSubobject));
    // The vector test has to precede the static cast; a missing or different domain counts as 0
    // output variables.
    if (pDomain == nullptr || !pDomain->isVector()) return 0;
    return static_cast<const cDomainVectorBasis*>(pDomain)->getNumberOfElements();
}

}  // namespace qel
