/*
 * Holds what the nodes of an expression tree share: their memory, their links upwards, the lookup
 * of domains and the choice of the kind to build when a tree is read. Both readers work alike:
 * they check the input and the nesting depth, find the kind by element name or by bit code, let
 * its constructor read the rest, and merge its status into the caller's. The tables of readers are
 * therefore the place where a stored name or code is tied to a class. A node points to its
 * superior and its defining element without owning either.
 */
#include "kinds/cUnderFunction.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "elements/cBlockPool.h"
#include "elements/cDomainsInForce.h"
#include "elements/cQelElement.h"
#include "kinds/cExpressionDepth.h"
#include "kinds/cExpressionNodes.h"
#include "kinds/cFunctionAbs.h"
#include "kinds/cFunctionAdd.h"
#include "kinds/cFunctionArcsin.h"
#include "kinds/cFunctionDiv.h"
#include "kinds/cFunctionExp.h"
#include "kinds/cFunctionIf.h"
#include "kinds/cFunctionLog.h"
#include "kinds/cFunctionMax.h"
#include "kinds/cFunctionMin.h"
#include "kinds/cFunctionMod.h"
#include "kinds/cFunctionMult.h"
#include "kinds/cFunctionRound.h"
#include "kinds/cFunctionSin.h"
#include "kinds/cFunctionSub.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "values/cDomainSingle.h"
#include "values/cDomains.h"
#include "values/cReadBits.h"
#include "values/cTypeUnderFunction.h"
#include "values/cTypeVariable.h"
#include "values/qelStatus.h"

