/*
 * The leaf yields the current value of a variable that it points to but does not own. Pointer and
 * registration go together: holdVariable sets both, setVariable and the destructor withdraw the
 * registration, and deleteVariable only drops the pointer when the variable goes first. Both
 * stored forms hold the variable's integer number, and the readers look that number up in the list
 * of defined variables they are given. Sizing and binary storing choose the number's domain
 * through one helper, so they count and write with the same domain.
 */
#include "kinds/cFunctionVariable.h"

#include <tinyxml.h>

#include <climits>
#include <cstring>
#include <memory>

#include "elements/cDomainsInForce.h"
#include "elements/cQelElement.h"
#include "values/cDomainIntegerBasis.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cTypeVariable.h"
#include "values/cVariableNumberIndex.h"
#include "values/nBitStream.h"
#include "values/qelNumberText.h"

namespace qel {

namespace {

// The standard domain of variable numbers, made once (null when not scalar).
const cDomainSingle* standardVariableDomain() {
    // The first call creates the domain and later calls share it, so the pointer handed out stays
    // good between calls and must not be deleted by a caller.
    static const std::unique_ptr<const cDomain> pStandard(cTypeVariable().getStandardDomain());
    return (pStandard != nullptr && pStandard->isScalar())
               ? static_cast<const cDomainSingle*>(pStandard.get())
               : nullptr;
}

// Calls use with the domain of variable numbers: the one in force at the
// defining element, borrowed, else the node's own (the standard one, or
// null). Sizing and storing a border function ask it per variable node.
template <class tUse>
auto withVariableDomain(const cUnderFunction& node, const cQelElement* pDefiningElement, tUse use) {
    if (pDefiningElement != nullptr) {
        // The domain found is only borrowed, so use runs while domainsInForce still exists, and
        // just its result leaves this block.
        const cDomainsInForce domainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALUE);
        const cDomain* pFound = domainsInForce.get().getDomainForElement(cTypeVariable());
        if (pFound != nullptr && pFound->isScalar()) {
            return use(static_cast<const cDomainSingle*>(pFound));
        }
        // The node's own domain would look there again and find none: the
        // standard one, without a copy per node.
        return use(standardVariableDomain());
    }
    // Here the node hands over a domain of its own, which is freed once use has returned. It may
    // be null, so every use has to cope with null.
    const std::unique_ptr<const cDomainSingle> pOwn(node.getVariableDomain());
    return use(pOwn.get());
}

}  // namespace

cFunctionVariable::cFunctionVariable(cQelVariable* pVariable,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement), pVariable(nullptr) {
    // The parameter hides the member of the same name. The member is still null here and is set
    // inside holdVariable.
    holdVariable(pVariable);
}

cFunctionVariable::cFunctionVariable(const cFunctionVariable& underFunction,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(underFunction, pSuperiorUnderFunction, pDefiningElement),
      iVariableUser(),
      pVariable(nullptr) {
    // The copy becomes a further user of the same variable, with a registration of its own; the
    // iVariableUser part starts fresh for that reason.
    holdVariable(underFunction.pVariable);
}

cFunctionVariable::cFunctionVariable(const TiXmlElement* pXmlElement, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement), pVariable(nullptr) {
    if (pXmlElement == nullptr) {
        outStatus = -1;
        return;
    }
    if (std::strcmp(pXmlElement->Value(), "variable") != 0) {
        outStatus = -2;
        return;
    }
    long long lNumber = 0;
    // A text that readDecimalText turns down skips the lookup and ends in the same way as a number
    // that no listed variable has.
    cQelVariable* pFound = readDecimalText(pXmlElement->GetText(), INT_MIN, INT_MAX, lNumber)
                               ? cVariableNumberIndex::find(liDefinedVariables, lNumber)
                               : nullptr;
    if (pFound != nullptr) {
        holdVariable(pFound);
    } else if (outStatus == 0) {
        // Status 2 replaces only 0, so a status set earlier by the caller survives. The leaf then
        // exists without a variable.
        outStatus = 2;
    }
}

cFunctionVariable::cFunctionVariable(cReadBits& iBitStream, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables,
                                     const cDomainSingle* pVariableDomain,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement), pVariable(nullptr) {
    if (!iBitStream.getStream().good()) {
        outStatus = -1;
        return;
    }
    const auto* pIntegerDomain = dynamic_cast<const cDomainIntegerBasis*>(pVariableDomain);
    // Tested before any bit is taken from the stream. The null test has to come first, as
    // isCompatible is given the dereferenced domain.
    if (pVariableDomain == nullptr || !cTypeVariable().isCompatible(*pVariableDomain) ||
        pIntegerDomain == nullptr) {
        outStatus = -2;
        return;
    }
    int iStatus = 0;
    const long long lNumber = pIntegerDomain->restoreIntegerValue(iBitStream, iStatus);
    // Only a negative status ends the reading here, and then no lookup is made.
    if (iStatus < 0) {
        outStatus = iStatus;
        return;
    }
    cQelVariable* pFound = cVariableNumberIndex::find(liDefinedVariables, lNumber);
    if (pFound != nullptr) {
        holdVariable(pFound);
    } else if (outStatus == 0) {
        outStatus = 2;
    }
}

cFunctionVariable::~cFunctionVariable() {
    // Without this the variable would keep a pointer to a destroyed user. After deleteVariable the
    // pointer is null and there is nothing to withdraw.
    if (pVariable != nullptr) pVariable->unregisterUsingElement(this);
}

// Does not withdraw from a variable held before; setVariable does that first, and the constructors
// start from null.
void cFunctionVariable::holdVariable(cQelVariable* pNewVariable) {
    pVariable = pNewVariable;
    if (pVariable != nullptr) pVariable->registerUsingElement(this);
}

cQelVariable* cFunctionVariable::getVariable() const {
    return pVariable;
}

bool cFunctionVariable::setVariable(cQelVariable* pNewVariable) {
    if (pNewVariable == nullptr) return false;
    // The variable already held is left registered as it is, so it is not entered a second time.
    if (pNewVariable == pVariable) return true;
    if (pVariable != nullptr) pVariable->unregisterUsingElement(this);
    holdVariable(pNewVariable);
    return true;
}

cQelElement* cFunctionVariable::getVariableUsingQelElement() const {
    return pDefiningElement;
}

// A variable other than the one held changes nothing and still gives true.
bool cFunctionVariable::deleteVariable(cQelVariable* pDeletedVariable) {
    // The variable is being destroyed: no unregistering.
    if (pDeletedVariable == pVariable) pVariable = nullptr;
    return true;
}

bool cFunctionVariable::isValid() const {
    // A leaf outside of any element is invalid even with a variable, as there is no place from
    // which the variable could be seen.
    return pDefiningElement != nullptr && pVariable != nullptr &&
           pDefiningElement->isDefinedVariable(pVariable, ED_ABOVE);
}

bool cFunctionVariable::isUsedVariable(const cQelVariable* pUsed) const {
    // Null is tested apart, since a leaf without a variable would otherwise claim to use it.
    return pUsed != nullptr && pUsed == pVariable;
}

void cFunctionVariable::addUsedVariables(std::set<cQelVariable*>& setVariables) const {
    if (pVariable != nullptr) setVariables.insert(pVariable);
}

bool cFunctionVariable::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    if (pVariable == pVariableOld) return setVariable(pVariableNew);
    // True means that nothing failed, not that something was replaced: a leaf with another
    // variable is no obstacle.
    return true;
}

