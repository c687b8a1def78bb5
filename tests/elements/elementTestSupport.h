// Shared helpers of the tests of the element bases and the list: small
// concrete element kinds (a point 'p', a property-like limb 'y' and a root
// 'r', each with a number to tell them apart; the limb can define a variable
// and both can use one), receivers that record what an evaluation hands
// them, both stored forms of an element, and a description of a tree as
// text.
#ifndef QEL_TESTS_ELEMENTS_ELEMENTTESTSUPPORT_H
#define QEL_TESTS_ELEMENTS_ELEMENTTESTSUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elements/cList.h"
#include "elements/cQelLeaf.h"
#include "elements/cQelLimb.h"
#include "elements/cRoot.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "tests/values/valueTestSupport.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"
#include "values/iVariableUser.h"
#include "values/nBitStream.h"

namespace qelTest {

using namespace qel;

// A property vector of the kind with the given entries.
inline cVectorProperty propertyVector(unsigned int uiKind, const std::vector<double>& vecValues) {
    // Values are numbered from 1 while the input counts from 0, hence i + 1: propertyVector(2, {5,
    // 7}) stores 5 as value 1 and 7 as value 2. An empty input gives a vector of size 0 and the
    // loop does not run.
    cVectorProperty vector(uiKind, static_cast<unsigned int>(vecValues.size()));
    for (unsigned int i = 0; i < vecValues.size(); ++i) vector.setValue(i + 1, vecValues[i]);
    return vector;
}

// The XML text of an element.
inline std::string xmlOf(const cQelElement& element) {
    std::ostringstream out;
    // The answer of storeXml is dropped, so text comes back even when storing answers false. A
    // limb without subobject, for example, still yields its opening and closing tag.
    element.storeXml(out);
    return out.str();
}

// The element written with storeBit from a fresh writer.
inline Stored bitsOf(const cQelElement& element) {
    Writer writer;
    Stored stored;
    // storeBit carries bits that do not yet fill a byte in cRest and uiRestBits, so both must come
    // from the same writer as the stream. The bit count is kept beside the data because an element
    // need not end on a byte boundary; a point takes 10 bits.
    stored.bOk = element.storeBit(writer.out, writer.cRest, writer.uiRestBits);
    stored.ulBits = writer.bitsWritten();
    stored.data = writer.finish();
    return stored;
}

// The use of at most one variable by an element, registered with it.
class VariableUse : public iVariableUser {
public:
    // Just keeps the pointer and calls nothing on the element, so an element can pass its own this
    // while its constructor is still running.
    explicit VariableUse(cQelElement* pElement) : pElement(pElement) {}
    // A variable knows its users by address. A copied use would hold a variable that has no record
    // of it, so copying elements build a fresh use and call set().
    VariableUse(const VariableUse&) = delete;
    VariableUse& operator=(const VariableUse&) = delete;
    // Takes the registration back, so that the variable keeps no pointer to a destroyed user. The
    // variable must still exist at this point or have been dropped through deleteVariable()
    // before.
    ~VariableUse() override { set(nullptr); }

    cQelElement* getVariableUsingQelElement() const override { return pElement; }
    // Forgets the variable without unregistering from it, so neither a later set() nor the
    // destructor touches it again. A variable that is not the one in use changes nothing and is
    // answered with true as well.
    bool deleteVariable(cQelVariable* pDeleted) override {
        if (pDeleted == pVariable) pVariable = nullptr;
        return true;
    }

