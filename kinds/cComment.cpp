/*
 * Implements a limb that forwards evaluation to its one subobject and carries two texts and a
 * number beside it. The XML writer and reader work with the texts, while the bit writer and reader
 * work with the number, which cRoot sets as a friend. That number therefore has to be assigned
 * before storeBit, or 0 is written. Size, bit writing and bit reading look up the domain of the
 * number through the same helper, so they agree on its width. The reading constructors report
 * through outStatus and may leave an object without subobject.
 */
#include "kinds/cComment.h"

#include <tinyxml.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "values/cDomainIntegerBasis.h"
#include "values/cDomains.h"
#include "values/cReadBits.h"
#include "values/cTypeComments.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// The code and its width are written by storeBit alone; the bit reader here starts behind them. A
// changed width also changes getCompressedSize.
constexpr unsigned int uiCodeComment = 7;
constexpr unsigned char uiCodeBits = 4;
// Shorter values without a line break go into the "value" attribute.
constexpr std::size_t uiMaxAttributeValueLength = 19;

// The domain of comment numbers valid in the list, else the standard one
// (kept in pOwned); null when it is not an integer domain.
const cDomainIntegerBasis* findCommentsDomain(const cDomains& domains,
                                              std::unique_ptr<cDomain>& pOwned) {
    // pOwned has to outlive the returned pointer, because the standard domain lives in it. A
    // domain from the list stays with the list and leaves pOwned empty.
    const cTypeComments typeComments;
    cDomain* pDomain = domains.getDomainForElement(typeComments);
    if (pDomain == nullptr) {
        pOwned.reset(typeComments.getStandardDomain());
        pDomain = pOwned.get();
    }
    return dynamic_cast<const cDomainIntegerBasis*>(pDomain);
}

// The text of the "value" element: the XML library condenses white space in
// element text, so blanks at the ends and in runs are written as references.
std::string escapeValueText(const std::string& szText) {
    // A blank stays plain only between two characters when the one before it is not a blank. For
    // "a  b " the blank at index 1 stays, while those at 2 (after a blank) and 4 (at the end)
    // become references.
    std::string szEscaped;
    for (std::size_t uiAt = 0; uiAt < szText.size(); ++uiAt) {
        const bool bKeptBlank = szText[uiAt] == ' ' && uiAt != 0 && uiAt + 1 != szText.size() &&
                                szText[uiAt - 1] != ' ';
        if (szText[uiAt] == ' ' && !bKeptBlank) {
            szEscaped += "&#x20;";
        } else {
            szEscaped += escapeXmlText(std::string(1, szText[uiAt]));
        }
    }
    return szEscaped;
}

}  // namespace

cComment::cComment(const std::string& szInKey, const std::string& szInValue,
                   cQelElement* pInUnderObject, cQelElement* pInSuperiorElement)
    : cQelLimb(pInUnderObject, pInSuperiorElement),
      szKey(szInKey),
      szValue(szInValue),
      ulCommentNumber(0) {
    enterIntoSuperior(pInSuperiorElement);
    if (pInSuperiorElement == nullptr) updateAllValues();
}

// The number starts again at 0 instead of being copied, so a copy needs its own number before it
// is stored as bits.
cComment::cComment(const cComment& comment)
    : cQelLimb(comment), szKey(comment.szKey), szValue(comment.szValue), ulCommentNumber(0) {}

// The base is built empty and the parts are filled in afterwards. The object exists even after a
// failed read, so the caller has to look at outStatus.
cComment::cComment(const TiXmlElement* pXmlElement, int& outStatus,
                   std::list<cQelVariable*>& liDefinedVariables)
    : cQelLimb(nullptr, nullptr), ulCommentNumber(0) {
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
}

cComment::cComment(cReadBits& iBitStream, int& outStatus,
                   std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                   cRoot* pNextRoot)
    : cQelLimb(nullptr, nullptr), ulCommentNumber(0) {
    restoreBitParts(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cComment::~cComment() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
}

char cComment::getType() const {
    return 'c';
}

// Evaluation

bool cComment::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                            std::list<cVectorProperty>& liVecProperties) const {
    if (pUnderObject == nullptr) return false;
    return pUnderObject->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
}