double cFunctionVariable::getValue() const {
    return pVariable != nullptr ? pVariable->getValue() : 0.0;
}

unsigned int cFunctionVariable::getNumberOfUnderFunctions() const {
    return 0;
}

unsigned long long cFunctionVariable::getTimeNeed(unsigned long long) const {
    return 1;
}

unsigned long long cFunctionVariable::getCompressedSize() const {
    return withVariableDomain(*this, pDefiningElement, [](const cDomainSingle* pDomain) {
        // The 2 bits are the code that store writes ahead of the number. With a domain that takes
        // 8 bits for a value the size is 10.
        return 2 + (pDomain != nullptr ? pDomain->getCompressedSizeForValue() : 0ULL);
    });
}

bool cFunctionVariable::store(std::ostream& stream, char& cRestBits,
                              unsigned char& uiRestBitPosition) const {
    if (pVariable == nullptr) return false;
    // A number the domain cannot hold would be written as another variable's.
    const double dNumber = static_cast<double>(pVariable->getIntegerValue());
    return withVariableDomain(*this, pDefiningElement, [&](const cDomainSingle* pDomain) {
        // Both tests come before the first write, so a refused number leaves the stream as it was.
        if (pDomain == nullptr || !pDomain->isElement(dNumber)) return false;
        const unsigned int uiCode = 1;
        return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, 2) &&
               pDomain->storeValue(dNumber, stream, cRestBits, uiRestBitPosition);
    });
}

bool cFunctionVariable::storeXml(std::ostream& ostream) const {
    if (pVariable == nullptr) return false;
    ostream << "<variable>" << pVariable->getIntegerValue() << "</variable>\n";
    return !ostream.fail();
}

unsigned int cFunctionVariable::getType() const {
    return 1;
}

std::string cFunctionVariable::getUnderFunctionName() const {
    return "variable";
}

cFunctionVariable* cFunctionVariable::clone(cUnderFunction* pSuperiorUnderFunction,
                                            cQelElement* pDefiningElement) const {
    return new cFunctionVariable(*this, pSuperiorUnderFunction, pDefiningElement);
}

bool cFunctionVariable::equalInternal(const cUnderFunction& underFunction,
                                      tMapRoots& mapEqualRootObjects,
                                      tMapElements& mapEqualElements,
                                      bool bCheckExternalObjects) const {
    const auto* pOther = dynamic_cast<const cFunctionVariable*>(&underFunction);
    if (pOther == nullptr || pOther->getType() != getType()) return false;
    if (pVariable == nullptr || pOther->pVariable == nullptr) {
        // Two leaves without a variable are equal; one with and one without are not.
        return pVariable == nullptr && pOther->pVariable == nullptr;
    }
    // The addresses are not compared here: the variables decide themselves, with the maps handed
    // on to them.
    return pVariable->equalInternal(*pOther->pVariable, mapEqualRootObjects, mapEqualElements,
                                    bCheckExternalObjects);
}

}  // namespace qel
