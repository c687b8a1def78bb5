/*
 * Implements the root element of a Qel tree: a branch that holds one main object, numbered
 * sub-roots, input variables, domains, version data and an optional checksum. liUnderObjects is
 * the list the base class edits, with the main object in front and the sub-roots behind it;
 * pMainQelObject and liSubRootObjects mirror it, and syncSubobjects brings them back in step after
 * an edit by the base class. Look-ups of roots and domains start at this root and climb through
 * the superiors, and the look-up of roots ends at the shared database. Helpers such as
 * setMainEntry and appendSubRoot only set entries and links, so their callers must bring the
 * counters up to date afterwards.
 */
#include "elements/cRoot.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "elements/cList.h"
#include "elements/cQelDatabase.h"
#include "elements/iEvalueQelElement.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cTypeDimension.h"
#include "values/cTypeInVar.h"
#include "values/cTypeVariable.h"
#include "values/cVectorChecksum.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"

namespace qel {

// Shared by all roots and null until ensureDatabase has run, so code that uses the pointer calls
// ensureDatabase first.
cQelDatabase* cRoot::pQelDatabase = nullptr;

// Construction and destruction

cRoot::cRoot(cQelElement* pInMainQelObject, cRoot* pInSuperiorRootElement)
    : cQelBranch(std::list<cQelElement*>(), nullptr),
      pMainQelObject(nullptr),
      multimediaInfo(this),
      pChecksum(nullptr) {
    // The front place belongs to the main object even when there is none. Without this null the
    // first sub-root would stand in front and be taken for the main object.
    liUnderObjects.push_back(nullptr);
    updateCounters();
    // The answer is not needed here: a null, another root or a superior is refused, and the root
    // then simply starts without a main object.
    setMainQelObject(pInMainQelObject);
    // The superior learns of the root only as a whole, with its counts.
    if (pInSuperiorRootElement != nullptr) {
        if (pInSuperiorRootElement->getType() == 'r') {
            // Position 0 puts the new root in front of its siblings. As a sub-root reaches only
            // the siblings behind it, the new root can reach all those already there.
            pInSuperiorRootElement->addSubRootObject(nextSubRootIdentifier(*pInSuperiorRootElement),
                                                     this, 0);
        } else {
            // A superior of another type keeps no list of sub-roots here, so only the upward link
            // is set.
            setSuperiorLink(this, pInSuperiorRootElement);
        }
    }
    ensureDatabase();
}

// Copies the root's own data but neither the main object nor the sub-roots; copyInternal adds
// those. The checksum pointer starts as null because setChecksum deletes whatever it finds there
// before it stores its own copy.
cRoot::cRoot(const cRoot& root)
    : cQelBranch(root),
      pMainQelObject(nullptr),
      multimediaInfo(this),
      optionalPart(root.optionalPart),
      domains(root.domains),
      valueDomains(root.valueDomains),
      pChecksum(nullptr) {
    liUnderObjects.push_back(nullptr);
    multimediaInfo.setQelVersion(root.multimediaInfo.getQelVersion());
    multimediaInfo.setDatabaseVersion(root.multimediaInfo.getDatabaseVersion());
    setChecksum(root.pChecksum);
    // Each input variable needs a new object that names this copy as its definer. It starts with
    // the standard value, not with the value the original variable holds at the moment.
    for (const tInputVariable& input : root.liInputVariables) {
        cQelVariable* pVariable = new cQelVariable(this);
        pVariable->setValue(input.second);
        liInputVariables.emplace_back(pVariable, input.second);
    }
    ensureDatabase();
    updateAllCounters();
}

// The root owns its checksum, its input variables and the saved copies of variables that were
// never restored. The input variables go from last to first, the same order in which
// setNumberOfInputVariables removes them. The main object and the sub-roots are not deleted here.
cRoot::~cRoot() {
    delete pChecksum;
    for (auto it = liInputVariables.rbegin(); it != liInputVariables.rend(); ++it) {
        delete it->first;
    }
    for (std::list<cQelVariable*>& liSaved : liBackupInputVariables) {
        for (cQelVariable* pCopy : liSaved) delete pCopy;
    }
    for (std::list<cQelVariable*>& liSaved : liBackupDefinedVariables) {
        for (cQelVariable* pCopy : liSaved) delete pCopy;
    }
}

void cRoot::ensureDatabase() {
    pQelDatabase = cQelDatabase::getInstance();
}

// Takes the largest identifier the superior can reach, plus one, so the new sub-root hides no
// reachable root. With 3 and 7 in reach the answer is 8; with none in reach, or only negative
// ones, it is 1, because the search starts at 0.
long long cRoot::nextSubRootIdentifier(const cRoot& superior) {
    long long lLargest = 0;
    for (long long lIdentifier : superior.getAllAccessibleRootObjectIdentifiers()) {
        lLargest = std::max(lLargest, lIdentifier);
    }
    // The largest identifier has no successor; the look-ups take the first match.
    return lLargest == std::numeric_limits<long long>::max() ? lLargest : lLargest + 1;
}

// Looks at the direct superior only: a root that hangs below an element of another type gets null,
// even if a further root stands above that element.
const cRoot* cRoot::getSuperiorRoot() const {
    if (pSuperiorElement == nullptr || pSuperiorElement->getType() != 'r') return nullptr;
    return static_cast<const cRoot*>(pSuperiorElement);
}

// Simple answers

char cRoot::getType() const {
    return 'r';
}

bool cRoot::isValidQelElement() const {
    return pMainQelObject != nullptr && cQelBranch::isValidQelElement();
}

bool cRoot::isMovable() const {
    return false;
}

bool cRoot::hasUnderAllObjects() const {
    return pMainQelObject != nullptr && cQelBranch::hasUnderAllObjects();
}

unsigned long long cRoot::getCompressedSize() const {
    return getCompressedSize(true);
}

bool cRoot::storeBit(std::ostream& stream, char& cRestBits,
                     unsigned char& uiRestBitPosition) const {
    return storeBit(stream, cRestBits, uiRestBitPosition, true);
}

cMultimediaInfo* cRoot::getMultimediaInfo() {
    return &multimediaInfo;
}

cOptionalPart* cRoot::getOptionalPart() {
    return &optionalPart;
}

cDomains* cRoot::getDomains() {
    return &domains;
}

cDomains* cRoot::getValueDomains() {
    return &valueDomains;
}

cVectorChecksum* cRoot::getChecksum() {
    return pChecksum;
}

// Stores a copy bound to this root, so the argument stays with the caller; null removes the
// checksum. The copy is made before the old one is deleted, so an exception during copying leaves
// the root with its former checksum.
void cRoot::setChecksum(const cVectorChecksum* pInChecksum) {
    if (pInChecksum == pChecksum) return;
    cVectorChecksum* pNew =
        pInChecksum != nullptr ? new cVectorChecksum(*pInChecksum, this) : nullptr;
    delete pChecksum;
    pChecksum = pNew;
}

// Works as a stack, so saves can be nested: true pushes copies of the input variables, false
// writes the latest copies back and drops them. A restore without an earlier save does nothing.
// Only the root's own input variables are saved here, not those defined further below.
void cRoot::backupVariablesValues(bool bStore) const {
    if (bStore) {
        std::list<cQelVariable*> liSaved;
        for (const tInputVariable& input : liInputVariables) {
            liSaved.push_back(new cQelVariable(*input.first, nullptr));
        }
        liBackupInputVariables.push_back(std::move(liSaved));
        return;
    }
    if (liBackupInputVariables.empty()) return;
    std::list<cQelVariable*>& liSaved = liBackupInputVariables.back();
    auto itSaved = liSaved.begin();
    // Saved and present variables are paired by place. If their number has changed since the save,
    // the surplus on either side is passed over. The values are assigned into the existing
    // objects, so pointers held by using elements stay valid.
    for (auto itInput = liInputVariables.begin();
         itInput != liInputVariables.end() && itSaved != liSaved.end(); ++itInput, ++itSaved) {
        *itInput->first = **itSaved;
    }
    for (cQelVariable* pCopy : liSaved) delete pCopy;
    liBackupInputVariables.pop_back();
}

// Evaluation

unsigned int cRoot::getMainObjectPoints() const {
    // The main object itself counts as one point on top of those inside it, so 0 can only mean
    // that there is no main object.
    return pMainQelObject != nullptr ? pMainQelObject->getNumberOfObjectPoints() + 1 : 0;
}

// Turns a point counted from the root into one counted from the main object, changing the
// argument. If the main object has 4 inner points, 0 to 5 are accepted: 0 stays 0, 1 becomes 0
// (the main object itself), 5 becomes 4, and 6 is refused. Both 0 and 1 therefore mean the whole
// main object.
bool cRoot::findMainObjectPoint(unsigned int& uiObjectPoint) const {
    if (pMainQelObject == nullptr || uiObjectPoint > getMainObjectPoints()) return false;
    if (uiObjectPoint != 0) --uiObjectPoint;
    return true;
}

bool cRoot::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                         std::list<cVectorProperty>& liVecProperties) const {
    if (!findMainObjectPoint(uiObjectPoint)) return false;
    return pMainQelObject->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
}