    cQelVariable* get() const { return pVariable; }
    // The old variable is left before the pointer changes and the new one is entered after it, so
    // the use is registered with at most one variable. Null is allowed and means that no variable
    // is used.
    void set(cQelVariable* pNew) {
        if (pVariable != nullptr) pVariable->unregisterUsingElement(this);
        pVariable = pNew;
        if (pVariable != nullptr) pVariable->registerUsingElement(this);
    }
    // False is answered for a null argument alone. Not using pOld counts as success, so a
    // replacement running through a whole tree does not fail at elements that have nothing to
    // replace.
    bool replace(cQelVariable* pOld, cQelVariable* pNew) {
        if (pOld == nullptr || pNew == nullptr) return false;
        if (pVariable == pOld) set(pNew);
        return true;
    }
    // Both use no variable, or variables defined by elements found equal.
    bool equalTo(const VariableUse& other, const cQelElement::tMapElements& mapElements) const {
        // With a null on either side the comparison below holds just when both are null; one use
        // with a variable and one without are unequal.
        if (pVariable == nullptr || other.pVariable == nullptr) {
            return pVariable == other.pVariable;
        }
        // The map leads from elements of this side to their equal partners on the other. The
        // defining element must have been recorded before its users are compared; without an entry
        // the uses count as unequal, even if both hold the same variable.
        auto itPair = mapElements.find(pVariable->getDefiningElement());
        return itPair != mapElements.end() &&
               itPair->second == other.pVariable->getDefiningElement();
    }

private:
    cQelElement* pElement;
    cQelVariable* pVariable = nullptr;
};

// A point: hands a position of one entry, its number, to a position
// receiver and itself to an element receiver. Time need 3, 10 bits.
class TestPoint : public cQelLeaf {
public:
    explicit TestPoint(int iNumber, cQelElement* pSuperior = nullptr, cQelVariable* pUsed = nullptr)
        : cQelLeaf(nullptr), iNumber(iNumber), use(this) {
        // The use is set before the point enters its superior, so it is linked into a tree with
        // its number and its variable already in place.
        use.set(pUsed);
        enterIntoSuperior(pSuperior);
    }
    // The copy registers its own use with the same variable, which then has both points as users.
    // It is not entered into a superior here.
    TestPoint(const TestPoint& point) : cQelLeaf(point), iNumber(point.iNumber), use(this) {
        use.set(point.use.get());
    }

    int number() const { return iNumber; }
    cQelVariable* usedVariable() const { return use.get(); }

