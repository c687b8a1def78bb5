/*
 * Makes, numbers, reads, writes, looks up and deletes the variables an element defines for itself.
 * The functions keep no state of their own: they work on the caller's vector, whose order gives a
 * variable its 1-based position, and on the list the readers share. The size of that list on entry
 * is the number of variables already defined above, so new numbers start one past it. Reading from
 * XML or from the compressed form enters a new variable in both containers, while variables made
 * up afterwards go into the vector only. Comparison and replacement pair two vectors index by
 * index.
 */
#include "kinds/nVariableDefiners.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "values/cQelVariable.h"
#include "values/cQelVector.h"
#include "values/cReadBudget.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"

namespace qel {
namespace nVariableDefiners {

namespace {

// An unsigned decimal number in the range of the variables' integers,
// white space around it allowed.
bool readVariableNumber(const char* szText, unsigned long long& ulNumber) {
    unsigned long long ulRead = 0;
    // The LLONG_MAX bound lets restoreXml cast the number to long long without changing it; on
    // failure ulNumber keeps the caller's value.
    if (!readUnsignedDecimalText(szText, ulRead) ||
        ulRead > static_cast<unsigned long long>(LLONG_MAX)) {
        return false;
    }
    ulNumber = ulRead;
    return true;
}

}  // namespace

void appendNew(tVariables& vecOwn, unsigned long long ulCount, cQelElement* pDefiningElement) {
    for (unsigned long long ulMade = 0; ulMade < ulCount; ++ulMade) {
        vecOwn.push_back(new cQelVariable(pDefiningElement));
    }
}

void deleteAll(tVariables& vecOwn) {
    for (cQelVariable* pVariable : vecOwn) delete pVariable;
    // Clearing leaves no dangling pointers here, so a second call does nothing. A readers' list
    // that still holds these variables is not touched.
    vecOwn.clear();
}

bool contains(const tVariables& vecOwn, const cQelVariable* pVariable) {
    if (pVariable == nullptr) return false;
    for (const cQelVariable* pOwn : vecOwn) {
        if (pOwn == pVariable) return true;
    }
    return false;
}

cQelVariable* get(const tVariables& vecOwn, unsigned long long ulPosition) {
    if (ulPosition == 0 || ulPosition > vecOwn.size()) return nullptr;
    return vecOwn[ulPosition - 1];
}

unsigned int enumerate(const tVariables& vecOwn, unsigned int uiLastVariableNumber) {
    // Counting up comes before setting: after 4, three variables get 5, 6 and 7, and 7 is
    // returned. Without variables the given number comes back unchanged.
    for (cQelVariable* pVariable : vecOwn) pVariable->setIntegerValue(++uiLastVariableNumber);
    return uiLastVariableNumber;
}

void restoreXml(const TiXmlElement* pXmlElement, int& outStatus,
                std::list<cQelVariable*>& liDefinedVariables, cQelElement* pDefiningElement,
                tVariables& vecOwn) {
    // Taken before the loop, because each push_front below makes the list longer.
    const unsigned long long ulAbove = liDefinedVariables.size();
    unsigned long long ulEntry = 0;
    for (const TiXmlElement* pEntry = pXmlElement->FirstChildElement("variable"); pEntry != nullptr;
         pEntry = pEntry->NextSiblingElement("variable")) {
        ++ulEntry;
        const unsigned long long ulExpected = ulAbove + ulEntry;
        long long lGivenEntry = 0;
        // A missing or unreadable "number" attribute passes without a status. The sign is tested
        // first, since a negative value would turn into a huge one in the cast.
        if (readXmlDecimal(pEntry, "number", lGivenEntry) &&
            (lGivenEntry < 0 || static_cast<unsigned long long>(lGivenEntry) != ulEntry)) {
            mergeStatus(outStatus, 2);
        }
        unsigned long long ulNumber = ulExpected;
        const char* szText = pEntry->GetText();
        if (szText == nullptr) {
            mergeStatus(outStatus, 2);
        } else if (!readVariableNumber(szText, ulNumber)) {
            mergeStatus(outStatus, 2);
            // An unreadable entry makes no variable but has been counted. With 2 variables above,
            // the texts 3, x, 4 give the numbers 3 and 5, as the third entry expects at least 5.
            continue;
        } else if (ulNumber < ulExpected) {
            // Numbers may leave gaps upwards but may not fall below the expected one, which could
            // belong to a variable above.
            mergeStatus(outStatus, 2);
            ulNumber = ulExpected;
        }
        cQelVariable* pVariable = new cQelVariable(pDefiningElement);
        pVariable->setIntegerValue(static_cast<long long>(ulNumber));
        vecOwn.push_back(pVariable);
        liDefinedVariables.push_front(pVariable);
    }
}

void storeXml(std::ostream& ostream, const tVariables& vecOwn) {
    ostream << "<defined_variables>" << std::endl;
    for (const cQelVariable* pVariable : vecOwn) {
        ostream << "<variable>" << pVariable->getIntegerValue() << "</variable>" << std::endl;
    }
    ostream << "</defined_variables>" << std::endl;
}

void appendUnlisted(tVariables& vecOwn, unsigned long long ulCount, cQelElement* pDefiningElement,
                    unsigned long long ulAbove) {
    // With 2 above and own numbers 3 and 9, this starts at 4, the loop raises it to 9, and the new
    // variables get 10, 11 and so on.
    long long lLast = static_cast<long long>(ulAbove + vecOwn.size());
    for (const cQelVariable* pVariable : vecOwn) {
        lLast = std::max(lLast, pVariable->getIntegerValue());
    }
    for (unsigned long long ulMade = 0; ulMade < ulCount; ++ulMade) {
        cQelVariable* pVariable = new cQelVariable(pDefiningElement);
        // At LLONG_MAX the number is repeated, because counting on would be signed overflow.
        if (lLast < LLONG_MAX) ++lLast;
        pVariable->setIntegerValue(lLast);
        vecOwn.push_back(pVariable);
    }
}

void appendNumbered(tVariables& vecOwn, unsigned long long ulCount, cQelElement* pDefiningElement,
                    std::list<cQelVariable*>& liDefinedVariables) {
    // Read once, since the list grows in the loop. With 2 listed and a count of 3, the numbers are
    // 3, 4 and 5, and 5 ends up at the front.
    const long long lAbove = static_cast<long long>(liDefinedVariables.size());
    for (unsigned long long ulMade = 1; ulMade <= ulCount; ++ulMade) {
        cQelVariable* pVariable = new cQelVariable(pDefiningElement);
        pVariable->setIntegerValue(lAbove + static_cast<long long>(ulMade));
        vecOwn.push_back(pVariable);
        liDefinedVariables.push_front(pVariable);
    }
}

bool spendForVariables(unsigned long long ulCount) {
    // The variable, its place among the own ones and in the readers' list.
    constexpr unsigned long long ulVariableBytes =
        sizeof(cQelVariable) + sizeof(cQelVariable*) + 3 * sizeof(void*);
    return cReadBudget::spend(ulCount, ulVariableBytes);
}

bool atSamePosition(const tVariables& vecOwn, const cQelVariable* pVariableOwn,
                    const tVariables& vecOther, const cQelVariable* pVariableOther) {
    for (size_t uiIndex = 0; uiIndex < vecOwn.size(); ++uiIndex) {
        if (uiIndex >= vecOther.size()) return false;
        if (vecOwn[uiIndex] == pVariableOwn) return vecOther[uiIndex] == pVariableOther;
        // The other variable turned up before the own one, so the positions differ. For own a, b
        // and other c, d, the pair b, c ends here at index 0.
        if (vecOther[uiIndex] == pVariableOther) return false;
    }
    return false;
}

bool replaceAll(const tVariables& vecOld, const tVariables& vecNew, cQelElement* pElement) {
    bool bReplaced = true;
    for (size_t uiIndex = 0; uiIndex < vecOld.size() && uiIndex < vecNew.size(); ++uiIndex) {
        // The call stands before && so that a failed replacement does not keep the later ones from
        // being made. The pairs are applied in turn, so a new variable that is also a later old
        // one would be replaced again; surplus variables of the longer vector are left out.
        bReplaced = pElement->replaceVariable(vecOld[uiIndex], vecNew[uiIndex]) && bReplaced;
    }
    return bReplaced;
}

bool replaceAll(const tVariables& vecOld, const tVariables& vecNew, cQelVector& vector) {
    bool bReplaced = true;
    for (size_t uiIndex = 0; uiIndex < vecOld.size() && uiIndex < vecNew.size(); ++uiIndex) {
        bReplaced = vector.replaceVariable(vecOld[uiIndex], vecNew[uiIndex]) && bReplaced;
    }
    return bReplaced;
}

std::unordered_set<const cQelVariable*> asSet(const tVariables& vecOwn) {
    return std::unordered_set<const cQelVariable*>(vecOwn.begin(), vecOwn.end());
}

bool refersTo(const cQelVector& vector, const std::unordered_set<const cQelVariable*>& setOwn) {
    for (const cQelVariable* pUsed : const_cast<cQelVector&>(vector).getUsedVariables()) {
        if (setOwn.count(pUsed) != 0) return true;
    }
    return false;
}

std::list<cQelVariable*> collect(edDirection direction, cQelLimb& limb,
                                 const cQelElement* pCallingElement, const tVariables& vecOwn) {
    std::list<cQelVariable*> liDefined;
    if (coversAbove(direction)) {
        // The qualified call runs the base's version without virtual dispatch, so an override that
        // answers through this function is not entered again.
        liDefined = limb.cQelLimb::getDefinedVariablesInternal(ED_ABOVE, pCallingElement);
    }
    if (coversThis(direction)) liDefined.insert(liDefined.end(), vecOwn.begin(), vecOwn.end());
    if (coversBelow(direction)) {
        liDefined.splice(liDefined.end(),
                         limb.cQelLimb::getDefinedVariablesInternal(ED_BELOW, pCallingElement));
    }
    return liDefined;
}

bool readXmlDecimal(const TiXmlElement* pXmlElement, const char* szName, long long& lValue) {
    return readDecimalText(pXmlElement->Attribute(szName), LLONG_MIN, LLONG_MAX, lValue);
}

bool readXmlLeadingNumber(const TiXmlElement* pXmlElement, const char* szName,
                          unsigned long long& ulValue) {
    const char* szText = pXmlElement->Attribute(szName);
    if (szText == nullptr) return false;
    long long lRead = 0;
    bool bInRange = false;
    scanDecimalInteger(szText, LLONG_MIN, LLONG_MAX, lRead, bInRange);
    // A negative number wraps, -1 becoming 2^64 - 1. The range flag is not consulted, so only a
    // missing attribute gives false.
    ulValue = static_cast<unsigned long long>(lRead);
    return true;
}

}  // namespace nVariableDefiners
}  // namespace qel