// When 'r' is among the wanted types, the root itself is handed to the evaluation, whatever the
// object point, and nothing below is visited from here. Otherwise the request goes to the main
// object with the point recounted; the sub-roots are not evaluated by this method.
bool cRoot::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                         std::list<cVectorProperty>& liVecProperties,
                         const std::list<char>& liCType) {
    if (std::find(liCType.begin(), liCType.end(), 'r') != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (!findMainObjectPoint(uiObjectPoint)) return false;
    return pMainQelObject->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
}

// The root adds 3 to the need of its main object, or answers 1 without one. A limit of 10 leaves 7
// for the main object, and an answer of 7 from there gives 10 again.
unsigned long long cRoot::getTimeNeed(unsigned long long ulMaxTime) const {
    if (pMainQelObject == nullptr) return 1;
    // A limit of up to 3 is used up by the root alone. Subtracting would wrap round for 1 and 2,
    // and for 3 it would give 0, which is passed on as a case of its own and not as an exhausted
    // limit.
    if (ulMaxTime >= 1 && ulMaxTime <= 3) return ulMaxTime;
    const unsigned long long ulBelow =
        pMainQelObject->getTimeNeed(ulMaxTime == 0 ? 0 : ulMaxTime - 3);
    // A call without end below costs all there is: it must not wrap round.
    return (ulBelow > ~0ULL - 3) ? ~0ULL : ulBelow + 3;
}

// Variables

namespace {

// Whether a question in the direction sees the root's input variables: a
// question from above only when it comes from the root itself or from its
// main object (not from a sub-root).
bool seesInputVariables(edDirection direction, const cQelElement* pCallingElement,
                        const cQelElement* pRoot, const cQelElement* pMainObject) {
    if (direction == ED_THIS_AND_ABOVE) {
        return pCallingElement == nullptr || pCallingElement == pRoot ||
               pCallingElement == pMainObject;
    }
    return coversThis(direction);
}

}  // namespace

// Questions from below end at the root; those for below go to every entry.
bool cRoot::isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction,
                                      const cQelElement* pCallingElement) const {
    if (seesInputVariables(direction, pCallingElement, this, pMainQelObject)) {
        for (const tInputVariable& input : liInputVariables) {
            // Variables are compared by address: another variable with the same value, or the
            // matching one in a copied root, does not count as defined here.
            if (input.first == pVariable) return true;
        }
    }
    return definesVariable(pVariable, direction, liUnderObjects, false);
}

// The input variables come first, in the order of their list, followed by those found below.
// copyInternal pairs the variables of original and copy by place, so this order must be the same
// for both.
std::list<cQelVariable*> cRoot::getDefinedVariablesInternal(edDirection direction,
                                                            const cQelElement* pCallingElement) {
    std::list<cQelVariable*> liVariables;
    if (seesInputVariables(direction, pCallingElement, this, pMainQelObject)) {
        liVariables = getInputVariables();
    }
    liVariables.splice(liVariables.end(), definedVariables(direction, liUnderObjects, false));
    return liVariables;
}

// Copying