    char getType() const override { return 'p'; }
    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override {
        // A point has the single object point 0; for another number the receiver is not called and
        // the answer is false.
        if (uiObjectPoint != 0) return false;
        cVectorPosition position(1);
        position.setValue(1, iNumber);
        // The property list is handed on as the limbs above have filled it. The receiver's answer
        // goes back unchanged, which lets a receiver stop the evaluation.
        return evaluePosition.evaluePosition(position, liVecProperties);
    }
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>&) override {
        // The list of wanted types is not looked at: a point ends the descent and hands itself
        // over whatever types were asked for.
        if (uiObjectPoint != 0) return false;
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override {
        // A limit of 0 means no limit. So getTimeNeed(2) gives 2, while getTimeNeed(0) and
        // getTimeNeed(5) give 3.
        return ulMaxTime != 0 && ulMaxTime < 3 ? ulMaxTime : 3;
    }
    // In bits, and equal to what storeBit writes: 4 for the code and 6 for the number. Change both
    // together.
    unsigned long long getCompressedSize() const override { return 10; }
    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override {
        // The null check keeps a point without a variable from answering that it uses the null
        // variable, since both pointers would then compare equal.
        if (coversThis(direction) && pVariable != nullptr && pVariable == use.get()) return true;
        return cQelLeaf::isUsedVariable(pVariable, direction);
    }
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override {
        std::set<cQelVariable*> setUsed = cQelLeaf::getUsedVariables(direction);
        if (coversThis(direction) && use.get() != nullptr) setUsed.insert(use.get());
        return setUsed;
    }
    bool replaceVariable(cQelVariable* pOld, cQelVariable* pNew) override {
        return use.replace(pOld, pNew);
    }
    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override {
        // Point 0 is this element itself. Another point is looked up once and the element found
        // copies itself with point 0, which ends the recursion after one step. Null is returned
        // when nothing is found; otherwise the caller gets a newly allocated element.
        if (uiElementPoint == 0) return new TestPoint(*this);
        const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
        return pElement != nullptr ? pElement->copyElement('u', 0, false) : nullptr;
    }
    bool storeXml(std::ostream& ostream) const override {
        ostream << "<point number=\"" << iNumber << "\"/>\n";
        return ostream.good();
    }
    // The code 1 in 4 bits and the number in 6 bits.
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override {
        // Six bits hold 0 to 63, so points that are to be stored need a number in that range. The
        // number is not stored if storing the code fails.
        return nBitStream::store(stream, cRestBits, uiRestBitPosition, 1u, 4) &&
               nBitStream::store(stream, cRestBits, uiRestBitPosition,
                                 static_cast<unsigned int>(iNumber), 6);
    }
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override {
        return uiObjectPoint == 0 ? new TestPoint(*this) : nullptr;
    }
    bool equalInternal(const cQelElement& other, tMapRoots& mapRoots, tMapElements& mapElements,
                       bool bCheckExternalObjects) const override {
        // Nothing lies below a point, so comparing the object is the same as comparing the
        // element.
        return equalElementInternal(other, mapRoots, mapElements, bCheckExternalObjects);
    }
    bool equalElementInternal(const cQelElement& other, tMapRoots&, tMapElements& mapElements,
                              bool) const override {
        // The cast gives null for another kind of element, which makes the two unequal. Equal
        // points are not entered in mapElements, because a point defines no variable that a later
        // comparison would look up.
        const TestPoint* pOther = dynamic_cast<const TestPoint*>(&other);
        return pOther != nullptr && pOther->iNumber == iNumber &&
               use.equalTo(pOther->use, mapElements);
    }

private:
    int iNumber;
    VariableUse use;
};

// A property-like limb: appends a property vector holding its number to
// the list in force, may define one variable and use one.
class TestLimb : public cQelLimb {
public:
    explicit TestLimb(int iNumber, cQelElement* pSubobject = nullptr,
                      cQelElement* pSuperior = nullptr, bool bDefinesVariable = false,
                      cQelVariable* pUsed = nullptr)
        : cQelLimb(pSubobject, nullptr), iNumber(iNumber), use(this) {
        // The defined variable is created before the limb enters its superior, so the limb is
        // never linked without it.
        if (bDefinesVariable) pDefined.reset(new cQelVariable(this));
        use.set(pUsed);
        enterIntoSuperior(pSuperior);
    }
    // The element alone, with a new variable when it defines one.
    TestLimb(const TestLimb& limb) : cQelLimb(limb), iNumber(limb.iNumber), use(this) {
        // The copy defines a variable of its own, with the copy as defining element, but in the
        // next step still uses the same variable as the original. Uses below the limb are
        // redirected in copyInternal.
        if (limb.pDefined) pDefined.reset(new cQelVariable(this));
        use.set(limb.use.get());
    }

    int number() const { return iNumber; }
    cQelVariable* definedVariable() const { return pDefined.get(); }
    cQelElement* subobject() const { return pUnderObject; }

