/*
 * A leaf element that holds at most one position vector, by value, and evaluates, compares and
 * stores itself through it. Three cases run through the code: no position, a position with no
 * elements (the background), and a position with elements. Taking or dropping a position also sets
 * the vector's defining element, to this point when one is held and to null when it is given up;
 * holdPosition does the taking, except in the bit reader. getCompressedSize and storeBit pick the
 * domains in the same way, so that the size reported agrees with the bits written.
 */
#include "elements/cPoint.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "elements/cBlockPool.h"
#include "elements/cDomainsInForce.h"
#include "elements/cStoredVectorDomains.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "values/cDomain.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cReadBits.h"
#include "values/cTypeDimension.h"
#include "values/cTypeVariable.h"
#include "values/cVectorPosition.h"
#include "values/nBitStream.h"
#include "values/qelStatus.h"

namespace qel {

// A class derived from cPoint would inherit both operators and could ask for another size, so
// uiBytes goes on to the pool in each direction.
void* cPoint::operator new(std::size_t uiBytes) {
    return cBlockPool<cPoint>::allocate(uiBytes);
}

void cPoint::operator delete(void* pBlock, std::size_t uiBytes) noexcept {
    cBlockPool<cPoint>::release(pBlock, uiBytes);
}

namespace {

// Compressed codes: a point with a position, and the code shared by the
// background point (extra bit 0) and the point without position (bit 1).
constexpr unsigned int uiCodePoint = 1;
// 18 is 16 + 2: the low four bits of both codes are 2, and the fifth bit tells them apart. That is
// why these two take 5 bits and a point with position elements only 4 before its vector.
constexpr unsigned int uiCodeBackground = 2;
constexpr unsigned int uiCodeNoPosition = 18;
constexpr unsigned char uiCodeBits = 4;
constexpr unsigned char uiShortCodeBits = 5;

// The type that keys the position domain, made once rather than per point.
const cTypeDimension& positionType() {
    static const cTypeDimension typeDimension(2);
    return typeDimension;
}

}  // namespace

// The superior is entered first, so it is already in place when the position is taken over. The
// later setDefiningQelElement call passes true only if there is a superior; without one it repeats
// what holdPosition did.
cPoint::cPoint(const cVectorPosition* pInVectorPosition, cQelElement* pInSuperiorElement)
    : cQelLeaf(nullptr), vecPosition(0u) {
    enterIntoSuperior(pInSuperiorElement);
    if (pInVectorPosition != nullptr) {
        holdPosition(*pInVectorPosition);
        vecPosition.setDefiningQelElement(this, pInSuperiorElement != nullptr);
    }
}

// The position is taken through holdPosition so that the copied vector names the copy, not the
// source, as its defining element.
cPoint::cPoint(const cPoint& point) : cQelLeaf(point), vecPosition(0u) {
    if (point.getPosition() != nullptr) holdPosition(*point.getPosition());
}

cPoint::cPoint(const TiXmlElement* pXmlElement, int& outStatus,
               std::list<cQelVariable*>& liDefinedVariables)
    : cQelLeaf(nullptr), vecPosition(0u) {
    restoreXmlPosition(pXmlElement, outStatus, liDefinedVariables);
}

// The defining element serves as a flag between reader and constructor. restoreBitPosition
// receives this and puts it into the vector it returns for a bad stream; finding it there, the
// body sets null, which leaves a point without position. Otherwise the body enters this point.
cPoint::cPoint(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
               const cDomains& validDomains)
    : cQelLeaf(nullptr),
      vecPosition(
          restoreBitPosition(this, iBitStream, outStatus, liDefinedVariables, validDomains)) {
    // The reader names this point as the defining element only when it read no position.
    vecPosition.setDefiningQelElement(vecPosition.getDefiningQelElement() == this ? nullptr : this,
                                      false);
}

cPoint::~cPoint() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
}