cQelElement* cRoot::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    // Element point 0 gives the bare root, without main object and sub-roots; use copyInternal for
    // a root with its contents.
    if (uiElementPoint == 0) return new cRoot(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

// Copies the root with its contents, limited by the object point. Point 0 copies everything. A
// point in the main object limits only that object, and the sub-roots are copied whole. A point
// beyond it copies the main object whole and, of the sub-roots, just the one that contains the
// point. If a part can't be copied, the unfinished copy is deleted and the answer is null.
cQelElement* cRoot::copyInternal(unsigned int uiObjectPoint) const {
    cRoot* pCopy = new cRoot(*this);
    // Removes the empty main place made by the copy constructor; setMainEntry puts it back, with
    // null if there is no main object, before the sub-roots are appended behind it.
    pCopy->liUnderObjects.clear();
    const unsigned int uiMainPoints = getMainObjectPoints();
    const bool bInMain = uiObjectPoint != 0 && uiObjectPoint <= uiMainPoints;
    cQelElement* pMainCopy = nullptr;
    if (pMainQelObject != nullptr) {
        // The main object counts as point 1 of the root, hence the subtraction; 0 asks for a full
        // copy.
        pMainCopy = pMainQelObject->copyInternal(bInMain ? uiObjectPoint - 1 : 0);
        if (pMainCopy == nullptr) {
            pCopy->deleteObject();
            return nullptr;
        }
    }
    pCopy->setMainEntry(pMainCopy);

    // What remains after the main object's points is counted through the sub-roots, each with its
    // inner points plus one for itself. With 5 main points, a first sub-root of 3 points and point
    // 9, the rest is 4; the first sub-root lowers it to 1, and the second is then copied from its
    // point 0, that is, whole.
    unsigned int uiRest = uiObjectPoint > uiMainPoints ? uiObjectPoint - uiMainPoints : 0;
    bool bSubRootCopied = false;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        // Entries without a root are not carried over into the copy.
        if (subRoot.second == nullptr) continue;
        unsigned int uiSubPoint = 0;
        if (uiRest != 0) {
            const unsigned int uiCount = subRoot.second->getNumberOfObjectPoints() + 1;
            // Once the wanted sub-root has been copied, the rest must not be lowered any more; the
            // remaining sub-roots are only passed over.
            if (bSubRootCopied || uiCount < uiRest) {
                if (!bSubRootCopied) uiRest -= uiCount;
                continue;
            }
            uiSubPoint = uiRest - 1;
            bSubRootCopied = true;
        }
        cQelElement* pSubCopy = subRoot.second->copyInternal(uiSubPoint);
        if (pSubCopy == nullptr) {
            pCopy->deleteObject();
            return nullptr;
        }
        pCopy->appendSubRoot(subRoot.first, static_cast<cRoot*>(pSubCopy));
    }
    // The point lies behind the last sub-root, so it names nothing in this root.
    if (uiRest != 0 && !bSubRootCopied) {
        pCopy->deleteObject();
        return nullptr;
    }

    // The copied elements still refer to the variables of this root, so these are replaced, pair
    // by pair, with those of the copy. Without this the copy would depend on the original and
    // break when that is deleted. The cast is needed only because the getter is not const.
    std::list<cQelVariable*> liOld = const_cast<cRoot*>(this)->getDefinedVariables(ED_THIS);
    std::list<cQelVariable*> liNew = pCopy->getDefinedVariables(ED_THIS);
    if (liOld.size() != liNew.size()) {
        pCopy->deleteObject();
        return nullptr;
    }
    for (auto itOld = liOld.begin(), itNew = liNew.begin(); itOld != liOld.end();
         ++itOld, ++itNew) {
        pCopy->replaceVariable(*itOld, *itNew);
    }
    // Neither setMainEntry nor appendSubRoot counts anything, so the totals are made once, when
    // all entries are in place.
    pCopy->updateAllCounters();
    return pCopy;
}

// Comparison

bool cRoot::equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                                 tMapElements& mapEqualDefinedVariables,
                                 bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != 'r') return false;
    const cRoot& other = static_cast<const cRoot&>(ofQelElement);
    // Must come before the comparison of identifiers, which runs over this list's length and would
    // otherwise read past the end of a shorter one. equalInternal relies on it too when it steps
    // through both lists together.
    if (liSubRootObjects.size() != other.liSubRootObjects.size()) return false;
    if (!std::equal(liSubRootObjects.begin(), liSubRootObjects.end(),
                    other.liSubRootObjects.begin(),
                    [](const tSubRoot& a, const tSubRoot& b) { return a.first == b.first; })) {
        return false;
    }
    if (!(multimediaInfo == other.multimediaInfo) || !(optionalPart == other.optionalPart) ||
        !(domains == other.domains) || !(valueDomains == other.valueDomains)) {
        return false;
    }
    if ((pChecksum == nullptr) != (other.pChecksum == nullptr)) return false;
    if (pChecksum != nullptr &&
        !pChecksum->equalInternal(*other.pChecksum, mapEqualRootObjects, mapEqualDefinedVariables,
                                  bCheckExternalObjects)) {
        return false;
    }
    if (liInputVariables.size() != other.liInputVariables.size()) return false;
    return std::equal(
        liInputVariables.begin(), liInputVariables.end(), other.liInputVariables.begin(),
        [](const tInputVariable& a, const tInputVariable& b) { return a.second == b.second; });
}

// Compares the roots' own data, then the sub-roots pairwise, and the main object last. With
// bCheckExternalObjects each equal pair of sub-roots is noted in mapEqualRootObjects, so the notes
// are there when the main objects are compared.
bool cRoot::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                          tMapElements& mapEqualDefinedVariables,
                          bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != 'r' ||
        !equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                              bCheckExternalObjects)) {
        return false;
    }
    const cRoot& other = static_cast<const cRoot&>(ofQelElement);
    auto itOther = other.liSubRootObjects.begin();
    for (const tSubRoot& subRoot : liSubRootObjects) {
        const cRoot* pOtherRoot = (itOther++)->second;
        if (subRoot.second == nullptr) {
            if (pOtherRoot != nullptr) return false;
            continue;
        }
        if (pOtherRoot == nullptr ||
            !subRoot.second->equalInternal(*pOtherRoot, mapEqualRootObjects,
                                           mapEqualDefinedVariables, bCheckExternalObjects)) {
            return false;
        }
        if (bCheckExternalObjects) mapEqualRootObjects[subRoot.second] = pOtherRoot;
    }
    if ((pMainQelObject == nullptr) != (other.pMainQelObject == nullptr)) return false;
    return pMainQelObject == nullptr ||
           pMainQelObject->equalInternal(*other.pMainQelObject, mapEqualRootObjects,
                                         mapEqualDefinedVariables, bCheckExternalObjects);
}

// Two input variables correspond when they stand at the same place in their roots' lists: the
// second here matches only the second there. The same variable on both sides is equal at once; a
// variable that is not an input variable of this root gives false.
bool cRoot::equalValuesSetInternal(const cQelVariable* pVariableOwn, const cQelElement& element,
                                   const cQelVariable* pVariableElement,
                                   tMapRoots& /*mapEqualRootObjects*/,
                                   tMapElements& /*mapEqualDefinedVariables*/,
                                   bool /*bCheckExternalObjects*/) const {
    if (pVariableOwn == pVariableElement) return true;
    if (element.getType() != 'r') return false;
    const cRoot& other = static_cast<const cRoot&>(element);
    auto itOther = other.liInputVariables.begin();
    for (const tInputVariable& input : liInputVariables) {
        if (itOther == other.liInputVariables.end()) return false;
        if (input.first == pVariableOwn) return itOther->first == pVariableElement;
        ++itOther;
    }
    return false;
}

