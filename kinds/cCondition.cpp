/*
 * Builds condition trees from XML or from bits and keeps the links between their nodes. Both
 * readers work alike: they find the kind in one table, create an empty node, then read its
 * children recursively and put them into their places. The shape in the table decides how many
 * children are read and whether they are conditions or under-functions. One status runs through
 * the whole recursion, and a negative value stops the reading of further children. The base class
 * holds the back link to the superior and the defining element, which its helpers keep in step
 * when a child is set or replaced.
 */
#include "kinds/cCondition.h"

#include <tinyxml.h>

#include <cstring>

#include "kinds/cConditionAnd.h"
#include "kinds/cConditionEqualInteger.h"
#include "kinds/cConditionFalse.h"
#include "kinds/cConditionGreater.h"
#include "kinds/cConditionLower.h"
#include "kinds/cConditionNot.h"
#include "kinds/cConditionOr.h"
#include "kinds/cConditionTrue.h"
#include "kinds/cConditionXor.h"
#include "kinds/cExpressionDepth.h"
#include "kinds/cExpressionNodes.h"
#include "kinds/cUnderFunction.h"
#include "values/cReadBits.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

using tDefinedVariables = std::list<cQelVariable*>;

// The kinds by XML name and by code; every kind is built empty and then
// given what is read below it.
enum eShape { CONSTANT, NEGATION, TWO_CONDITIONS, COMPARISON };

// The template parameter tKind is the condition class to build and has nothing to do with the
// struct tKind below.
template <class tKind>
cCondition* createConstant(cCondition* pSuperior, cQelElement* pDefiningElement) {
    return new tKind(pSuperior, pDefiningElement);
}

// The casts give the nulls a pointer type, so that the constructor is chosen for two conditions
// and not for a bare nullptr. Both places are filled later by putChild.
template <class tKind>
cCondition* createTwoConditions(cCondition* pSuperior, cQelElement* pDefiningElement) {
    return new tKind(static_cast<cCondition*>(nullptr), static_cast<cCondition*>(nullptr),
                     pSuperior, pDefiningElement);
}

template <class tKind>
cCondition* createComparison(cCondition* pSuperior, cQelElement* pDefiningElement) {
    return new tKind(static_cast<cUnderFunction*>(nullptr), static_cast<cUnderFunction*>(nullptr),
                     pSuperior, pDefiningElement);
}

cCondition* createNegation(cCondition* pSuperior, cQelElement* pDefiningElement) {
    return new cConditionNot(static_cast<cCondition*>(nullptr), pSuperior, pDefiningElement);
}

// One row describes a kind for both readers. The shape has to fit the class that create builds,
// because putChild casts by it without a check.
struct tKind {
    const char* szName;
    unsigned int uiCode;
    eShape shape;
    cCondition* (*create)(cCondition*, cQelElement*);
};

// Names and codes must each be unique, as the first match wins. Codes have to stay within 0 to 15,
// since the bit reader takes four bits.
const tKind kinds[] = {
    {"false", 0, CONSTANT, createConstant<cConditionFalse>},
    {"true", 15, CONSTANT, createConstant<cConditionTrue>},
    {"not", 1, NEGATION, createNegation},
    {"or", 2, TWO_CONDITIONS, createTwoConditions<cConditionOr>},
    {"and", 3, TWO_CONDITIONS, createTwoConditions<cConditionAnd>},
    {"xor", 4, TWO_CONDITIONS, createTwoConditions<cConditionXor>},
    {"eqInt", 8, COMPARISON, createComparison<cConditionEqualInteger>},
    {"lo", 9, COMPARISON, createComparison<cConditionLower>},
    {"gr", 10, COMPARISON, createComparison<cConditionGreater>},
};

// The match is exact, including upper and lower case: "eqInt" is found, "eqint" gives null.
const tKind* findKind(const char* szName) {
    for (const tKind& kind : kinds) {
        if (std::strcmp(szName, kind.szName) == 0) return &kind;
    }
    return nullptr;
}

// Code 3 gives the row of "and"; codes without a row, such as 5 or 11, give null.
const tKind* findKind(unsigned int uiCode) {
    for (const tKind& kind : kinds) {
        if (kind.uiCode == uiCode) return &kind;
    }
    return nullptr;
}