void cPoint::holdPosition(const cVectorPosition& position) {
    // Handing in the point's own vector skips the assignment and only sets the defining element.
    if (&position != &vecPosition) vecPosition = position;
    vecPosition.setDefiningQelElement(this, false);
}

char cPoint::getType() const {
    return 'p';
}

// Evaluation

bool cPoint::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                          std::list<cVectorProperty>& liVecProperties) const {
    if (uiObjectPoint != 0) return false;
    // Having nothing to show is a success, and the evaluator is not called. A background still
    // reaches it, with a vector of no elements.
    if (!hasPosition()) return true;
    return evaluePosition.evaluePosition(vecPosition, liVecProperties);
}

bool cPoint::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                          std::list<cVectorProperty>& liVecProperties,
                          const std::list<char>& /*liCType*/) {
    if (uiObjectPoint != 0) return false;
    if (!hasPosition()) return true;
    // A point with a position hands itself whatever types were asked for.
    return evalueQelElement.evalueElement(*this, liVecProperties);
}

unsigned long long cPoint::getTimeNeed(unsigned long long ulMaxTime) const {
    // A position with 2 elements costs 3, a background or a missing position 1. With a ulMaxTime
    // of 2 the first gives 2; 0 sets no limit.
    const unsigned long long ulCost =
        (hasPosition()) ? vecPosition.getNumberOfElements() + 1ULL : 1ULL;
    if (ulMaxTime != 0 && ulMaxTime < ulCost) return ulMaxTime;
    return ulCost;
}

unsigned long long cPoint::getCompressedSize() const {
    if (!hasPosition() || vecPosition.getNumberOfElements() == 0) {
        return uiShortCodeBits;
    }
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    // The reference comes from validDomainsInForce, so that object is kept as a named local for as
    // long as the domains are used.
    const cDomains& validDomains = validDomainsInForce.get();
    const cStoredVectorDomains stored(validDomains, positionType());
    if (!stored.fits(vecPosition)) return uiCodeBits;
    return uiCodeBits + vecPosition.getCompressedSize(stored.getFields());
}

// Variables

bool cPoint::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    // The point's own vector is looked at only if the direction takes in this element; the base
    // class answers for the rest.
    if (coversThis(direction) && hasPosition() && vecPosition.isUsedVariable(pVariable)) {
        return true;
    }
    return cQelLeaf::isUsedVariable(pVariable, direction);
}

std::set<cQelVariable*> cPoint::getUsedVariables(edDirection direction) {
    std::set<cQelVariable*> setVariables;
    if (coversThis(direction) && hasPosition()) {
        setVariables = vecPosition.getUsedVariables();
    }
    const std::set<cQelVariable*> setAbove = cQelLeaf::getUsedVariables(direction);
    setVariables.insert(setAbove.begin(), setAbove.end());
    return setVariables;
}

bool cPoint::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    // Without a position there is nothing to replace, which counts as done; null variables were
    // refused before.
    if (!hasPosition()) return true;
    return vecPosition.replaceVariable(pVariableOld, pVariableNew);
}

// Copying and comparison

cQelElement* cPoint::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    if (uiElementPoint == 0) return new cPoint(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

cQelElement* cPoint::copyInternal(unsigned int uiObjectPoint) const {
    return (uiObjectPoint == 0) ? new cPoint(*this) : nullptr;
}

bool cPoint::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                           tMapElements& mapEqualDefinedVariables,
                           bool bCheckExternalObjects) const {
    return equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                bCheckExternalObjects) &&
           cQelLeaf::equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
}

bool cPoint::equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                                  tMapElements& mapEqualDefinedVariables,
                                  bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != getType()) return false;
    const cPoint* pOther = dynamic_cast<const cPoint*>(&ofQelElement);
    if (pOther == nullptr) return false;
    const cVectorPosition* pOtherPosition = pOther->getPosition();
    // Two points without position are equal. A background and a point without position are not,
    // since the background does hold a vector.
    if (!hasPosition() || pOtherPosition == nullptr) {
        return !hasPosition() && pOtherPosition == nullptr;
    }
    return vecPosition.equalInternal(*pOtherPosition, mapEqualRootObjects, mapEqualDefinedVariables,
                                     bCheckExternalObjects);
}