// Domains in force

void cRoot::mergeDomains(cDomains& result, const cDomains& own, bool bOnlyInherited) {
    for (unsigned int uiEntry = 1; uiEntry <= own.getNumberOfDomains(); ++uiEntry) {
        const cTypeElement* pType = own.getType(uiEntry);
        cDomain* pDomain = own.getDomain(uiEntry);
        if (pType == nullptr || pDomain == nullptr) continue;
        if (bOnlyInherited && !pType->isInherited()) continue;
        result.addDomain(*pType, pDomain);
    }
}

cDomains cRoot::getValidDomains() const {
    return getValidDomains(false);
}

// Collects the superiors' domains first and adds the root's own last. Superiors are asked with
// true at each step, so a domain that is not inherited counts in its own root but does not reach a
// sub-root. While the domains are held, the answer is the held set instead, and later changes to
// them do not show.
cDomains cRoot::getValidDomains(bool bOnlyInherited) const {
    if (pDomainsInForce != nullptr) {
        return bOnlyInherited ? pDomainsInForce->inherited : pDomainsInForce->all;
    }
    cDomains result;
    const cRoot* pSuperior = getSuperiorRoot();
    if (pSuperior != nullptr) result = pSuperior->getValidDomains(true);
    mergeDomains(result, domains, bOnlyInherited);
    return result;
}

cDomains cRoot::getValidPureValueDomains(bool bOnlyInherited) const {
    if (pDomainsInForce != nullptr) {
        return bOnlyInherited ? pDomainsInForce->inheritedPureValues : pDomainsInForce->pureValues;
    }
    cDomains result;
    const cRoot* pSuperior = getSuperiorRoot();
    if (pSuperior != nullptr) result = pSuperior->getValidPureValueDomains(true);
    mergeDomains(result, valueDomains, bOnlyInherited);
    return result;
}

// The pure value domains take precedence: a general valid domain is added only for a type that has
// no domain in the result yet.
cDomains cRoot::getValidValueDomains() const {
    if (pDomainsInForce != nullptr) return pDomainsInForce->values;
    cDomains result = getValidPureValueDomains(false);
    const cDomains valid = getValidDomains();
    for (unsigned int uiEntry = 1; uiEntry <= valid.getNumberOfDomains(); ++uiEntry) {
        const cTypeElement* pType = valid.getType(uiEntry);
        if (pType == nullptr || result.getDomainForElement(*pType) != nullptr) continue;
        cDomain* pDomain = valid.getDomain(uiEntry);
        if (pDomain != nullptr) result.addDomain(*pType, pDomain);
    }
    return result;
}

// The pointer leads into the held set and ends with it, so it must not be kept beyond the release.
// Without a hold the answer is null.
const cDomains* cRoot::getHeldDomains(bool bValueDomains) const {
    if (pDomainsInForce == nullptr) return nullptr;
    return bValueDomains ? &pDomainsInForce->values : &pDomainsInForce->all;
}

// Computes all sets of domains once, so that repeated questions need not climb through the
// superiors. The former set is returned and must be handed to releaseDomainsInForce later; that
// allows holds inside holds. cDomainsHold pairs the two calls.
std::unique_ptr<cRoot::tDomainsInForce> cRoot::holdDomainsInForce() const {
    // Moving the former set out leaves the member null, which makes the getters below compute
    // afresh instead of answering from the former hold.
    std::unique_ptr<tDomainsInForce> pFormer = std::move(pDomainsInForce);
    std::unique_ptr<tDomainsInForce> pHeld(new tDomainsInForce());
    pHeld->inherited = getValidDomains(true);
    pHeld->all = getValidDomains(false);
    pHeld->inheritedPureValues = getValidPureValueDomains(true);
    pHeld->pureValues = getValidPureValueDomains(false);
    pHeld->values = getValidValueDomains();
    // Set only when all parts are filled: the getters answer from this member as soon as it isn't
    // null, and would return empty sets halfway through.
    pDomainsInForce = std::move(pHeld);
    return pFormer;
}

// Puts back the set from before the hold, or null if there was none; the set held until now is
// destroyed by the assignment.
void cRoot::releaseDomainsInForce(std::unique_ptr<tDomainsInForce> pFormer) const {
    pDomainsInForce = std::move(pFormer);
}

// Holds the root's domains for the lifetime of this object; the root must outlive it. The scope is
// set up in the body because getHeldDomains has nothing to give until the initialiser of pFormer
// has made the hold.
cRoot::cDomainsHold::cDomainsHold(const cRoot& inRoot)
    : root(inRoot), pFormer(inRoot.holdDomainsInForce()) {
    scope.emplace(*inRoot.getHeldDomains(true));
}

cRoot::cDomainsHold::~cDomainsHold() {
    // The scope was built from the held set, so it has to end before the release destroys that
    // set.
    scope.reset();
    root.releaseDomainsInForce(std::move(pFormer));
}

// Searches only this root's own domains, not the value domains or those of superiors. Type 1 marks
// a cTypeDimension, which the cast depends on; the first such entry counts.
const cTypeDimension* cRoot::getOwnDimensionType() const {
    for (unsigned int uiEntry = 1; uiEntry <= domains.getNumberOfDomains(); ++uiEntry) {
        const cTypeElement* pType = domains.getType(uiEntry);
        if (pType != nullptr && pType->getType() == 1) {
            return static_cast<const cTypeDimension*>(pType);
        }
    }
    return nullptr;
}

// The nearest definition wins: first the root's own, then whatever the superior answers, and 2
// when nothing above defines any.
unsigned int cRoot::getNumberOfDimensions() const {
    const cTypeDimension* pDimension = getOwnDimensionType();
    if (pDimension != nullptr) return pDimension->getNumberOfDimensions();
    if (pSuperiorElement != nullptr) return pSuperiorElement->getNumberOfDimensions();
    return 2;
}

unsigned int cRoot::getDimensionMapping(unsigned int uiDimensionNumber) const {
    const cTypeDimension* pDimension = getOwnDimensionType();
    if (pDimension != nullptr) return pDimension->getDimensionMapping(uiDimensionNumber);
    if (pSuperiorElement != nullptr) {
        return pSuperiorElement->getDimensionMapping(uiDimensionNumber);
    }
    // Without a definition the two standard dimensions map to themselves, and any other number
    // gives 0.
    return (uiDimensionNumber == 1 || uiDimensionNumber == 2) ? uiDimensionNumber : 0;
}