// When the comment hands itself over, the walk ends here and the subobject is not visited by this
// method. Otherwise the object point and the list of types go down unchanged.
bool cComment::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                            std::list<cVectorProperty>& liVecProperties,
                            const std::list<char>& liCType) {
    if (std::find(liCType.begin(), liCType.end(), getType()) != liCType.end()) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (pUnderObject == nullptr) return false;
    return pUnderObject->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
}

// A maximum of 1 has to be answered before the subtraction, since passing 0 down would mean no
// maximum. With a maximum of 5 the subobject is asked with 4, and its answer 4 becomes 5.
unsigned long long cComment::getTimeNeed(unsigned long long ulMaxTime) const {
    if (ulMaxTime == 1 || pUnderObject == nullptr) return 1;
    // Without a maximum the subobject is asked with the largest one.
    const unsigned long long ulBelow = pUnderObject->getTimeNeed(ulMaxTime - 1);
    // The largest value is handed on as it is, because adding 1 would wrap it to 0.
    return (ulBelow == std::numeric_limits<unsigned long long>::max()) ? ulBelow : ulBelow + 1;
}

// Copying and comparison

cQelElement* cComment::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    // Point 0 means this element alone, so the copy comes without subobject; other points are
    // looked up by the limb.
    if (uiElementPoint == 0) return new cComment(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

cQelElement* cComment::copyInternal(unsigned int uiObjectPoint) const {
    return copyWithSubobject(new cComment(*this), uiObjectPoint);
}

bool cComment::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                             tMapElements& mapEqualDefinedVariables,
                             bool bCheckExternalObjects) const {
    // The texts are compared first, so that differing comments are told apart without the
    // comparison of the base.
    return equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                bCheckExternalObjects) &&
           cQelLimb::equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
}

bool cComment::equalElementInternal(const cQelElement& ofQelElement, tMapRoots&, tMapElements&,
                                    bool) const {
    if (ofQelElement.getType() != getType()) return false;
    const cComment* pOther = dynamic_cast<const cComment*>(&ofQelElement);
    return pOther != nullptr && pOther->szKey == szKey && pOther->szValue == szValue;
}

// Texts

std::string cComment::getKey() const {
    return szKey;
}

std::string cComment::getValue() const {
    return szValue;
}

void cComment::setKey(const std::string& szInKey) {
    szKey = szInKey;
}

void cComment::setValue(const std::string& szInValue) {
    szValue = szInValue;
}

unsigned long long cComment::getCommentNumber() const {
    return ulCommentNumber;
}

// Storing

unsigned long long cComment::getCompressedSize() const {
    // Adds up the same three parts that storeBit writes: code, number, subobject. A number domain
    // of 16 bits over a subobject of 20 bits gives 4 + 16 + 20 = 40.
    std::unique_ptr<cDomain> pOwned;
    const cDomainIntegerBasis* pDomain = findCommentsDomain(getValidValueDomains(), pOwned);
    unsigned long long ulBits = uiCodeBits;
    if (pDomain != nullptr) ulBits += pDomain->getCompressedSizeForValue();
    if (pUnderObject != nullptr) ulBits += pUnderObject->getCompressedSize();
    return ulBits;
}

// The refusals come before the first write, so they leave the stream as it was. The number is
// tested against the largest signed value before it is cast, since a larger one would not survive
// the cast.
bool cComment::storeBit(std::ostream& stream, char& cRestBits,
                        unsigned char& uiRestBitPosition) const {
    if (pUnderObject == nullptr) return false;
    std::unique_ptr<cDomain> pOwned;
    const cDomainIntegerBasis* pDomain = findCommentsDomain(getValidValueDomains(), pOwned);
    // A number the domain cannot hold would be clamped and give the texts
    // of another comment back.
    if (pDomain == nullptr ||
        ulCommentNumber > static_cast<unsigned long long>(std::numeric_limits<long long>::max()) ||
        !pDomain->isUnscaledElement(static_cast<long long>(ulCommentNumber))) {
        return false;
    }
    // The order is fixed by the format: restoreBitParts reads the number and then the subobject. A
    // failing part stops the ones after it, but bits already written stay in the stream.
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeComment, uiCodeBits) &&
           pDomain->storeUnscaledValue(static_cast<long long>(ulCommentNumber), stream, cRestBits,
                                       uiRestBitPosition) &&
           pUnderObject->storeBit(stream, cRestBits, uiRestBitPosition);
}