// Puts a child read into its place of the condition; a child read as null
// leaves the place empty.
void putChild(cCondition* pCondition, unsigned int uiPlace, cCondition* pChild) {
    if (pChild == nullptr) return;
    // Callers come here just for the shapes NEGATION and TWO_CONDITIONS, so what is not a negation
    // can be cast to the class with two places. A new shape with sub-conditions would need its own
    // branch.
    if (auto* pNegation = dynamic_cast<cConditionNot*>(pCondition)) {
        pNegation->setSubCondition(pChild);
        return;
    }
    auto* pTwo = static_cast<cConditionTwoValue*>(pCondition);
    if (uiPlace == 1) {
        pTwo->setFirstSubCondition(pChild);
    } else {
        pTwo->setSecondSubCondition(pChild);
    }
}

void putChild(cCondition* pCondition, unsigned int uiPlace, cUnderFunction* pChild) {
    if (pChild == nullptr) return;
    // The cast holds because this overload is called for the shape COMPARISON alone.
    auto* pComparison = static_cast<cConditionComparison*>(pCondition);
    if (uiPlace == 1) {
        pComparison->setFirstSubFunction(pChild);
    } else {
        pComparison->setSecondSubFunction(pChild);
    }
}

// Reads the children of a condition of the kind from its XML element.
void restoreXmlChildren(const TiXmlElement* pXmlElement, const tKind& kind, cCondition* pCondition,
                        int& outStatus, tDefinedVariables& liDefinedVariables,
                        cQelElement* pDefiningElement) {
    if (kind.shape == CONSTANT) return;
    // An element that should have children but is wholly empty is refused. One that holds just
    // text passes this test, and its first child is then read as a null element.
    if (pXmlElement->FirstChild() == nullptr) {
        outStatus = -1;
        return;
    }
    const unsigned int uiChildren = kind.shape == NEGATION ? 1 : 2;
    const TiXmlElement* pChild = pXmlElement->FirstChildElement();
    // The status is tested before each place. A missing first sub-condition sets -1, so the loop
    // ends before the step to the next sibling would use a null pointer. Child elements beyond the
    // needed one or two are not looked at.
    for (unsigned int uiPlace = 1; uiPlace <= uiChildren && outStatus >= 0; ++uiPlace) {
        if (uiPlace == 2) pChild = pChild->NextSiblingElement();
        if (kind.shape == COMPARISON) {
            // The under-function is read without a superior, as the comparison is not an
            // under-function itself; putChild attaches it.
            putChild(pCondition, uiPlace,
                     cUnderFunction::restoreXml(pChild, outStatus, liDefinedVariables, nullptr,
                                                pDefiningElement));
        } else {
            putChild(pCondition, uiPlace,
                     cCondition::restoreXml(pChild, outStatus, liDefinedVariables, pCondition,
                                            pDefiningElement));
        }
    }
}

void restoreChildren(cReadBits& iBitStream, const tKind& kind, cCondition* pCondition,
                     int& outStatus, tDefinedVariables& liDefinedVariables,
                     const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                     cQelElement* pDefiningElement) {
    if (kind.shape == CONSTANT) return;
    const unsigned int uiChildren = kind.shape == NEGATION ? 1 : 2;
    // Children follow each other in the stream without separators, so the first has to be read
    // whole before the second starts.
    for (unsigned int uiPlace = 1; uiPlace <= uiChildren && outStatus >= 0; ++uiPlace) {
        if (kind.shape == COMPARISON) {
            putChild(
                pCondition, uiPlace,
                cUnderFunction::restore(iBitStream, outStatus, liDefinedVariables, pValueDomain,
                                        pVariableDomain, nullptr, pDefiningElement));
        } else {
            // The two domains are not used by conditions themselves; they are passed down until a
            // comparison hands them to its under-functions.
            putChild(pCondition, uiPlace,
                     cCondition::restore(iBitStream, outStatus, liDefinedVariables, pValueDomain,
                                         pVariableDomain, pCondition, pDefiningElement));
        }
    }
}

}  // namespace