namespace qel {

// The size decides the pool, since the kind is not known here. Sizes other than that of a constant
// go through the second pool, which gets the real size to tell its own blocks from larger nodes.
void* cUnderFunction::operator new(std::size_t uiBytes) {
    if (uiBytes == sizeof(cFunctionValue)) return cBlockPool<cFunctionValue>::allocate(uiBytes);
    return cBlockPool<cFunctionTwoValue>::allocate(uiBytes);
}

// Has to make the same choice as operator new, or a block would return to the wrong pool. The
// virtual destructor sees to it that the size passed is that of the actual kind, even when
// deleting through a base pointer.
void cUnderFunction::operator delete(void* pBlock, std::size_t uiBytes) noexcept {
    if (uiBytes == sizeof(cFunctionValue)) {
        cBlockPool<cFunctionValue>::release(pBlock, uiBytes);
    } else {
        cBlockPool<cFunctionTwoValue>::release(pBlock, uiBytes);
    }
}

namespace {

using tDefinedVariables = std::list<cQelVariable*>;

// The static_cast relies on isScalar having been asked first; null and domains of another kind
// both give null.
cDomainSingle* asScalar(cDomain* pDomain) {
    return (pDomain != nullptr && pDomain->isScalar()) ? static_cast<cDomainSingle*>(pDomain)
                                                       : nullptr;
}

// The under-function domain among the given domains, or null.
cDomainSingle* findUnderFunctionDomain(const cDomains& domains) {
    return asScalar(domains.getDomainForElement(cTypeUnderFunction()));
}

// XML readers by element name.
using tXmlReader = cUnderFunction* (*)(const TiXmlElement*, int&, tDefinedVariables&,
                                       cUnderFunction*, cQelElement*);

// Wraps a constructor, whose address cannot be taken, in a function of one common signature so
// that the table below can point to it.
template <class tKind>
cUnderFunction* readXmlKind(const TiXmlElement* pXmlElement, int& outStatus,
                            tDefinedVariables& liDefinedVariables, cUnderFunction* pSuperior,
                            cQelElement* pDefiningElement) {
    return new tKind(pXmlElement, outStatus, liDefinedVariables, pSuperior, pDefiningElement);
}

// The constant takes no variable list.
template <>
cUnderFunction* readXmlKind<cFunctionValue>(const TiXmlElement* pXmlElement, int& outStatus,
                                            tDefinedVariables&, cUnderFunction* pSuperior,
                                            cQelElement* pDefiningElement) {
    return new cFunctionValue(pXmlElement, outStatus, pSuperior, pDefiningElement);
}

struct tXmlKind {
    const char* szName;
    tXmlReader reader;
};

// Searched from the top with an exact, case-sensitive comparison. A kind without an entry here
// cannot be read from XML, whatever its class offers.
const tXmlKind xmlKinds[] = {
    {"value", readXmlKind<cFunctionValue>},   {"variable", readXmlKind<cFunctionVariable>},
    {"log", readXmlKind<cFunctionLog>},       {"abs", readXmlKind<cFunctionAbs>},
    {"sin", readXmlKind<cFunctionSin>},       {"round", readXmlKind<cFunctionRound>},
    {"arcsin", readXmlKind<cFunctionArcsin>}, {"add", readXmlKind<cFunctionAdd>},
    {"sub", readXmlKind<cFunctionSub>},       {"mult", readXmlKind<cFunctionMult>},
    {"div", readXmlKind<cFunctionDiv>},       {"mod", readXmlKind<cFunctionMod>},
    {"exp", readXmlKind<cFunctionExp>},       {"min", readXmlKind<cFunctionMin>},
    {"max", readXmlKind<cFunctionMax>},       {"if", readXmlKind<cFunctionIf>},
};

// Compressed readers of the kinds with operands.
using tBitReader = cUnderFunction* (*)(cReadBits&, int&, tDefinedVariables&, const cDomainSingle*,
                                       const cDomainSingle*, cUnderFunction*, cQelElement*);

// Serves the kinds that take both domains. Constants and variables have constructors with other
// arguments, so restore builds them directly.
template <class tKind>
cUnderFunction* readBitKind(cReadBits& iBitStream, int& outStatus,
                            tDefinedVariables& liDefinedVariables,
                            const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                            cUnderFunction* pSuperior, cQelElement* pDefiningElement) {
    return new tKind(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                     pSuperior, pDefiningElement);
}

// The one-value group: 2 bits (0 abs, 1 sin, 2 further group), the further
// group 2 bits (0 log, 1 arcsin, 2 round).
const tBitReader oneValueKinds[] = {readBitKind<cFunctionAbs>, readBitKind<cFunctionSin>};
// The position in these tables is the stored code itself, so a changed order would make existing
// streams read as other kinds.
const tBitReader furtherOneValueKinds[] = {readBitKind<cFunctionLog>, readBitKind<cFunctionArcsin>,
                                           readBitKind<cFunctionRound>};
// The two-value group: 3 bits (7: a further group of 5 bits, 0 if, 2 mod).
const tBitReader twoValueKinds[] = {readBitKind<cFunctionAdd>,  readBitKind<cFunctionSub>,
                                    readBitKind<cFunctionMult>, readBitKind<cFunctionDiv>,
                                    readBitKind<cFunctionExp>,  readBitKind<cFunctionMin>,
                                    readBitKind<cFunctionMax>};

// One group of a code; false when the stream cannot deliver it whole.
bool readGroup(cReadBits& iBitStream, unsigned int uiBits, unsigned int& uiGroup) {
    uiGroup = 0;
    // Both a short count and a failed stream reject the group, so that a code cut off at the end
    // of the data is not taken for a kind.
    return iBitStream.readBits(uiGroup, uiBits) == uiBits && !iBitStream.getStream().fail();
}

// The reader of the kind with operands whose code comes next, or null for a
// code that names none. False when the code cannot be read whole.
bool readOperatorCode(cReadBits& iBitStream, unsigned int uiFirstGroup, tBitReader& reader) {
    // Expects a first group of 2 (one value) or 3 (two values or more). The groups 2, 2, 1 lead to
    // arcsin, 3, 4 to exp and 3, 7, 2 to mod. An unassigned code such as 2, 3 gives true with a
    // null reader, which keeps it apart from a code that was cut off.
    reader = nullptr;
    unsigned int uiGroup = 0;
    if (uiFirstGroup == 2) {
        if (!readGroup(iBitStream, 2, uiGroup)) return false;
        if (uiGroup < 2) reader = oneValueKinds[uiGroup];
        // Only 2 opens the further group; 0 and 1 are settled by now, and 3 names no kind.
        if (uiGroup != 2) return true;
        if (!readGroup(iBitStream, 2, uiGroup)) return false;
        if (uiGroup < 3) reader = furtherOneValueKinds[uiGroup];
        return true;
    }
    if (!readGroup(iBitStream, 3, uiGroup)) return false;
    if (uiGroup < 7) {
        reader = twoValueKinds[uiGroup];
        return true;
    }
    if (!readGroup(iBitStream, 5, uiGroup)) return false;
    // The other 5-bit values leave the reader null.
    if (uiGroup == 0) reader = readBitKind<cFunctionIf>;
    if (uiGroup == 2) reader = readBitKind<cFunctionMod>;
    return true;
}

}  // namespace

// Sets the back links only; the superior is not told of the new node and has to store it itself.
cUnderFunction::cUnderFunction(cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : pSuperiorUnderFunction(pSuperiorUnderFunction), pDefiningElement(pDefiningElement) {}

cUnderFunction::cUnderFunction(const cUnderFunction& underFunction,
                               cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : pSuperiorUnderFunction(pSuperiorUnderFunction),
      pDefiningElement(pDefiningElement != nullptr ? pDefiningElement
                                                   : underFunction.pDefiningElement) {}

cUnderFunction::~cUnderFunction() = default;

std::set<cQelVariable*> cUnderFunction::getUsedVariables() {
    std::set<cQelVariable*> setVariables;
    addUsedVariables(setVariables);
    return setVariables;
}

// Fits a node without operands. A kind that owns operands has to override this, or they are not
// handed over.
void cUnderFunction::releaseChildren(cExpressionNodes&) {}

cQelElement* cUnderFunction::getDefiningQelElement() const {
    return pDefiningElement;
}

cUnderFunction* cUnderFunction::getSuperiorUnderFunction() const {
    return pSuperiorUnderFunction;
}

void cUnderFunction::setSuperiorUnderFunction(cUnderFunction* pNewSuperior) {
    pSuperiorUnderFunction = pNewSuperior;
}

// Domains

cTypeUnderFunction* cUnderFunction::getElementType() const {
    return new cTypeUnderFunction();
}

// Gives null without a defining element and also when no scalar domain is found, so a caller needs
// a fallback, as in getMissingOperandValue.
cDomainSingle* cUnderFunction::getDomain() const {
    if (pDefiningElement == nullptr) return nullptr;
    return findUnderFunctionDomain(
        cDomainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALID).get());
}

cDomainSingle* cUnderFunction::getValueDomain() const {
    if (pDefiningElement == nullptr) return nullptr;
    return findUnderFunctionDomain(
        cDomainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALUE).get());
}

cDomainSingle* cUnderFunction::getStandardDomain() const {
    std::unique_ptr<cDomain> pDomain(cTypeUnderFunction().getStandardDomain());
    cDomainSingle* pScalar = asScalar(pDomain.get());
    // Ownership passes to the caller only for a scalar domain; one of another kind is deleted on
    // return and null is given.
    if (pScalar != nullptr) pDomain.release();
    return pScalar;
}

cDomainSingle* cUnderFunction::getVariableDomain() const {
    const cTypeVariable typeVariable;
    if (pDefiningElement != nullptr) {
        const cDomainsInForce domainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALUE);
        const cDomains& domains = domainsInForce.get();
        const cDomainSingle* pFound = asScalar(domains.getDomainForElement(typeVariable));
        // Cloned because the caller owns the result, while the domain found still belongs to the
        // list it came from. The copy is made while domainsInForce is alive.
        if (pFound != nullptr) return static_cast<cDomainSingle*>(pFound->clone());
    }
    std::unique_ptr<cDomain> pDomain(typeVariable.getStandardDomain());
    cDomainSingle* pScalar = asScalar(pDomain.get());
    if (pScalar != nullptr) pDomain.release();
    return pScalar;
}