    char getType() const override { return 'y'; }
    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override {
        if (pUnderObject == nullptr) return false;
        // The property is appended before going down, so the list runs from the outermost limb to
        // the innermost. In SmallTree, evaluating y2 with an empty list reaches p4 with the values
        // 2 and 3. The entry is not removed again here; the caller's list still holds it
        // afterwards.
        liVecProperties.push_back(property());
        return pUnderObject->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
    }
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override {
        // When limbs are asked for, this one hands itself over without adding its own property and
        // the descent ends, so limbs further down are not reported. Otherwise it adds its property
        // and passes the request on.
        if (std::find(liCType.begin(), liCType.end(), 'y') != liCType.end()) {
            return evalueQelElement.evalueElement(*this, liVecProperties);
        }
        if (pUnderObject == nullptr) return false;
        liVecProperties.push_back(property());
        return pUnderObject->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties,
                                          liCType);
    }
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override {
        // This case must come first: passing on 1 - 1 = 0 would tell the subobject that there is
        // no limit.
        if (ulMaxTime == 1) return 1;
        const unsigned long long ulBelow =
            pUnderObject != nullptr ? pUnderObject->getTimeNeed(ulMaxTime == 0 ? 0 : ulMaxTime - 1)
                                    : 0;
        // One unit for the limb plus the need below, cut at the limit. A limb over a point needs 1
        // + 3 = 4; with limit 3 the point is asked with 2 and answers 2, giving 3.
        return std::min(1 + ulBelow, ulMaxTime == 0 ? 1 + ulBelow : ulMaxTime);
    }
    unsigned long long getCompressedSize() const override {
        // Four bits for the limb's code plus the size below, as storeBit writes them. For y2 in
        // SmallTree this is 4 + 4 + 10 = 18.
        return 4 + (pUnderObject != nullptr ? pUnderObject->getCompressedSize() : 0);
    }
    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override {
        if (coversThis(direction) && pVariable != nullptr && pVariable == use.get()) return true;
        return cQelLimb::isUsedVariable(pVariable, direction);
    }
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override {
        std::set<cQelVariable*> setUsed = cQelLimb::getUsedVariables(direction);
        if (coversThis(direction) && use.get() != nullptr) setUsed.insert(use.get());
        return setUsed;
    }
    bool replaceVariable(cQelVariable* pOld, cQelVariable* pNew) override {
        // The own use is replaced first and its answer kept, so that the base is called in either
        // case and a false from one does not keep the other from running.
        const bool bOwn = use.replace(pOld, pNew);
        return cQelLimb::replaceVariable(pOld, pNew) && bOwn;
    }
    bool isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction = ED_THIS,
                                   const cQelElement* pCalling = nullptr) const override {
        // The limb checks its own variable first and leaves the remaining search, with pCalling,
        // to the base.
        if (coversThis(direction) && pVariable != nullptr && pVariable == pDefined.get()) {
            return true;
        }
        return cQelLimb::isDefinedVariableInternal(pVariable, direction, pCalling);
    }
    // Above first, then its own, then below.
    std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCalling = nullptr) override {
        std::list<cQelVariable*> liDefined;
        if (coversAbove(direction)) {
            // The base is asked for the part above and the part below separately, not once with
            // the whole direction, so that the limb's own variable can be put between them.
            liDefined = cQelLimb::getDefinedVariablesInternal(ED_ABOVE, pCalling);
        }
        if (coversThis(direction) && pDefined) liDefined.push_back(pDefined.get());
        if (coversBelow(direction)) {
            liDefined.splice(liDefined.end(),
                             cQelLimb::getDefinedVariablesInternal(ED_BELOW, pCalling));
        }
        return liDefined;
    }
    unsigned int enumerateVariablesForStoring(unsigned int uiLast = 0) override {
        // Counted up before use, so the first variable gets uiLast + 1, which is 1 by default. A
        // limb that defines none passes the number on unchanged.
        if (pDefined) pDefined->setIntegerValue(++uiLast);
        return cQelLimb::enumerateVariablesForStoring(uiLast);
    }
    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override {
        if (uiElementPoint == 0) return new TestLimb(*this);
        const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
        return pElement != nullptr ? pElement->copyElement('u', 0, false) : nullptr;
    }
    bool storeXml(std::ostream& ostream) const override {
        ostream << "<testlimb number=\"" << iNumber << "\">\n";
        // The subobject has to be written between the two tags. Both tags appear even without a
        // subobject, but the answer is then false.
        const bool bBelow = pUnderObject != nullptr && pUnderObject->storeXml(ostream);
        ostream << "</testlimb>\n";
        return bBelow && ostream.good();
    }
    // The code 7 in 4 bits, then the subobject.
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override {
        // The subobject is checked before anything is written, so a limb without one leaves the
        // stream and the rest bits untouched. Neither the limb's number nor its variable is
        // stored.
        return pUnderObject != nullptr &&
               nBitStream::store(stream, cRestBits, uiRestBitPosition, 7u, 4) &&
               pUnderObject->storeBit(stream, cRestBits, uiRestBitPosition);
    }
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override {
        TestLimb* pCopy = new TestLimb(*this);
        cQelElement* pResult = copyWithSubobject(pCopy, uiObjectPoint);
        // The copied elements below may still use the variable of the original limb and are
        // switched to the variable of the copy. Copying y1 of SmallTree thus gives a p1 that uses
        // the new y1's variable. The result is tested first, so pCopy is not followed when the
        // copying has failed.
        if (pResult != nullptr && pDefined && pCopy->pUnderObject != nullptr) {
            pCopy->pUnderObject->replaceVariable(pDefined.get(), pCopy->pDefined.get());
        }
        return pResult;
    }
    bool equalInternal(const cQelElement& other, tMapRoots& mapRoots, tMapElements& mapElements,
                       bool bCheckExternalObjects) const override {
        // The limb must be compared before its subobject: this step records the pair in
        // mapElements, which the uses below need. Swapped, p1 in SmallTree would not find y1 in
        // the map and equal trees would differ.
        return equalElementInternal(other, mapRoots, mapElements, bCheckExternalObjects) &&
               cQelLimb::equalInternal(other, mapRoots, mapElements, bCheckExternalObjects);
    }
    // Equal limbs are recorded, so that the variables they define pair up.
    bool equalElementInternal(const cQelElement& other, tMapRoots&, tMapElements& mapElements,
                              bool) const override {
        const TestLimb* pOther = dynamic_cast<const TestLimb*>(&other);
        // For defined variables it matters just whether both limbs have one; the variables
        // themselves always belong to different limbs and could not be compared by address.
        if (pOther == nullptr || pOther->iNumber != iNumber ||
            static_cast<bool>(pOther->pDefined) != static_cast<bool>(pDefined) ||
            !use.equalTo(pOther->use, mapElements)) {
            return false;
        }
        // The key is the limb of this side and the value that of the other, the direction in which
        // VariableUse::equalTo looks it up.
        mapElements[this] = pOther;
        return true;
    }