// Input variables

unsigned int cRoot::getNumberOfInputVariables() const {
    return static_cast<unsigned int>(liInputVariables.size());
}

// Finds the domain for the input variable with this number, counted from 1. A standard domain made
// here belongs to pOwned, so the caller must keep both pOwned and the passed domains as long as it
// uses the answer. Null means that the domain is not a single-valued one.
const cDomainSingle* cRoot::inputVariableDomain(const cDomains& validValueDomains,
                                                unsigned int uiNumber,
                                                std::unique_ptr<cDomain>& pOwned) {
    const cTypeInVar typeInVar(uiNumber);
    const cDomain* pDomain = validValueDomains.getDomainForElement(typeInVar);
    if (pDomain == nullptr) {
        pOwned.reset(typeInVar.getStandardDomain());
        pDomain = pOwned.get();
    }
    return dynamic_cast<const cDomainSingle*>(pDomain);
}

// Adds or removes input variables at the end of the list. New ones get the null value of their
// domain in force as standard value, or 0.0 if that domain is not a single-valued one.
bool cRoot::setNumberOfInputVariables(unsigned int uiNumberOfInputVariables) {
    if (uiNumberOfInputVariables > liInputVariables.size()) {
        const cDomains validValueDomains = getValidValueDomains();
        while (liInputVariables.size() < uiNumberOfInputVariables) {
            std::unique_ptr<cDomain> pOwned;
            const cDomainSingle* pSingle = inputVariableDomain(
                validValueDomains, static_cast<unsigned int>(liInputVariables.size() + 1), pOwned);
            const double dStandard = pSingle != nullptr ? pSingle->getNull() : 0.0;
            liInputVariables.emplace_back(new cQelVariable(this), dStandard);
        }
        return true;
    }
    while (liInputVariables.size() > uiNumberOfInputVariables) {
        cQelVariable* pLast = liInputVariables.back().first;
        // A variable still in use stops the removal, but those already removed stay removed. Going
        // from 5 to 2 while the 4th is in use deletes the 5th and returns false with 4 left.
        if (pLast->getNumberOfUsingElements() != 0) return false;
        delete pLast;
        liInputVariables.pop_back();
    }
    return true;
}

// Input variables are numbered from 1; 0 or a number beyond the list gives null. The variable
// stays the property of the root.
cQelVariable* cRoot::getInputVariable(unsigned int uiNumberOfInputVariable) {
    if (uiNumberOfInputVariable == 0 || uiNumberOfInputVariable > liInputVariables.size()) {
        return nullptr;
    }
    return std::next(liInputVariables.begin(), uiNumberOfInputVariable - 1)->first;
}

std::list<cQelVariable*> cRoot::getInputVariables() {
    std::list<cQelVariable*> liVariables;
    for (const tInputVariable& input : liInputVariables) liVariables.push_back(input.first);
    return liVariables;
}

double cRoot::getStandardValueOfInputVariable(unsigned int uiNumberOfInputVariable) const {
    if (uiNumberOfInputVariable == 0 || uiNumberOfInputVariable > liInputVariables.size()) {
        return 0.0;
    }
    return std::next(liInputVariables.begin(), uiNumberOfInputVariable - 1)->second;
}

bool cRoot::setStandardValueOfInputVariable(unsigned int uiNumberOfInputVariable, double dValue) {
    if (uiNumberOfInputVariable == 0 || uiNumberOfInputVariable > liInputVariables.size()) {
        return false;
    }
    return setStandardValue(*std::next(liInputVariables.begin(), uiNumberOfInputVariable - 1),
                            uiNumberOfInputVariable, dValue);
}

// The value must lie in the domain for this variable, taken from the root's own domains, then from
// its own value domains, then from the type's standard. If it doesn't, nothing changes. On success
// the variable's present value is set along with the standard value.
bool cRoot::setStandardValue(tInputVariable& input, unsigned int uiNumber, double dValue) {
    const cTypeInVar typeInVar(uiNumber);
    const cDomain* pDomain = domains.getDomainForElement(typeInVar);
    if (pDomain == nullptr) pDomain = valueDomains.getDomainForElement(typeInVar);
    std::unique_ptr<cDomain> pStandard;
    if (pDomain == nullptr) {
        pStandard.reset(typeInVar.getStandardDomain());
        pDomain = pStandard.get();
    }
    const cDomainSingle* pSingle = dynamic_cast<const cDomainSingle*>(pDomain);
    if (pSingle == nullptr || !pSingle->isElement(dValue)) return false;
    input.second = dValue;
    input.first->setValue(dValue);
    return true;
}

// Sub-roots

unsigned int cRoot::getNumberOfSubRootObjects() const {
    return static_cast<unsigned int>(liSubRootObjects.size());
}

// Numbers run from 1. A number out of range gives identifier 0 and null, but a listed entry may
// also lack a root, so check the pointer.
std::pair<long long, cRoot*> cRoot::getSubRootObject(unsigned int uiNumber) {
    if (uiNumber == 0 || uiNumber > liSubRootObjects.size()) return {0, nullptr};
    return *std::next(liSubRootObjects.begin(), uiNumber - 1);
}

// Returns the place counted from 1 of the first entry with this identifier, or 0 if there is none.
unsigned int cRoot::getSubRootObjectNumber(long long lIdentifier) const {
    unsigned int uiNumber = 1;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.first == lIdentifier) return uiNumber;
        ++uiNumber;
    }
    return 0;
}

cRoot* cRoot::getSubRootObjectForIdentifier(long long lIdentifier) {
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.first == lIdentifier) return subRoot.second;
    }
    return nullptr;
}