// Reaches this node alone, which is the whole subtree only where there are no operands. The flag
// has no effect here.
void cUnderFunction::setDefiningQelElement(cQelElement* pNewDefiningElement, bool) {
    pDefiningElement = pNewDefiningElement;
}

double cUnderFunction::getMissingOperandValue() const {
    const cDomainSingle* pDomain = getDomain();
    // This domain is borrowed and must not be deleted, unlike the standard domain below, which is
    // new and therefore held by a unique_ptr.
    if (pDomain != nullptr) return pDomain->getNull();
    const std::unique_ptr<cDomainSingle> pStandard(getStandardDomain());
    return pStandard != nullptr ? pStandard->getNull() : 0.0;
}

// Comparison

bool cUnderFunction::equal(const cUnderFunction& underFunction, bool bCheckExternalObjects) const {
    // Fresh maps for each comparison, so that pairs matched in an earlier one have no influence.
    tMapRoots mapEqualRootObjects;
    tMapElements mapEqualElements;
    return equalInternal(underFunction, mapEqualRootObjects, mapEqualElements,
                         bCheckExternalObjects);
}

bool cUnderFunction::operator==(const cUnderFunction& underFunction) const {
    return equal(underFunction, true);
}

bool cUnderFunction::operator!=(const cUnderFunction& underFunction) const {
    return !equal(underFunction, true);
}