private:
    cVectorProperty property() const {
        // A vector of kind 1 with a single value, the limb's number, by which PositionRecorder
        // tells the limbs apart.
        cVectorProperty vector(1, 1);
        vector.setValue(1, iNumber);
        return vector;
    }

    int iNumber;
    // Owned by the limb. It must stay declared before the use: members are destroyed in reverse
    // order, so the use unregisters while this variable still exists.
    std::unique_ptr<cQelVariable> pDefined;
    VariableUse use;
};

// An element of the root's type with the branch's plain rules for its
// entries (no main object place, no sub-root list), so that the branch bases
// can be tested at the top of a tree. It answers the root questions itself.
class TestRoot : public cRoot {
public:
    TestRoot() {
        // Whatever entries the base constructor made are taken out of the list, without deleting
        // what they point to. The list is changed directly, so the counters have to be recomputed.
        entries().clear();
        updateAllCounters();
    }
    // A copied root starts empty; the entries of the other root are not taken over. Copying with
    // the entries is done by copyInternal.
    TestRoot(const TestRoot& other) : TestRoot() { (void)other; }

    // In this and the following overrides the qualified call goes straight to cQelBranch and
    // passes over cRoot, while the object remains a cRoot by type.
    bool isValidQelElement() const override { return cQelBranch::isValidQelElement(); }
    bool hasUnderAllObjects() const override { return cQelBranch::hasUnderAllObjects(); }
    bool insertElement(cQelElement* pElement, char cType = 'u', unsigned int uiElementPoint = 0,
                       bool bAbsolute = false, bool bCheckVariables = true) override {
        return cQelBranch::insertElement(pElement, cType, uiElementPoint, bAbsolute,
                                         bCheckVariables);
    }
    bool insertObjectInElement(cQelElement* pObject, char cType = 'u',
                               unsigned int uiElementPoint = 0, bool bBefore = false,
                               bool bAbsolute = false) override {
        return cQelBranch::insertObjectInElement(pObject, cType, uiElementPoint, bBefore,
                                                 bAbsolute);
    }
    bool overwriteObjectWithObject(cQelElement* pObject, char cType = 'u',
                                   unsigned int uiElementPoint = 0, bool bDeleteOld = true,
                                   bool bAbsolute = false) override {
        return cQelBranch::overwriteObjectWithObject(pObject, cType, uiElementPoint, bDeleteOld,
                                                     bAbsolute);
    }
    cQelElement* cutElement(char cType = 'u', unsigned int uiElementPoint = 0,
                            bool bAbsolute = false, bool bCheckVariables = false) override {
        return cQelBranch::cutElement(cType, uiElementPoint, bAbsolute, bCheckVariables);
    }
    int moveLimbElement(char cType = 'u', unsigned int uiElementPoint = 0, int iHowfar = 1,
                        bool bAbsolute = false) override {
        return cQelBranch::moveLimbElement(cType, uiElementPoint, iHowfar, bAbsolute);
    }
    void cutConnectionsTo(const cQelElement* pQelElement) override {
        cQelBranch::cutConnectionsTo(pQelElement);
    }
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override {
        return cQelBranch::equalInternal(ofQelElement, mapEqualRootObjects,
                                         mapEqualDefinedVariables, bCheckExternalObjects);
    }
    char getType() const override { return 'r'; }
    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override {
        // Empty entries are skipped, and the first entry that answers false ends the evaluation. A
        // root without entries answers true. The object point goes unchanged to the entries and is
        // not counted across them.
        for (const cQelElement* pEntry : liUnderObjects) {
            if (pEntry != nullptr &&
                !pEntry->evalueObject(evaluePosition, uiObjectPoint, liVecProperties)) {
                return false;
            }
        }
        return true;
    }
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override {
        for (cQelElement* pEntry : liUnderObjects) {
            if (pEntry != nullptr &&
                !pEntry->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType)) {
                return false;
            }
        }
        return true;
    }
    unsigned long long getTimeNeed(unsigned long long = 0) const override { return 1; }
    // Zero matches storeBit, which writes no bits for the root.
    unsigned long long getCompressedSize() const override { return 0; }
    cQelElement* copyElement(char = 'u', unsigned int = 0, bool = false) const override {
        return new TestRoot(*this);
    }
    bool storeXml(std::ostream& ostream) const override { return ostream.good(); }
    bool storeBit(std::ostream&, char&, unsigned char&) const override { return true; }
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override {
        if (uiObjectPoint != 0) return nullptr;
        TestRoot* pCopy = new TestRoot();
        for (const cQelElement* pEntry : liUnderObjects) {
            // An empty entry stays empty in the copy, and so does one whose copying gives null, so
            // the other entries keep their places in the list.
            cQelElement* pEntryCopy = pEntry != nullptr ? pEntry->copyInternal(0) : nullptr;
            if (pEntryCopy != nullptr) setSuperiorLink(pEntryCopy, pCopy);
            pCopy->liUnderObjects.push_back(pEntryCopy);
        }
        // The entries were appended directly and not through insertElement, so the counters are
        // brought up to date once after the loop.
        pCopy->updateAllCounters();
        return pCopy;
    }
    bool equalElementInternal(const cQelElement& other, tMapRoots&, tMapElements&,
                              bool) const override {
        // Roots carry no data of their own to compare; the entries are left to equalInternal.
        return other.getType() == 'r';
    }
    unsigned int getNumberOfDimensions() const override { return 3; }
    unsigned int getDimensionMapping(unsigned int uiDimension) const override {
        // Dimensions 1, 2 and 3 become 10, 20 and 30, so a mapped number cannot be mistaken for an
        // unmapped one.
        return uiDimension * 10;
    }
    // The entries as they are; the tests use this to make empty ones.
    tUnderObjects& entries() { return liUnderObjects; }

