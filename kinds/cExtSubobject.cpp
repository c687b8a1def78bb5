/*
 * Leaf element through which a called root object hands control back to the external object
 * element that called it. Evaluation goes from the own root to its calling element, writes the
 * output values into that caller's output variables for the chosen subobject and then evaluates
 * that subobject; the time estimate takes the same path. Because this path can lead back here,
 * evaluation and time estimate both run under a shared bound on nested external calls. In the bit
 * format the width of the number and the layout of the values come from the root and the value
 * domains, so size, writer and reader have to derive them alike.
 */
#include "kinds/cExtSubobject.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "elements/cRoot.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "kinds/cExtObject.h"
#include "kinds/cExternalCallDepth.h"
#include "kinds/cTypeDomain.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cTypeExtSubobject.h"
#include "values/cTypeVariable.h"
#include "values/cVectorProperty.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// The code is written by storeBit but not read by restoreBitParts, whose first field is the
// subobject number.
constexpr unsigned int uiCodeExtSubobject = 14;
constexpr unsigned char uiCodeBits = 4;
// The own cost of handing over to the caller.
constexpr unsigned long long ulOwnTime = 2;

// The width of the stored number: the bits of the highest number the root
// declares.
unsigned int numberBits(const cRoot& root) {
    // With 5 declared subobjects the numbers 1 to 5 need 3 bits. restoreBitParts works out the
    // same width from the root it is given, so a change here must be made there too.
    return getDigits(root.getNumberOfExternSubobjects());
}

// The domains of the output values and of variable numbers.
class cOutputDomains {
public:
    // The output domain depends on the subobject number, so an object built for one number must
    // not be used for another. Either getter can answer null, which its users test before they
    // read or write values.
    cOutputDomains(const cDomains& validDomains, unsigned int uiNumber)
        : outputDomain(validDomains, cTypeExtSubobject(uiNumber)),
          variableDomain(validDomains, cTypeVariable()) {}

    const cDomainVectorBasis* getOutputDomain() const { return outputDomain.getVector(); }
    const cDomainSingle* getVariableDomain() const { return variableDomain.getScalar(); }

private:
    const cTypeDomain outputDomain;
    const cTypeDomain variableDomain;
};

}  // namespace

cExtSubobject::cExtSubobject(unsigned int uiInNumberSubobject, cVectorExtSubobject inOutputVector,
                             cQelElement* pInSuperiorElement)
    : cQelLeaf(), uiNumberSubobject(uiInNumberSubobject), vecOutputValues(inOutputVector) {
    // The vector is a copy of the argument and has to be tied to this element. This happens before
    // the superior learns of the element, so that it takes in a complete one.
    vecOutputValues.setDefiningQelElement(this, false);
    enterIntoSuperior(pInSuperiorElement);
}

cExtSubobject::cExtSubobject(unsigned int uiInNumberSubobject, unsigned int uiNumberOfOutputValues,
                             cQelElement* pInSuperiorElement)
    : cQelLeaf(), uiNumberSubobject(uiInNumberSubobject), vecOutputValues(uiNumberOfOutputValues) {
    vecOutputValues.setDefiningQelElement(this, false);
    enterIntoSuperior(pInSuperiorElement);
}

cExtSubobject::cExtSubobject(const cExtSubobject& extSubobject)
    : cQelLeaf(extSubobject),
      uiNumberSubobject(extSubobject.uiNumberSubobject),
      vecOutputValues(extSubobject.vecOutputValues) {
    // The copied vector must name the copy, not the source, as its defining element. The copy is
    // not entered into a superior here.
    vecOutputValues.setDefiningQelElement(this, false);
}

cExtSubobject::cExtSubobject(const TiXmlElement* pXmlElement, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables)
    : cQelLeaf() {
    // Tied before reading, because the reader can return early and then this vector stays in
    // place.
    vecOutputValues.setDefiningQelElement(this, false);
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
}