bool cComment::storeXml(std::ostream& ostream) const {
    // Texts that XML cannot hold would make the whole document unreadable.
    if (!isXmlText(szKey) || !isXmlText(szValue)) return false;
    ostream << "<comment key=\"" << escapeXmlText(szKey) << "\"";
    // The length counts bytes: 19 still fit the attribute, 20 go into the element, and so does a
    // short value with a line break. The reader takes both forms.
    if (szValue.size() <= uiMaxAttributeValueLength && szValue.find('\n') == std::string::npos) {
        ostream << " value=\"" << escapeXmlText(szValue) << "\">" << std::endl;
    } else {
        ostream << ">" << std::endl;
        ostream << "<value>" << escapeValueText(szValue) << "</value>" << std::endl;
    }
    // The end tag is written even when the subobject fails, and the failure is reported by the
    // result. A missing subobject does not count as a failure here, unlike in storeBit.
    const bool bStored = (pUnderObject == nullptr) || pUnderObject->storeXml(ostream);
    ostream << "</comment>" << std::endl;
    return bStored && ostream.good();
}

// Readers

void cComment::restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "comment") {
        mergeStatus(outStatus, -2);
        return;
    }
    // A missing key or value merges 2 and reading goes on, with the text left empty.
    const char* szKeyRead = pXmlElement->Attribute("key");
    if (szKeyRead != nullptr) {
        szKey = szKeyRead;
    } else {
        mergeStatus(outStatus, 2);
    }
    const char* szValueRead = pXmlElement->Attribute("value");
    bool bValueGiven = szValueRead != nullptr;
    if (bValueGiven) szValue = szValueRead;
    // Comments, declarations and text are passed over.
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        // The first "value" element is taken as the text only while no value is known. With the
        // attribute present, or for a second such element, the child is handed to the subobject
        // reader.
        if (!bValueGiven && pChild->ValueStr() == "value") {
            const char* szText = pChild->GetText();
            // GetText gives null for an element without text, which must not reach the string
            // assignment.
            szValue = (szText != nullptr) ? szText : "";
            bValueGiven = true;
            continue;
        }
        // A refused child ends the reading at once, and the two checks below are skipped.
        if (!restoreXmlSubobject(pChild, outStatus, liDefinedVariables)) return;
    }
    if (!bValueGiven) mergeStatus(outStatus, 2);
    if (pUnderObject == nullptr) mergeStatus(outStatus, -2);
}

void cComment::restoreBitParts(cReadBits& iBitStream, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables,
                               const cDomains& validDomains, cRoot* pNextRoot) {
    // Leaves both texts empty, as the bit form holds just the number.
    if (!iBitStream.getStream().good() || pNextRoot == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    std::unique_ptr<cDomain> pOwned;
    const cDomainIntegerBasis* pDomain = findCommentsDomain(validDomains, pOwned);
    if (pDomain == nullptr) {
        mergeStatus(outStatus, -2);
        return;
    }
    // The status is shared with the earlier readers, so a negative one ends the reading here,
    // whoever set it.
    const long long lNumber = pDomain->restoreIntegerValue(iBitStream, outStatus);
    if (outStatus < 0) return;
    // A domain may contain negative values. The cast below would turn -1 into the largest unsigned
    // number, so they are refused first.
    if (lNumber < 0) {
        mergeStatus(outStatus, -2);
        return;
    }
    ulCommentNumber = static_cast<unsigned long long>(lNumber);
    restoreBitSubobject(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

}  // namespace qel