protected:
    void entriesChanged() override {}
};

// Receivers

// Records the first entry of every position and the property numbers in
// force; answers false from the stopAt-th point on (0: never).
class PositionRecorder : public iEvaluePosition {
public:
    explicit PositionRecorder(unsigned int uiStopAt = 0) : uiStopAt(uiStopAt) {}
    bool evaluePosition(const cVectorPosition& position,
                        const std::list<cVectorProperty>& liProperties) override {
        // The number comes first, then the limbs from the outside in: p4 evaluated from y2 in
        // SmallTree is recorded as "4y2y3".
        std::string text = std::to_string(static_cast<int>(position.getValue(1)));
        for (const cVectorProperty& property : liProperties) {
            text += "y" + std::to_string(static_cast<int>(property.getValue(1)));
        }
        vecSeen.push_back(text);
        // The position is recorded before the answer is decided, so the one that stops the
        // evaluation is in vecSeen too. With uiStopAt 2 the first call answers true, since 1 < 2,
        // and the second false.
        return uiStopAt == 0 || vecSeen.size() < uiStopAt;
    }
    std::vector<std::string> vecSeen;

private:
    unsigned int uiStopAt;
};

// Records the type characters of the elements handed, with the number of
// property vectors in force; answers bAnswer.
class ElementRecorder : public iEvalueQelElement {
public:
    bool evalueElement(const cQelElement& element,
                       const std::list<cVectorProperty>& liProperties) override {
        // The digit is the number of property vectors, not the element's number as in label():
        // "p2" here is some point reached with two properties in force.
        vecSeen.push_back(std::string(1, element.getType()) + std::to_string(liProperties.size()));
        return bAnswer;
    }
    std::vector<std::string> vecSeen;
    // Set it to false before an evaluation to see whether the elements stop after the first one
    // handed over.
    bool bAnswer = true;
};

