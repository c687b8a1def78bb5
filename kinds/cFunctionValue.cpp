/*
 * A leaf of the expression tree that holds one constant number. Its domain decides much of its
 * behaviour: whether the number is valid, how it is rounded when a defining element is set, and
 * how many bits it takes in the compressed form. Storing and size counting ask for the value
 * domain and fall back on a standard domain, while the bit stream reader requires a value domain.
 * The XML form carries the number as text and needs no domain.
 */
#include "kinds/cFunctionValue.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "values/cDomainSingle.h"
#include "values/cReadBits.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"

namespace qel {

cFunctionValue::cFunctionValue(double dValue, cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement), dValue(dValue) {}

cFunctionValue::cFunctionValue(const cFunctionValue& underFunction,
                               cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : cUnderFunction(underFunction, pSuperiorUnderFunction, pDefiningElement),
      dValue(underFunction.dValue) {}

cFunctionValue::cFunctionValue(const TiXmlElement* pXmlElement, int& outStatus,
                               cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement), dValue(0.0) {
    if (pXmlElement == nullptr) {
        outStatus = -1;
        return;
    }
    // A wrong name gives -2 and a missing element -1; in both cases the number stays 0.0.
    if (std::strcmp(pXmlElement->Value(), "value") != 0) {
        outStatus = -2;
        return;
    }
    double dRead = 0.0;
    if (readXmlDouble(pXmlElement->GetText(), dRead)) {
        dValue = dRead;
    } else if (outStatus == 0) {
        // Unreadable text is no hard failure: the number stays 0.0 and the status becomes 2,
        // unless an earlier one is already set. Being positive, it does not stop a parent's
        // reading of its next operand.
        outStatus = 2;
    }
}

cFunctionValue::cFunctionValue(cReadBits& iBitStream, int& outStatus,
                               const cDomainSingle* pValueDomain,
                               cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement), dValue(0.0) {
    if (!iBitStream.getStream().good()) {
        outStatus = -1;
        return;
    }
    // The domain knows how the number is laid out in bits, so without it nothing can be read.
    if (pValueDomain == nullptr) {
        outStatus = -2;
        return;
    }
    dValue = pValueDomain->restoreValue(iBitStream, outStatus);
}

bool cFunctionValue::isValid() const {
    const cDomainSingle* pDomain = getDomain();
    return pDomain != nullptr && pDomain->isElement(dValue);
}

bool cFunctionValue::isUsedVariable(const cQelVariable*) const {
    return false;
}

void cFunctionValue::addUsedVariables(std::set<cQelVariable*>&) const {}

bool cFunctionValue::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    // With nothing to replace, two given variables count as success; false would make a parent
    // break off its replacement. Null variables are refused as in cFunctionTwoValue.
    return pVariableOld != nullptr && pVariableNew != nullptr;
}

double cFunctionValue::getValue() const {
    return dValue;
}

unsigned int cFunctionValue::getNumberOfUnderFunctions() const {
    return 0;
}

void cFunctionValue::setDefiningQelElement(cQelElement* pNewDefiningElement, bool bCheckDomains) {
    // Comes before getDomain, so that the domain is asked for with the new element set.
    cUnderFunction::setDefiningQelElement(pNewDefiningElement, bCheckDomains);
    if (!bCheckDomains || pNewDefiningElement == nullptr) return;
    const cDomainSingle* pDomain = getDomain();
    // Changes the constant itself, so digits lost by rounding do not come back when another
    // element is set later.
    if (pDomain != nullptr) dValue = pDomain->round(dValue);
}

unsigned long long cFunctionValue::getTimeNeed(unsigned long long) const {
    return 1;
}

// Must choose the domain just as store does, or the size would not match what is written. The 2 is
// the width of the code there: a value of 8 bits gives 10.
unsigned long long cFunctionValue::getCompressedSize() const {
    const cDomainSingle* pDomain = getValueDomain();
    if (pDomain != nullptr) return 2 + pDomain->getCompressedSizeForValue();
    const std::unique_ptr<cDomainSingle> pStandard(getStandardDomain());
    return 2 + (pStandard != nullptr ? pStandard->getCompressedSizeForValue() : 0);
}

bool cFunctionValue::store(std::ostream& stream, char& cRestBits,
                           unsigned char& uiRestBitPosition) const {
    // Declared outside the if so that a standard domain, which is owned here, lives until
    // storeValue has used it.
    std::unique_ptr<cDomainSingle> pStandard;
    const cDomainSingle* pDomain = getValueDomain();
    if (pDomain == nullptr) {
        pStandard.reset(getStandardDomain());
        pDomain = pStandard.get();
    }
    const unsigned int uiCode = 0;
    // Without a domain the chain ends before the code is written, so a false for that reason
    // leaves the stream as it was.
    return pDomain != nullptr &&
           nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, 2) &&
           pDomain->storeValue(dValue, stream, cRestBits, uiRestBitPosition);
}

bool cFunctionValue::storeXml(std::ostream& ostream) const {
    ostream << "<value>" << doubleToXmlText(dValue) << "</value>\n";
    return !ostream.fail();
}

unsigned int cFunctionValue::getType() const {
    return 0;
}

std::string cFunctionValue::getUnderFunctionName() const {
    return "value";
}

cFunctionValue* cFunctionValue::clone(cUnderFunction* pSuperiorUnderFunction,
                                      cQelElement* pDefiningElement) const {
    return new cFunctionValue(*this, pSuperiorUnderFunction, pDefiningElement);
}

bool cFunctionValue::equalInternal(const cUnderFunction& underFunction, tMapRoots&, tMapElements&,
                                   bool) const {
    const auto* pOther = dynamic_cast<const cFunctionValue*>(&underFunction);
    if (pOther == nullptr || pOther->getType() != getType()) return false;
    // The comparison is exact, with no tolerance, and 0.0 equals -0.0.
    const double dOther = pOther->dValue;
    // A copy of a not-a-number constant is equal to it.
    return dOther == dValue || (std::isnan(dOther) && std::isnan(dValue));
}

}  // namespace qel