// Takes the root out of its former place and enters it here. Refused are null, this root or one
// above it, since that would close a ring, and an identifier already used by an entry with a root.
// Positions 0 and 1 mean the front; with 3 sub-roots, 2 gives index 1, and 4 or more gives index
// 3, the end.
bool cRoot::addSubRootObject(long long lIdentifier, cRoot* pRootObject, unsigned int uiPosition) {
    if (pRootObject == nullptr || isThisOrAbove(pRootObject)) return false;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.first == lIdentifier && subRoot.second != nullptr) return false;
    }
    // Done before the index is worked out, because a root that already stands in this list can
    // shorten it when it is taken out.
    detachFromSuperior(pRootObject);
    if (liUnderObjects.empty()) liUnderObjects.push_back(nullptr);
    // Sub-root p stands at underobject place p + 1, behind the main object's.
    const unsigned int uiIndex = (uiPosition <= 1 || uiPosition > liSubRootObjects.size())
                                     ? (uiPosition <= 1 ? 0 : liSubRootObjects.size())
                                     : uiPosition - 1;
    liSubRootObjects.insert(std::next(liSubRootObjects.begin(), uiIndex),
                            tSubRoot(lIdentifier, pRootObject));
    liUnderObjects.insert(std::next(liUnderObjects.begin(), uiIndex + 1), pRootObject);
    setSuperiorLink(pRootObject, this);
    // Only the counts of the new entry are handed on, so the totals need not be made anew from all
    // entries.
    updateAllCounters(countsAsEntry(pRootObject));
    return true;
}

// Removes the entry from both lists. Without bDeleteOld the removed root is left to the caller,
// who has to get its pointer beforehand. An entry without a root only leaves the list of
// sub-roots.
bool cRoot::deleteSubRootObject(unsigned int uiNumber, bool bDeleteOld) {
    if (uiNumber == 0 || uiNumber > liSubRootObjects.size()) return false;
    auto itSubRoot = std::next(liSubRootObjects.begin(), uiNumber - 1);
    cRoot* pRemoved = itSubRoot->second;
    liSubRootObjects.erase(itSubRoot);
    if (pRemoved == nullptr) return true;
    // The search starts behind the front place, which is the main object's.
    auto itEntry = std::find(std::next(liUnderObjects.begin()), liUnderObjects.end(), pRemoved);
    if (itEntry != liUnderObjects.end()) liUnderObjects.erase(itEntry);
    cQelObjectCounts change;
    // The counts are taken while the removed root still exists, as it may be deleted further down.
    change -= countsAsEntry(pRemoved);
    updateAllCounters(change);
    // If the root already names another superior, it belongs there and is neither unlinked nor
    // deleted.
    if (pRemoved->pSuperiorElement == this) {
        setSuperiorLink(pRemoved, nullptr);
        if (bDeleteOld) pRemoved->deleteObject();
    }
    return true;
}

// Does none of the checks of addSubRootObject and counts nothing; meant for building up a root
// whose caller updates the counters at the end.
void cRoot::appendSubRoot(long long lIdentifier, cRoot* pSubRoot) {
    liSubRootObjects.emplace_back(lIdentifier, pSubRoot);
    liUnderObjects.push_back(pSubRoot);
    setSuperiorLink(pSubRoot, this);
}

// Look-up of root objects

cRoot* cRoot::getRootObjectDown(long long lIdentifier) {
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.second == nullptr) continue;
        if (subRoot.first == lIdentifier) return subRoot.second;
        cRoot* pFound = subRoot.second->getRootObjectDown(lIdentifier);
        if (pFound != nullptr) return pFound;
    }
    return nullptr;
}

// Gives the start of the sub-roots that the asking root may reach: the whole list for this root
// itself, but only the later siblings for a sub-root. With sub-roots A, B and C, B reaches just C.
// An asker that isn't in the list gets the end, so nothing here is reached.
std::list<cRoot::tSubRoot>::const_iterator cRoot::firstAccessibleSubRoot(
    const cRoot* pAskingRoot) const {
    if (pAskingRoot == this) return liSubRootObjects.begin();
    auto itAsking = std::find_if(
        liSubRootObjects.begin(), liSubRootObjects.end(),
        [pAskingRoot](const tSubRoot& subRoot) { return subRoot.second == pAskingRoot; });
    return itAsking == liSubRootObjects.end() ? itAsking : std::next(itAsking);
}

cRoot* cRoot::getAccessibleRootObject(long long lIdentifier) {
    return getAccessibleRootObject(lIdentifier, this);
}

// Searches the nearest place first: this list from the start allowed to the asker, then the
// superior with this root as the asker, and the database at the top. A nearer root thus hides a
// farther one with the same identifier.
cRoot* cRoot::getAccessibleRootObject(long long lIdentifier, const cRoot* pAskingRoot) {
    for (auto itSearch = firstAccessibleSubRoot(pAskingRoot); itSearch != liSubRootObjects.end();
         ++itSearch) {
        if (itSearch->first != lIdentifier) continue;
        // An entry without root ends only the search of its own root's list.
        if (itSearch->second != nullptr || pAskingRoot != this) return itSearch->second;
        break;
    }
    if (pSuperiorElement != nullptr) {
        // The superior's answer includes the database's.
        if (pSuperiorElement->getType() == 'r') {
            return static_cast<cRoot*>(pSuperiorElement)
                ->getAccessibleRootObject(lIdentifier, this);
        }
        return pSuperiorElement->getAccessibleRootObject(lIdentifier);
    }
    ensureDatabase();
    return pQelDatabase->getQelObject(lIdentifier);
}

// First looks among the accessible roots and only then through the whole tree from its topmost
// root, so a root that is normally out of reach, such as an earlier sibling, is found too. The
// topmost root itself is not compared in that second search.
cRoot* cRoot::getRootObject(long long lIdentifier) {
    cRoot* pFound = getAccessibleRootObject(lIdentifier);
    if (pFound != nullptr) return pFound;
    cQelElement* pTop = getMasterRoot();
    if (pTop->getType() != 'r') pTop = pTop->getNextQelElement('r');
    return pTop != nullptr ? static_cast<cRoot*>(pTop)->getRootObjectDown(lIdentifier) : nullptr;
}

std::list<long long> cRoot::getAllSubRootObjectIdentifiers() const {
    std::list<long long> liIdentifiers;
    for (const tSubRoot& subRoot : liSubRootObjects) liIdentifiers.push_back(subRoot.first);
    return liIdentifiers;
}

// Lists each sub-root's identifier directly before those inside it. Entries without a root are
// included and repeated identifiers are kept.
std::list<long long> cRoot::getAllDownRootObjectIdentifiers() const {
    std::list<long long> liIdentifiers;
    for (const tSubRoot& subRoot : liSubRootObjects) {
        liIdentifiers.push_back(subRoot.first);
        if (subRoot.second != nullptr) {
            liIdentifiers.splice(liIdentifiers.end(),
                                 subRoot.second->getAllDownRootObjectIdentifiers());
        }
    }
    return liIdentifiers;
}