// Readers

void cUnderFunction::checkXmlName(const TiXmlElement* pXmlElement, int& outStatus) const {
    // Assigns rather than merges, so a mismatch replaces the status gathered so far, while a
    // matching name leaves it alone. The name comes from a virtual method that is pure in this
    // class, so the check belongs in the constructor body of a kind, not in that of the base.
    if (pXmlElement == nullptr) {
        outStatus = -1;
    } else if (getUnderFunctionName() != pXmlElement->Value()) {
        outStatus = -2;
    }
}

cUnderFunction* cUnderFunction::restoreXml(const TiXmlElement* pXmlElement, int& outStatus,
                                           std::list<cQelVariable*>& liDefinedVariables,
                                           cUnderFunction* pSuperiorUnderFunction,
                                           cQelElement* pDefiningElement) {
    if (pXmlElement == nullptr) {
        outStatus = -1;
        return nullptr;
    }
    // Stays alive until the return, and so through the call of the kind's reader, so that trees
    // read from within it count as nested deeper.
    const cExpressionDepth depth;
    if (depth.refusesReading(outStatus)) return nullptr;
    for (const tXmlKind& kind : xmlKinds) {
        if (std::strcmp(pXmlElement->Value(), kind.szName) != 0) continue;
        // The kind starts from its own 0 because it may assign its status outright, as
        // checkXmlName does; handed the caller's variable, it could wipe out an earlier result.
        int iStatus = 0;
        cUnderFunction* pUnderFunction = kind.reader(pXmlElement, iStatus, liDefinedVariables,
                                                     pSuperiorUnderFunction, pDefiningElement);
        mergeStatus(outStatus, iStatus);
        return pUnderFunction;
    }
    // An unknown name gives no node but the status 2 rather than a negative one, and the element's
    // children are not looked at.
    mergeStatus(outStatus, 2);
    return nullptr;
}

cUnderFunction* cUnderFunction::restore(cReadBits& iBitStream, int& outStatus,
                                        std::list<cQelVariable*>& liDefinedVariables,
                                        const cDomainSingle* pValueDomain,
                                        const cDomainSingle* pVariableDomain,
                                        cUnderFunction* pSuperiorUnderFunction,
                                        cQelElement* pDefiningElement) {
    if (!iBitStream.getStream().good()) {
        outStatus = -1;
        return nullptr;
    }
    const cExpressionDepth depth;
    if (depth.refusesReading(outStatus)) return nullptr;
    unsigned int uiFirstGroup = 0;
    tBitReader reader = nullptr;
    // The first group alone settles 0 (constant) and 1 (variable), so more bits are read only for
    // 2 and 3. A code that breaks off ends here, before a node is created.
    if (!readGroup(iBitStream, 2, uiFirstGroup) ||
        (uiFirstGroup >= 2 && !readOperatorCode(iBitStream, uiFirstGroup, reader))) {
        outStatus = -2;
        return nullptr;
    }
    int iStatus = 0;
    cUnderFunction* pUnderFunction = nullptr;
    // A constant needs just the value domain and a variable just the variable domain; the kinds
    // with operands receive both.
    if (uiFirstGroup == 0) {
        pUnderFunction = new cFunctionValue(iBitStream, iStatus, pValueDomain,
                                            pSuperiorUnderFunction, pDefiningElement);
    } else if (uiFirstGroup == 1) {
        pUnderFunction =
            new cFunctionVariable(iBitStream, iStatus, liDefinedVariables, pVariableDomain,
                                  pSuperiorUnderFunction, pDefiningElement);
    } else if (reader != nullptr) {
        pUnderFunction = reader(iBitStream, iStatus, liDefinedVariables, pValueDomain,
                                pVariableDomain, pSuperiorUnderFunction, pDefiningElement);
    } else {
        // The code was read whole but names no kind, such as 3, 7, 1. No node results, and the
        // stream stands right behind the code, with nothing skipped.
        iStatus = 2;
    }
    mergeStatus(outStatus, iStatus);
    return pUnderFunction;
}

}  // namespace qel