cExtSubobject::cExtSubobject(cReadBits& iBitStream, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables,
                             const cDomains& validDomains, cRoot* pNextRoot)
    : cQelLeaf() {
    vecOutputValues.setDefiningQelElement(this, false);
    restoreBitParts(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cExtSubobject::~cExtSubobject() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
}

char cExtSubobject::getType() const {
    return 's';
}

bool cExtSubobject::isValidQelElement() const {
    return cQelLeaf::isValidQelElement();
}

unsigned int cExtSubobject::getNumberSubobject() const {
    return uiNumberSubobject;
}

bool cExtSubobject::setNumberSubobject(unsigned int uiInNumberSubobject) {
    // Takes the number unchecked, even 0 or one above the root's count. Such an element can still
    // be written as XML, but storeBit refuses it.
    uiNumberSubobject = uiInNumberSubobject;
    return true;
}

cVectorExtSubobject* cExtSubobject::getOutputVector() {
    // Points at the member itself, so changes made through it show in the next evaluation. The
    // pointer ends with the element.
    return &vecOutputValues;
}

const cVectorExtSubobject* cExtSubobject::getOutputVector() const {
    return &vecOutputValues;
}

// Evaluation

cQelElement* cExtSubobject::prepareCallersSubobject() const {
    // The chain runs from the root to its calling element to the subobject with this number. A gap
    // anywhere in it gives null before any variable has been written.
    const cRoot* pRoot = getSuperiorRootElement();
    if (pRoot == nullptr) return nullptr;
    // Although this method is const, it changes the output variables of the calling element, which
    // stay set after it returns.
    cExtObject* pCaller = const_cast<cRoot*>(pRoot)->getCallingExtObject();
    if (pCaller == nullptr) return nullptr;
    cQelElement* pSubobject = pCaller->getSubobject(uiNumberSubobject);
    if (pSubobject == nullptr) return nullptr;
    // The list is a copy, but the variables in it belong to the caller. They must be set before
    // the subobject is evaluated, since it reads its inputs from them.
    const cExtObject::tOutputVariables vecVariables =
        pCaller->getOutputVariables(uiNumberSubobject);
    for (unsigned int uiIndex = 0; uiIndex < vecVariables.size(); ++uiIndex) {
        // A missing variable is skipped without shifting the others: the third variable still gets
        // the third value. With output values 7 and 9 and three variables, these become 7, 9 and
        // 0; with one variable the 9 goes unused.
        if (vecVariables[uiIndex] == nullptr) continue;
        // Past the end of the output vector the value is 0.
        vecVariables[uiIndex]->setValue(vecOutputValues.getValue(uiIndex + 1));
    }
    return pSubobject;
}

bool cExtSubobject::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                                 std::list<cVectorProperty>& liVecProperties) const {
    // The element has just the object point 0; the subobject behind it is entered at its own point
    // 0.
    if (uiObjectPoint != 0) return false;
    // The caller's subobject may lead back here without a new caller.
    const cExternalCallDepth depth;
    // Tested before the caller's variables are written, so a refused call leaves them as they
    // were. The depth object is a named local because it has to live until the subobject's
    // evaluation has returned.
    if (!depth.isAllowed()) return false;
    const cQelElement* pSubobject = prepareCallersSubobject();
    return pSubobject != nullptr && pSubobject->evalueObject(evaluePosition, 0, liVecProperties);
}

bool cExtSubobject::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                                 std::list<cVectorProperty>& liVecProperties,
                                 const std::list<char>& liCType) {
    // This test comes before the one of the object point. If the evaluator asks for type 's', it
    // gets this element itself for whatever point was given, and the caller's subobject is not
    // entered from here.
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (uiObjectPoint != 0) return false;
    const cExternalCallDepth depth;
    if (!depth.isAllowed()) return false;
    cQelElement* pSubobject = prepareCallersSubobject();
    return pSubobject != nullptr &&
           pSubobject->evalueObject(evalueQelElement, 0, liVecProperties, liCType);
}

unsigned long long cExtSubobject::getTimeNeed(unsigned long long ulMaxTime) const {
    // A limit of 0 means no limit. The own cost of 2 already uses up a limit of 1 or 2, and
    // without this return a limit of 2 would be passed on as 2 - 2 = 0 and so lift the bound,
    // while 1 would wrap around to a huge value.
    if (ulMaxTime == 1 || ulMaxTime == 2) return ulMaxTime;
    const cExternalCallDepth depth;
    if (!depth.isAllowed()) return cExternalCallDepth::getRefusedTime(ulMaxTime);
    // This writes the output variables too, so the subobject is estimated with the values it would
    // have in an evaluation. Asking for the time therefore changes the caller's variables.
    const cQelElement* pSubobject = prepareCallersSubobject();
    if (pSubobject == nullptr) return ulOwnTime;
    // A limit of 10 leaves 8 for the subobject, and the smallest limit that gets here, 3, leaves
    // 1.
    const unsigned long long ulBelow =
        pSubobject->getTimeNeed((ulMaxTime != 0) ? ulMaxTime - ulOwnTime : 0);
    return cExternalCallDepth::addOwnTime(ulBelow, ulOwnTime, ulMaxTime);
}