cCondition::cCondition(cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : pSuperiorCondition(pSuperiorCondition), pDefiningElement(pDefiningElement) {}

// Inside the initializers the names mean the parameters, not the members. Children are not copied
// here, so a kind that has some must copy them itself.
cCondition::cCondition(const cCondition& condition, cCondition* pSuperiorCondition,
                       cQelElement* pDefiningElement)
    : pSuperiorCondition(pSuperiorCondition),
      pDefiningElement(pDefiningElement != nullptr ? pDefiningElement
                                                   : condition.pDefiningElement) {}

cCondition::~cCondition() = default;

std::set<cQelVariable*> cCondition::getUsedVariables() {
    std::set<cQelVariable*> setVariables;
    addUsedVariables(setVariables);
    return setVariables;
}

// The base owns no children and has nothing to hand over; a kind that owns some has to override
// this.
void cCondition::releaseChildren(cExpressionNodes&) {}

// Changes this node alone and ignores the flag for the domains. Kinds with children have to pass
// the element on to them.
void cCondition::setDefiningQelElement(cQelElement* pNewDefiningElement, bool) {
    pDefiningElement = pNewDefiningElement;
}

cQelElement* cCondition::getDefiningQelElement() const {
    return pDefiningElement;
}

cCondition* cCondition::getSuperiorCondition() const {
    return pSuperiorCondition;
}

void cCondition::setSuperiorCondition(cCondition* pNewSuperior) {
    pSuperiorCondition = pNewSuperior;
}

void cCondition::adoptSubCondition(cCondition* pSubCondition) {
    if (pSubCondition == nullptr) return;
    // The back link is set even when the defining element already matches, since the child may
    // come from another superior or from none.
    pSubCondition->pSuperiorCondition = this;
    if (pSubCondition->pDefiningElement != pDefiningElement) {
        pSubCondition->setDefiningQelElement(pDefiningElement, true);
    }
}

void cCondition::replaceSubCondition(cCondition*& pSlot, cCondition* pSubCondition,
                                     bool bDeleteOld) {
    // Setting the same child again must not delete it, hence the comparison with the slot. When
    // the old child is kept, its back link is cleared only if it still points here, because
    // another condition may have adopted it meanwhile.
    if (pSlot != nullptr && pSlot != pSubCondition) {
        if (bDeleteOld) {
            delete pSlot;
        } else if (pSlot->pSuperiorCondition == this) {
            pSlot->pSuperiorCondition = nullptr;
        }
    }
    pSlot = pSubCondition;
    adoptSubCondition(pSlot);
}

bool cCondition::equal(const cCondition& condition, bool bCheckExternalObjects) const {
    // Each comparison starts with empty maps, so pairs matched in an earlier comparison have no
    // influence.
    tMapRoots mapEqualRootObjects;
    tMapElements mapEqualElements;
    return equalInternal(condition, mapEqualRootObjects, mapEqualElements, bCheckExternalObjects);
}

bool cCondition::operator==(const cCondition& condition) const {
    return equal(condition, true);
}

bool cCondition::operator!=(const cCondition& condition) const {
    return !equal(condition, true);
}

cCondition* cCondition::restoreXml(const TiXmlElement* pXmlElement, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables,
                                   cCondition* pSuperiorCondition, cQelElement* pDefiningElement) {
    if (pXmlElement == nullptr) {
        outStatus = -1;
        return nullptr;
    }
    // The depth object lives until this call returns and so spans the nested reads below; it must
    // stay a named local.
    const cExpressionDepth depth;
    if (depth.refusesReading(outStatus)) return nullptr;
    const tKind* pKind = findKind(pXmlElement->Value());
    // An unknown name merges 2 and gives null. The caller then leaves that place empty and goes on
    // while the status is not negative.
    if (pKind == nullptr) {
        mergeStatus(outStatus, 2);
        return nullptr;
    }
    cCondition* pCondition = pKind->create(pSuperiorCondition, pDefiningElement);
    restoreXmlChildren(pXmlElement, *pKind, pCondition, outStatus, liDefinedVariables,
                       pDefiningElement);
    // The node is returned even if its children failed, so the caller has to delete it and check
    // the status.
    return pCondition;
}

cCondition* cCondition::restore(cReadBits& iBitStream, int& outStatus,
                                std::list<cQelVariable*>& liDefinedVariables,
                                const cDomainSingle* pValueDomain,
                                const cDomainSingle* pVariableDomain,
                                cCondition* pSuperiorCondition, cQelElement* pDefiningElement) {
    if (!iBitStream.getStream().good()) {
        outStatus = -1;
        return nullptr;
    }
    const cExpressionDepth depth;
    if (depth.refusesReading(outStatus)) return nullptr;
    unsigned int uiCode = 0;
    // Fewer than four bits mean that the stream ended inside the code, and uiCode must not be used
    // then.
    if (iBitStream.readBits(uiCode, 4) != 4 || iBitStream.getStream().fail()) {
        outStatus = -2;
        return nullptr;
    }
    const tKind* pKind = findKind(uiCode);
    if (pKind == nullptr) {
        mergeStatus(outStatus, 2);
        return nullptr;
    }
    // The node is created before its children are read, because nested conditions get it as their
    // superior.
    cCondition* pCondition = pKind->create(pSuperiorCondition, pDefiningElement);
    restoreChildren(iBitStream, *pKind, pCondition, outStatus, liDefinedVariables, pValueDomain,
                    pVariableDomain, pDefiningElement);
    return pCondition;
}

}  // namespace qel
