// The texts of comment elements in the compressed form: they travel as
// entries "@number@key" of the root's optional part.
#include <cctype>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "elements/cRoot.h"
#include "kinds/cComment.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cTypeComments.h"
#include "values/qelNumberText.h"

namespace qel {

namespace {

// The keys of exported comments begin with this text.
const char* const szCommentPrefix = "@";

struct tCommentEntry {
    bool bValid = false;
    unsigned long long ulNumber = 0;
    std::string szKey;
    std::string szValue;
};

// The number after the first "@": blanks before it skipped, a sign
// allowed, no digits counting as 0. Negative and overflowing numbers name no
// comment.
bool readCommentNumber(const std::string& szEntryKey, unsigned long long& ulNumber) {
    ulNumber = 0;
    long long lNumber = 0;
    bool bInRange = true;
    if (scanDecimalInteger(szEntryKey.c_str() + 1, 0, std::numeric_limits<long long>::max(),
                           lNumber, bInRange) == nullptr) {
        return true;
    }
    ulNumber = static_cast<unsigned long long>(lNumber);
    return bInRange;
}

tCommentEntry parseCommentEntry(const std::pair<std::string, std::string>& entry) {
    tCommentEntry parsed;
    parsed.bValid = readCommentNumber(entry.first, parsed.ulNumber);
    // The key follows the next "@" from the third character on.
    const std::size_t uiSeparator = entry.first.find('@', 2);
    parsed.szKey =
        (uiSeparator == std::string::npos) ? entry.first : entry.first.substr(uiSeparator + 1);
    parsed.szValue = entry.second;
    return parsed;
}

}  // namespace

cOptionalPart* cRoot::exportCommentsIntoOptionalPart() {
    cOptionalPart* pExported = optionalPart.clone();
    if (pMainQelObject == nullptr) return pExported;
    const unsigned int uiComments = pMainQelObject->getNumberOfElements('c');
    if (uiComments == 0) return pExported;
    cQelElement* pElement = getNextQelElement('c');
    for (unsigned int uiNumber = 0; uiNumber < uiComments && pElement != nullptr; ++uiNumber) {
        cComment* pComment = static_cast<cComment*>(pElement);
        pComment->ulCommentNumber = uiNumber;
        pExported->addEntry(szCommentPrefix + std::to_string(uiNumber) + "@" + pComment->getKey(),
                            pComment->getValue(), 0);
        pElement = pElement->getNextQelElement('c');
    }
    domains.addDomain(cTypeComments(), cDomainNaturalNumber(uiComments - 1));
    return pExported;
}

void cRoot::extractCommentsFromOptionalPart() {
    if (pMainQelObject == nullptr) return;
    const unsigned int uiComments = pMainQelObject->getNumberOfElements('c');
    if (uiComments == 0) return;
    // The comments by number; of several entries with one number the last counts.
    std::map<unsigned long long, tCommentEntry> mapEntries;
    unsigned long long ulEntries = 0;
    for (const auto& entry : optionalPart.getEntries(szCommentPrefix, false)) {
        tCommentEntry parsed = parseCommentEntry(entry);
        if (!parsed.bValid) continue;
        ++ulEntries;
        mapEntries[parsed.ulNumber] = std::move(parsed);
    }
    optionalPart.deleteEntries(szCommentPrefix, false);
    // Comments numbered below the count of entries or up to the largest
    // number take the texts of their entry, empty texts without one; entries
    // passed over count for neither.
    const auto isCovered = [&](unsigned long long ulNumber) {
        return ulNumber < ulEntries ||
               (!mapEntries.empty() && ulNumber <= mapEntries.rbegin()->first);
    };
    cQelElement* pElement = getNextQelElement('c');
    for (unsigned int uiVisited = 0; uiVisited < uiComments && pElement != nullptr; ++uiVisited) {
        cComment* pComment = static_cast<cComment*>(pElement);
        if (isCovered(pComment->ulCommentNumber)) {
            const auto itEntry = mapEntries.find(pComment->ulCommentNumber);
            const bool bFound = itEntry != mapEntries.end();
            pComment->setKey(bFound ? itEntry->second.szKey : std::string());
            pComment->setValue(bFound ? itEntry->second.szValue : std::string());
        }
        pElement = pElement->getNextQelElement('c');
    }
}

}  // namespace qel