// Descriptions of trees

// "p3", "y2", "l" or "r" for one element.
inline std::string label(const cQelElement* pElement) {
    if (const TestPoint* pPoint = dynamic_cast<const TestPoint*>(pElement)) {
        return "p" + std::to_string(pPoint->number());
    }
    if (const TestLimb* pLimb = dynamic_cast<const TestLimb*>(pElement)) {
        return "y" + std::to_string(pLimb->number());
    }
    // Other kinds have no number and show their type character alone. The element must not be
    // null, as it is followed here.
    return std::string(1, pElement->getType());
}

// The levels of an element below the master root.
inline unsigned int depthOf(const cQelElement* pElement) {
    // The parameter itself climbs the superior links until there is none, so the top of a tree has
    // depth 0 and p1 in SmallTree has depth 4.
    unsigned int uiDepth = 0;
    while ((pElement = pElement->getSuperiorQelElement()) != nullptr) ++uiDepth;
    return uiDepth;
}

// The elements of the subtree from pTop in element order, found through the
// links (getNextQelElement) and not through the counts.
inline std::vector<cQelElement*> subtreeOf(cQelElement* pTop) {
    // The walk through getNextQelElement does not end with the subtree but goes on into the rest
    // of the tree. From y1 in SmallTree it passes inner, p1 and p2, then meets p3, whose superiors
    // do not include y1, and stops there.
    std::vector<cQelElement*> vecElements{pTop};
    for (cQelElement* pElement = pTop->getNextQelElement(); pElement != nullptr;
         pElement = pElement->getNextQelElement()) {
        // Leaving the subtree: the next element is not below the top.
        bool bBelow = false;
        for (const cQelElement* pUp = pElement->getSuperiorQelElement(); pUp != nullptr;
             pUp = pUp->getSuperiorQelElement()) {
            if (pUp == pTop) bBelow = true;
        }
        // In element order a subtree is one unbroken run, so the first element outside it ends the
        // search.
        if (!bBelow) break;
        vecElements.push_back(pElement);
    }
    return vecElements;
}

// The tree below pTop as text, for example "r(l(y1(p1),p2))".
inline std::string describe(cQelElement* pTop) {
    const std::vector<cQelElement*> vecElements = subtreeOf(pTop);
    // Depths are measured from pTop, so a part of a tree is described without closing brackets for
    // the levels above it.
    const unsigned int uiBase = depthOf(pTop);
    std::string text;
    unsigned int uiLast = uiBase;
    for (std::size_t i = 0; i < vecElements.size(); ++i) {
        const unsigned int uiDepth = depthOf(vecElements[i]);
        if (i > 0) {
            // In element order the next element lies at most one level deeper, so one opening
            // bracket is enough. Going up can leave several levels at once.
            if (uiDepth > uiLast) {
                text += "(";
            } else {
                // One bracket is closed for each level left, none between siblings. From p2 at
                // depth 4 to p3 at depth 2 this adds two brackets and a comma.
                for (unsigned int d = uiDepth; d < uiLast; ++d) text += ")";
                text += ",";
            }
        }
        text += label(vecElements[i]);
        uiLast = uiDepth;
    }
    // Closes what is still open after the last element. SmallTree ends at depth 4 and reads
    // "r(l(y1(l(p1,p2)),p3,y2(y3(p4))))".
    for (unsigned int d = uiBase; d < uiLast; ++d) text += ")";
    return text;
}