// Variables

bool cExtSubobject::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    // Only variables in the output vector count as used by this element; the caller's variables
    // that evaluation writes are not added.
    if (coversThis(direction) && vecOutputValues.isUsedVariable(pVariable)) return true;
    return cQelLeaf::isUsedVariable(pVariable, direction);
}

std::set<cQelVariable*> cExtSubobject::getUsedVariables(edDirection direction) {
    std::set<cQelVariable*> setVariables = cQelLeaf::getUsedVariables(direction);
    if (coversThis(direction)) {
        const std::set<cQelVariable*> setOwn = vecOutputValues.getUsedVariables();
        setVariables.insert(setOwn.begin(), setOwn.end());
    }
    return setVariables;
}

bool cExtSubobject::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    // With either variable null nothing is replaced and the vector stays as it is.
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    return vecOutputValues.replaceVariable(pVariableOld, pVariableNew);
}

// Copying and comparison

cQelElement* cExtSubobject::copyElement(char cType, unsigned int uiElementPoint,
                                        bool bAbsolute) const {
    // Point 0 means this element; other points are left to the general search.
    if (uiElementPoint == 0) return new cExtSubobject(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

cQelElement* cExtSubobject::copyInternal(unsigned int uiObjectPoint) const {
    return (uiObjectPoint == 0) ? new cExtSubobject(*this) : nullptr;
}

// The numbers are compared first, so elements with different numbers leave both maps untouched.
bool cExtSubobject::equalElementInternal(const cQelElement& ofQelElement,
                                         tMapRoots& mapEqualRootObjects,
                                         tMapElements& mapEqualDefinedVariables,
                                         bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != 's') return false;
    const cExtSubobject* pOther = dynamic_cast<const cExtSubobject*>(&ofQelElement);
    return pOther != nullptr && pOther->uiNumberSubobject == uiNumberSubobject &&
           vecOutputValues.equalInternal(pOther->vecOutputValues, mapEqualRootObjects,
                                         mapEqualDefinedVariables, bCheckExternalObjects);
}

bool cExtSubobject::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                                  tMapElements& mapEqualDefinedVariables,
                                  bool bCheckExternalObjects) const {
    // Both comparisons share the maps, and the second runs only if the elements themselves are
    // equal.
    return equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                bCheckExternalObjects) &&
           cQelLeaf::equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
}

// Storing

bool cExtSubobject::storeXml(std::ostream& ostream) const {
    // Needs neither root nor domains and writes the number as it stands, unlike storeBit.
    ostream << "<subobject number=\"" << uiNumberSubobject << "\">" << std::endl;
    vecOutputValues.storeXml(ostream);
    ostream << "</subobject>" << std::endl;
    return ostream.good();
}

unsigned long long cExtSubobject::getCompressedSize() const {
    const cRoot* pRoot = getSuperiorRootElement();
    // With 5 declared subobjects this is 4 + 3 = 7 bits plus the values. Without a root or a
    // fitting domain that part is left out, so a size is also answered for an element that
    // storeBit refuses.
    unsigned long long ulBits = uiCodeBits;
    if (pRoot != nullptr) ulBits += numberBits(*pRoot);
    const cOutputDomains domains(getValidValueDomains(), uiNumberSubobject);
    if (domains.getOutputDomain() != nullptr && domains.getVariableDomain() != nullptr) {
        ulBits += vecOutputValues.getCompressedSize(*domains.getOutputDomain(),
                                                    *domains.getVariableDomain());
    }
    return ulBits;
}

bool cExtSubobject::storeBit(std::ostream& stream, char& cRestBits,
                             unsigned char& uiRestBitPosition) const {
    const cRoot* pRoot = getSuperiorRootElement();
    if (pRoot == nullptr) return false;
    // A number the root does not declare reads back as no subobject.
    if (uiNumberSubobject == 0 || uiNumberSubobject > pRoot->getNumberOfExternSubobjects()) {
        return false;
    }
    // All these conditions are tested before the first bit goes out, so a refusal leaves the
    // stream unchanged. If the domain had 3 elements and the vector 2, the reader would take the
    // following bits for the third value.
    const cOutputDomains domains(getValidValueDomains(), uiNumberSubobject);
    // The reader takes as many entries as the domain has elements.
    if (domains.getOutputDomain() == nullptr || domains.getVariableDomain() == nullptr ||
        domains.getOutputDomain()->getNumberOfElements() != vecOutputValues.getNumberOfElements()) {
        return false;
    }
    // The order code, number, values is what the reader relies on. The unfinished byte is carried
    // from one call to the next, and the first failing write stops the rest.
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeExtSubobject,
                             uiCodeBits) &&
           nBitStream::store(stream, cRestBits, uiRestBitPosition, uiNumberSubobject,
                             static_cast<unsigned char>(numberBits(*pRoot))) &&
           vecOutputValues.store(stream, cRestBits, uiRestBitPosition, *domains.getOutputDomain(),
                                 *domains.getVariableDomain());
}