// Storing

bool cPoint::storeXml(std::ostream& ostream) const {
    if (!hasPosition()) {
        ostream << "<point/>\n";
    } else if (vecPosition.getNumberOfElements() == 0) {
        ostream << "<background/>\n";
    } else {
        ostream << "<point>\n";
        // The result is kept until after the closing tag, so the element is closed even when the
        // vector failed to store.
        const bool bVectorStored = vecPosition.storeXml(ostream);
        ostream << "</point>\n";
        return bVectorStored && ostream.good();
    }
    return ostream.good();
}

bool cPoint::storeBit(std::ostream& stream, char& cRestBits,
                      unsigned char& uiRestBitPosition) const {
    if (!hasPosition()) {
        return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeNoPosition,
                                 uiShortCodeBits);
    }
    if (vecPosition.getNumberOfElements() == 0) {
        return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeBackground,
                                 uiShortCodeBits);
    }
    // The reader takes the domains below and as many entries as they have.
    const cDomainsInForce validDomainsInForce(*this, cDomainsInForce::edKind::VALUE);
    const cDomains& validDomains = validDomainsInForce.get();
    const cStoredVectorDomains stored(validDomains, positionType());
    // Tested before this call puts out any bit, so a vector that does not fit leaves the stream as
    // it was.
    if (!stored.fits(vecPosition)) return false;
    // The code goes out with the position.
    return vecPosition.store(stream, cRestBits, uiRestBitPosition, stored.getFields(), uiCodePoint,
                             uiCodeBits);
}

// Readers

void cPoint::restoreXmlPosition(const TiXmlElement* pXmlElement, int& outStatus,
                                std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "point") {
        mergeStatus(outStatus, -2);
        return;
    }
    // Comments, declarations and text are passed over.
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        const char* szType = pChild->Attribute("type");
        // Once a vector has been taken, hasPosition is true, so a second one is passed over with
        // status 2, like any other child that does not belong here.
        if (hasPosition() || pChild->ValueStr() != "vector" || szType == nullptr ||
            std::strcmp(szType, "position") != 0) {
            mergeStatus(outStatus, 2);
            continue;
        }
        holdPosition(cVectorPosition(pChild, outStatus, liDefinedVariables));
        if (outStatus < 0) return;
    }
}

cVectorPosition cPoint::restoreBitPosition(cPoint* pPoint, cReadBits& iBitStream, int& outStatus,
                                           std::list<cQelVariable*>& liDefinedVariables,
                                           const cDomains& validDomains) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return cVectorPosition(0u, pPoint);
    }
    // The vector reader refuses domains of the wrong kinds (null here).
    const cStoredVectorDomains stored(validDomains, positionType());
    return cVectorPosition(iBitStream, outStatus, liDefinedVariables, stored.getFields());
}

// Position

cVectorPosition* cPoint::getPosition() {
    // The pointer leads into this point: it ends with the point and must not be deleted.
    return hasPosition() ? &vecPosition : nullptr;
}

const cVectorPosition* cPoint::getPosition() const {
    return hasPosition() ? &vecPosition : nullptr;
}

void cPoint::setPosition(const cVectorPosition* pInVectorPosition) {
    if (pInVectorPosition == nullptr) {
        // Gives up the variables the old position used.
        vecPosition = cVectorPosition(0u);
        // An empty vector alone would stand for the background; clearing the defining element
        // makes this a point without position.
        vecPosition.setDefiningQelElement(nullptr, false);
        return;
    }
    // The new position may be the current one: then it is only fitted.
    holdPosition(*pInVectorPosition);
    // Repeats the call in holdPosition with true as second argument, as the constructor does for a
    // point that has a superior.
    vecPosition.setDefiningQelElement(this, true);
}

}  // namespace qel