// Checks the counts of every element below pTop against the links: the
// elements of each type, the move points and the object points (one for
// every element held by a branch).
inline void expectCountsConsistent(cQelElement* pTop) {
    static const std::string szTypes = "uplriyfacosvm";
    for (cQelElement* pElement : subtreeOf(pTop)) {
        const std::vector<cQelElement*> vecBelow = subtreeOf(pElement);
        for (char cType : szTypes) {
            // The type 'u' stands for all elements; the others are compared with getType(). The
            // element itself is included, since vecBelow starts with it.
            const auto uiCount = std::count_if(
                vecBelow.begin(), vecBelow.end(),
                [cType](const cQelElement* p) { return cType == 'u' || p->getType() == cType; });
            EXPECT_EQ(pElement->getNumberOfElements(cType), static_cast<unsigned int>(uiCount))
                << label(pElement) << " type " << cType;
        }
        const auto uiLimbs = std::count_if(vecBelow.begin(), vecBelow.end(),
                                           [](const cQelElement* p) { return p->isLimb(); });
        EXPECT_EQ(pElement->getNumberOfMovePoints(), static_cast<unsigned int>(uiLimbs))
            << label(pElement);
        // The first entry is pElement itself and is left out, as its place belongs to the
        // superior. The remaining ones lie below it and so have a superior to ask. An element held
        // by a limb, such as p4 under y3, adds nothing.
        const auto uiStarts = std::count_if(
            vecBelow.begin() + 1, vecBelow.end(),
            [](const cQelElement* p) { return p->getSuperiorQelElement()->isBranch(); });
        EXPECT_EQ(pElement->getNumberOfObjectPoints(), static_cast<unsigned int>(uiStarts))
            << label(pElement);
    }
}

// Deletes a whole object when the test ends.
struct ObjectDeleter {
    // Without this deleter the unique_ptr would apply a plain delete to the single element it
    // points to.
    void operator()(cQelElement* pElement) const { cQelElement::deleteObject(pElement); }
};
using ObjectPtr = std::unique_ptr<cQelElement, ObjectDeleter>;

// The tree of ten elements that most tests use:
//   r ( l ( y1 ( l ( p1 p2 ) ) p3 y2 ( y3 ( p4 ) ) ) )
// y1 defines a variable that p1 uses.
struct SmallTree {
    SmallTree() {
        root = new TestRoot();
        // y1 is made before the elements below it, because p1 needs its variable in the
        // constructor. The inner list is therefore inserted afterwards and not passed in here.
        y1 = new TestLimb(1, nullptr, nullptr, true);
        p1 = new TestPoint(1, nullptr, y1->definedVariable());
        p2 = new TestPoint(2);
        inner = new cList(p1, p2);
        y1->insertObjectInElement(inner);
        p3 = new TestPoint(3);
        p4 = new TestPoint(4);
        y3 = new TestLimb(3, p4);
        y2 = new TestLimb(2, y3);
        // Giving root as the superior links the finished list into the tree, so the root is made
        // first.
        outer = new cList(std::list<cQelElement*>{y1, p3, y2}, root);
        // From here on object owns the tree. The other pointers own nothing and are valid just as
        // long as their elements exist.
        object.reset(root);
    }

    ObjectPtr object;
    TestRoot* root;
    cList* outer;
    TestLimb* y1;
    cList* inner;
    TestPoint* p1;
    TestPoint* p2;
    TestPoint* p3;
    TestLimb* y2;
    TestLimb* y3;
    TestPoint* p4;

    // The elements in element order.
    std::vector<cQelElement*> inOrder() const {
        // Built from the pointers set in the constructor, so it gives the order of the tree as
        // first made and does not follow later moves, cuts or deletions.
        return {root, outer, y1, inner, p1, p2, p3, y2, y3, p4};
    }
};

}  // namespace qelTest

#endif