// Readers

void cExtSubobject::restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                                    std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "subobject") {
        mergeStatus(outStatus, -2);
        return;
    }
    long long lNumber = 0;
    // The number 0 is accepted without a status. If the text can't be read, the number keeps its
    // initial value and reading goes on with status 2.
    if (readDecimalText(pXmlElement->Attribute("number"), 0, UINT_MAX, lNumber)) {
        uiNumberSubobject = static_cast<unsigned int>(lNumber);
    } else {
        mergeStatus(outStatus, 2);
    }
    bool bVectorRead = false;
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        if (pChild->ValueStr() != "vector") {
            mergeStatus(outStatus, 2);
            continue;
        }
        // The first vector of the right type counts and later ones are passed over without a
        // status. A vector of another type does not set the flag, so a right one after it is still
        // read.
        if (bVectorRead) continue;
        const char* szType = pChild->Attribute("type");
        if (szType == nullptr || std::strcmp(szType, "externSubobject") != 0) {
            mergeStatus(outStatus, 2);
            continue;
        }
        bVectorRead = true;
        // Read into a local first, so that a failure leaves the element's own vector untouched.
        const cVectorExtSubobject read(pChild, outStatus, liDefinedVariables);
        if (outStatus < 0) return;
        vecOutputValues = read;
        // The local vector was built without knowledge of this element, so the tie is renewed
        // after the assignment.
        vecOutputValues.setDefiningQelElement(this, false);
    }
    if (!bVectorRead) mergeStatus(outStatus, 2);
}

void cExtSubobject::restoreBitParts(cReadBits& iBitStream, int& outStatus,
                                    std::list<cQelVariable*>& liDefinedVariables,
                                    const cDomains& validDomains, cRoot* pNextRoot) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    // The element is in no superior yet and can't look up its root, but the width of the number
    // depends on it.
    if (pNextRoot == nullptr) {
        mergeStatus(outStatus, -2);
        return;
    }
    const unsigned long long ulDeclared = pNextRoot->getNumberOfExternSubobjects();
    const unsigned int uiBits = getDigits(ulDeclared);
    unsigned int uiRead = 0;
    // With a width of 0 nothing is read and the number stays 0, which ends below as status 2.
    if (uiBits != 0 && iBitStream.readBits(uiRead, uiBits) != uiBits) {
        mergeStatus(outStatus, -2);
        return;
    }
    // The domain is looked up with the number as read, even an undeclared one, so that its values
    // are still taken from the stream. With 5 declared subobjects the 3 bits can hold 6 or 7;
    // resetting these to 0 at this point could change the number of bits read.
    const cOutputDomains domains(validDomains, uiRead);
    if (domains.getOutputDomain() == nullptr || domains.getVariableDomain() == nullptr) {
        mergeStatus(outStatus, -2);
        return;
    }
    const unsigned int uiEntries = domains.getOutputDomain()->getNumberOfElements();
    if (uiEntries != 0) {
        // A status of its own keeps the vector's errors apart: each negative one is reported as
        // -2, the others are merged unchanged.
        int iStatus = 0;
        const cVectorExtSubobject read(iBitStream, iStatus, liDefinedVariables,
                                       domains.getOutputDomain(), domains.getVariableDomain(),
                                       uiEntries);
        if (iStatus < 0) {
            mergeStatus(outStatus, -2);
            return;
        }
        mergeStatus(outStatus, iStatus);
        vecOutputValues = read;
        vecOutputValues.setDefiningQelElement(this, false);
    }
    // A number the root does not declare stands for no subobject.
    if (uiRead == 0 || uiRead > ulDeclared) {
        mergeStatus(outStatus, 2);
        uiRead = 0;
    }
    uiNumberSubobject = uiRead;
}

}  // namespace qel