std::list<long long> cRoot::getAllRootObjectIdentifiers() const {
    const cQelElement* pTop = getMasterRoot();
    if (pTop->getType() != 'r') pTop = const_cast<cQelElement*>(pTop)->getNextQelElement('r');
    if (pTop == nullptr) return {};
    std::list<long long> liIdentifiers =
        static_cast<const cRoot*>(pTop)->getAllDownRootObjectIdentifiers();
    liIdentifiers.splice(liIdentifiers.end(), getAllDatabaseObjectIdentifiers());
    return liIdentifiers;
}

std::list<long long> cRoot::getAllDatabaseObjectIdentifiers() const {
    ensureDatabase();
    return pQelDatabase->getAllDatabaseObjectIdentifiers();
}

std::list<long long> cRoot::getAllAccessibleRootObjectIdentifiers() const {
    return getAllAccessibleRootObjectIdentifiers(this);
}

// Follows the same path as getAccessibleRootObject, nearest identifiers first. The database's
// identifiers are added only where there is no superior, so the climb brings them in once. Unlike
// the look-up, it also names entries without a root.
std::list<long long> cRoot::getAllAccessibleRootObjectIdentifiers(const cRoot* pAskingRoot) const {
    std::list<long long> liIdentifiers;
    for (auto itFrom = firstAccessibleSubRoot(pAskingRoot); itFrom != liSubRootObjects.end();
         ++itFrom) {
        liIdentifiers.push_back(itFrom->first);
    }
    if (pSuperiorElement == nullptr) {
        liIdentifiers.splice(liIdentifiers.end(), getAllDatabaseObjectIdentifiers());
    } else if (pSuperiorElement->getType() == 'r') {
        liIdentifiers.splice(liIdentifiers.end(),
                             static_cast<const cRoot*>(pSuperiorElement)
                                 ->getAllAccessibleRootObjectIdentifiers(this));
    } else {
        liIdentifiers.splice(liIdentifiers.end(),
                             pSuperiorElement->getAllAccessibleRootObjectIdentifiers());
    }
    return liIdentifiers;
}

// Database identifiers and path

void cRoot::addUsedDatabaseIdentifier(long long lIdentifier) {
    setDatabaseIdentifiers.insert(lIdentifier);
}

// Returns a copy, so changes to it don't affect the root.
std::set<long long> cRoot::getUsedDatabaseIdentifiers() const {
    return setDatabaseIdentifiers;
}

bool cRoot::deleteUsedDatabaseIdentifier(long long lIdentifier) {
    return setDatabaseIdentifiers.erase(lIdentifier) != 0;
}

std::string cRoot::getDatabasePath() {
    ensureDatabase();
    return cQelDatabase::getDatabasePath();
}

bool cRoot::setDatabasePath(const char* szDatabasePath) {
    ensureDatabase();
    return cQelDatabase::setDatabasePath(szDatabasePath);
}

bool cRoot::setDatabasePath(const std::string& szDatabasePath) {
    ensureDatabase();
    return cQelDatabase::setDatabasePath(szDatabasePath);
}

// Editing at the root

void cRoot::setMainEntry(cQelElement* pObject) {
    if (liUnderObjects.empty()) {
        liUnderObjects.push_back(pObject);
    } else {
        liUnderObjects.front() = pObject;
    }
    pMainQelObject = pObject;
    if (pObject != nullptr) setSuperiorLink(pObject, this);
}

// Refuses null, another root, and this root or anything above it, which would close a ring. The
// former main object is not deleted.
bool cRoot::setMainQelObject(cQelElement* pInMainQelObject) {
    if (pInMainQelObject == nullptr || pInMainQelObject->getType() == 'r' ||
        isThisOrAbove(pInMainQelObject)) {
        return false;
    }
    // The object may stand elsewhere, even inside the present main object, and must not hang in
    // two places. The former main object is read only afterwards, because detaching can empty the
    // main place itself.
    detachFromSuperior(pInMainQelObject);
    cQelElement* pFormer = pMainQelObject;
    setMainEntry(pInMainQelObject);
    // The former main object leaves the tree; its owner is the caller now.
    if (pFormer != nullptr && pFormer != pInMainQelObject &&
        pFormer->getSuperiorQelElement() == this) {
        setSuperiorLink(pFormer, nullptr);
    }
    updateAllCounters();
    return true;
}

bool cRoot::insertElement(cQelElement* pElement, char cType, unsigned int uiElementPoint,
                          bool bAbsolute, bool bCheckVariables) {
    if (!cQelBranch::insertElement(pElement, cType, uiElementPoint, bAbsolute, bCheckVariables)) {
        return false;
    }
    // The base class has changed liUnderObjects only; the main object and the list of sub-roots
    // have to be taken from it again. The other editing methods do the same after a success.
    syncSubobjects();
    return true;
}

bool cRoot::insertObjectInElement(cQelElement* pObject, char cType, unsigned int uiElementPoint,
                                  bool bBefore, bool bAbsolute) {
    if (pObject == nullptr || pObject->getType() == 'r' || !cQelObjectCounts::isValidType(cType)) {
        return false;
    }
    if (uiElementPoint != 0 && !bAbsolute) {
        cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
        if (pTarget == nullptr || pTarget->getType() == 'r') return false;
        // A second object can't stand beside the main object, as the places behind it belong to
        // sub-roots. Both are therefore put into a new list, which becomes the main object;
        // bBefore decides which of them comes first.
        if (pTarget == pMainQelObject) {
            if (pObject == pTarget || isThisOrAbove(pObject)) return false;
            detachFromSuperior(pObject);
            // The old main object is taken out of the root before the new list receives it, so it
            // never has two superiors at once.
            setSuperiorLink(pTarget, nullptr);
            pMainQelObject = nullptr;
            liUnderObjects.front() = nullptr;
            cList* pList = bBefore ? new cList(pObject, pTarget) : new cList(pTarget, pObject);
            setMainEntry(pList);
            updateAllCounters();
            syncSubobjects();
            return true;
        }
    }
    if (!cQelBranch::insertObjectInElement(pObject, cType, uiElementPoint, bBefore, bAbsolute)) {
        return false;
    }
    syncSubobjects();
    return true;
}

bool cRoot::overwriteObjectWithObject(cQelElement* pObject, char cType, unsigned int uiElementPoint,
                                      bool bDeleteOld, bool bAbsolute) {
    if (pObject == nullptr || pObject->getType() == 'r' || !cQelObjectCounts::isValidType(cType)) {
        return false;
    }
    // With no entries at all there is nothing to overwrite, so the object simply becomes the main
    // object. An empty main place still counts as an entry and goes to the base class.
    if (uiElementPoint == 0 && liUnderObjects.empty()) {
        if (isThisOrAbove(pObject)) return false;
        detachFromSuperior(pObject);
        setMainEntry(pObject);
        updateAllCounters();
        syncSubobjects();
        return true;
    }
    if (!cQelBranch::overwriteObjectWithObject(pObject, cType, uiElementPoint, bDeleteOld,
                                               bAbsolute)) {
        return false;
    }
    syncSubobjects();
    return true;
}

cQelElement* cRoot::cutElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                               bool bCheckVariables) {
    cQelElement* pCut = cQelBranch::cutElement(cType, uiElementPoint, bAbsolute, bCheckVariables);
    if (pCut != nullptr) syncSubobjects();
    return pCut;
}

int cRoot::moveLimbElement(char cType, unsigned int uiElementPoint, int iHowfar, bool bAbsolute) {
    const int iMoved = cQelBranch::moveLimbElement(cType, uiElementPoint, iHowfar, bAbsolute);
    if (iMoved != 0) syncSubobjects();
    return iMoved;
}

void cRoot::entriesChanged() {
    syncSubobjects();
}

// Takes liUnderObjects as the truth: its front becomes the main object, and the rest are matched
// by place with liSubRootObjects, whose identifiers stay at their places. With identifiers 4 and 9
// and three sub-roots, the first two keep 4 and 9, and the third gets 3, the list's size plus one.
void cRoot::syncSubobjects() {
    if (liUnderObjects.empty()) {
        pMainQelObject = nullptr;
        liSubRootObjects.clear();
        return;
    }
    pMainQelObject = liUnderObjects.front();
    auto itSubRoot = liSubRootObjects.begin();
    for (auto itEntry = std::next(liUnderObjects.begin()); itEntry != liUnderObjects.end();
         ++itEntry) {
        const bool bRoot = *itEntry != nullptr && (*itEntry)->getType() == 'r';
        if (itSubRoot != liSubRootObjects.end()) {
            // An entry that is not a root leaves the pair at this place as it is, but the place
            // still counts, so the following roots keep their identifiers.
            if (bRoot) itSubRoot->second = static_cast<cRoot*>(*itEntry);
            ++itSubRoot;
        } else if (bRoot) {
            liSubRootObjects.emplace_back(static_cast<long long>(liSubRootObjects.size() + 1),
                                          static_cast<cRoot*>(*itEntry));
            itSubRoot = liSubRootObjects.end();
        }
    }
    // Pairs left over have no entry any more. If roots were appended, the iterator is at the end
    // and nothing is erased.
    liSubRootObjects.erase(itSubRoot, liSubRootObjects.end());
}

// Drops the references to an element that leaves the tree, without deleting it. Only direct
// entries are concerned; for anything else the lists stay as they are.
void cRoot::cutConnectionsTo(const cQelElement* pQelElement) {
    cQelElement::cutConnectionsTo(pQelElement);
    // Null has to be refused here, because it would match an empty main place.
    if (pQelElement == nullptr || liUnderObjects.empty()) return;
    if (liUnderObjects.front() == pQelElement) {
        // The place is emptied and not erased; otherwise the first sub-root would move to the
        // front and count as the main object.
        liUnderObjects.front() = nullptr;
        pMainQelObject = nullptr;
        updateAllCounters();
        return;
    }
    auto itEntry = std::find(std::next(liUnderObjects.begin()), liUnderObjects.end(), pQelElement);
    if (itEntry == liUnderObjects.end()) return;
    auto itSubRoot =
        std::find_if(liSubRootObjects.begin(), liSubRootObjects.end(),
                     [pQelElement](const tSubRoot& s) { return s.second == pQelElement; });
    // Both lists lose the same root, so that identifiers and entries still match by place.
    if (itSubRoot != liSubRootObjects.end()) liSubRootObjects.erase(itSubRoot);
    liUnderObjects.erase(itEntry);
    updateAllCounters();
}

// Storing: shared steps

unsigned int cRoot::enumerateForStoring() const {
    unsigned int uiNumber = 0;
    for (const tInputVariable& input : liInputVariables) input.first->setIntegerValue(++uiNumber);
    return pMainQelObject != nullptr ? pMainQelObject->enumerateVariablesForStoring(uiNumber)
                                     : uiNumber;
}

// The versions are stored only where they differ from what would be assumed without them: the
// superior root's for a sub-root, the defaults for a topmost root.
bool cRoot::storesMultimediaInfo() const {
    const cRoot* pSuperior = getSuperiorRootElement();
    if (pSuperior != nullptr) return !(multimediaInfo == pSuperior->multimediaInfo);
    // A topmost root without them has the readers' defaults; others keep theirs.
    return !(multimediaInfo == cMultimediaInfo(nullptr));
}

// Sets the versions and hands them down to sub-roots that had the same ones as this root. If 3 and
// 1 change to 4 and 2, a sub-root with 3 and 1 follows and passes them on, while one with 3 and 5
// stays unchanged together with all below it.
void cRoot::adoptMultimediaInfo(const cMultimediaInfo& info) {
    // The old versions are read before they are overwritten, as the comparison with the sub-roots
    // needs them.
    const unsigned long long ulOldQel = multimediaInfo.getQelVersion();
    const unsigned long long ulOldDatabase = multimediaInfo.getDatabaseVersion();
    // The same versions change nothing here or below: a chain of sub-roots is not walked again.
    if (ulOldQel == info.getQelVersion() && ulOldDatabase == info.getDatabaseVersion()) return;
    multimediaInfo.setQelVersion(info.getQelVersion());
    multimediaInfo.setDatabaseVersion(info.getDatabaseVersion());
    // Sub-roots that stored no versions of their own had the old ones.
    for (const tSubRoot& subRoot : liSubRootObjects) {
        if (subRoot.second != nullptr &&
            subRoot.second->multimediaInfo.getQelVersion() == ulOldQel &&
            subRoot.second->multimediaInfo.getDatabaseVersion() == ulOldDatabase) {
            subRoot.second->adoptMultimediaInfo(info);
        }
    }
}

// Null means that the comments can't be exported without loss, so callers must check for it.
// Entries beginning with "@" are no hindrance as long as the main object contains no comments.
cOptionalPart* cRoot::exportOptionalPart() const {
    // The reader takes every entry beginning with "@" for a comment's text
    // when there are comments: the root's own such entries would be lost.
    if (pMainQelObject != nullptr && pMainQelObject->getNumberOfElements('c') != 0 &&
        !optionalPart.getEntries("@", false).empty()) {
        return nullptr;
    }
    // The export numbers the comments, which the compressed form writes.
    return const_cast<cRoot*>(this)->exportCommentsIntoOptionalPart();
}

}  // namespace qel
