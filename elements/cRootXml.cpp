// The root element's XML form: writing the document and reading it back.
#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "elements/cList.h"
#include "elements/cQelDatabase.h"
#include "elements/cRoot.h"
#include "elements/iEvalueQelElement.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cTypeDimension.h"
#include "values/cTypeInVar.h"
#include "values/cTypeVariable.h"
#include "values/cVariableNumberIndex.h"
#include "values/cVectorChecksum.h"
#include "values/nBitStream.h"
#include "values/qelDatatyps.h"
#include "values/qelLimits.h"
#include "values/qelNumberText.h"
#include "values/qelStatus.h"

namespace qel {

// XML form

bool cRoot::storeXml(std::ostream& ostream) const {
    if (pMainQelObject == nullptr) return false;
    // Only a root without a superior element writes the declaration and the qel_object wrapper. A
    // root nested in another adds just its root element, so the whole output stays one document.
    const bool bTopmost = pSuperiorElement == nullptr;
    if (bTopmost && !hasUnderAllObjects()) return false;
    backupVariablesValues(true);
    enumerateForStoring();
    if (bTopmost) {
        ostream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << std::endl
                << "<qel_object" << std::endl
                << " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema-instance\"" << std::endl
                << " xmlns=\"urn:qel:object\"" << std::endl
                << " xsd:schemaLocation=\"urn:qel:object qel.xsd\">" << std::endl;
    }
    // A failure is carried in bStored instead of being returned at once, because the backup call
    // with true made above needs its counterpart with false on either outcome.
    bool bStored = storeXmlBody(ostream);
    // After a failed body the closing tag is left out, and what was already written stays in the
    // stream. The caller has to discard the output when the answer is false.
    if (bTopmost && bStored) ostream << "</qel_object>" << std::endl;
    backupVariablesValues(false);
    return bStored && ostream.good();
}

// Writes the parts in a fixed order and leaves out those that are empty. It relies on storeXml()
// having checked that there is a main object, since it uses the pointer untested. A part that
// fails ends the writing at once, with the tags opened so far left open.
bool cRoot::storeXmlBody(std::ostream& ostream) const {
    ostream << "<root>" << std::endl;
    if (storesMultimediaInfo() && !multimediaInfo.storeXml(ostream)) return false;
    if (optionalPart.getNumberOfEntries() != 0 && !optionalPart.storeXml(ostream)) return false;
    if (domains.getNumberOfDomains() != 0 && !domains.storeXml(ostream, "domains")) return false;
    if (valueDomains.getNumberOfDomains() != 0 && !valueDomains.storeXml(ostream, "valueDomains")) {
        return false;
    }
    if (!liInputVariables.empty()) {
        ostream << "<input_variables>" << std::endl;
        // The numbers come from the position in the list and start at 1, so two inputs are written
        // as number 1 and number 2. The reader gives each variable the number found here.
        unsigned int uiNumber = 0;
        for (const tInputVariable& input : liInputVariables) {
            ostream << "<variable number=\"" << ++uiNumber << "\" default=\""
                    << doubleToShortestText(input.second) << "\"/>" << std::endl;
        }
        ostream << "</input_variables>" << std::endl;
    }
    ostream << "<main_qel_object>" << std::endl;
    if (!pMainQelObject->storeXml(ostream)) return false;
    ostream << "</main_qel_object>" << std::endl;
    if (!liSubRootObjects.empty()) {
        ostream << "<sub_roots>" << std::endl;
        for (const tSubRoot& subRoot : liSubRootObjects) {
            // An entry without a root makes the whole storing fail, even though the entries before
            // it are already in the stream.
            if (subRoot.second == nullptr) return false;
            ostream << "<sub_root identifier=\"" << subRoot.first << "\">" << std::endl;
            // This goes through storeXml() and not storeXmlBody(), so the sub root makes its own
            // backup and enumeration around its body.
            if (!subRoot.second->storeXml(ostream)) return false;
            ostream << "</sub_root>" << std::endl;
        }
        ostream << "</sub_roots>" << std::endl;
    }
    if (!setDatabaseIdentifiers.empty()) {
        ostream << "<database_identifiers>" << std::endl;
        for (long long lIdentifier : setDatabaseIdentifiers) {
            ostream << "<identifier>" << lIdentifier << "</identifier>" << std::endl;
        }
        ostream << "</database_identifiers>" << std::endl;
    }
    if (pChecksum != nullptr && !pChecksum->storeXml(ostream)) return false;
    ostream << "</root>" << std::endl;
    return ostream.good();
}

namespace {

// A whole signed 64-bit decimal; false for anything else.
bool readLongLong(const char* szText, long long& lValue) {
    return readDecimalText(szText, std::numeric_limits<long long>::min(),
                           std::numeric_limits<long long>::max(), lValue);
}

// Reads one part with its own reader: a second part of the name, or one
// whose reader does not answer 0, is a warning.
template <typename tRead>
void restoreXmlPart(bool& bRead, int& outStatus, tRead read) {
    // The flag is set only by a reader that answered 0. A second element is therefore refused
    // after a success, but gets its own try after a failure. The reader's own number is not passed
    // on: an answer of -3 reaches outStatus as 2 and does not stop the root from being read.
    if (bRead) {
        mergeStatus(outStatus, 2);
        return;
    }
    const int iStatus = read();
    if (iStatus == 0) {
        bRead = true;
    } else {
        mergeStatus(outStatus, 2);
    }
}

}  // namespace

// The object is first set up as an empty root, so each early return still leaves one behind, and
// the caller has to look at outStatus. It gets -1 for a missing element and -2 for an element not
// called root.
cRoot::cRoot(const TiXmlElement* pXmlElement, int& outStatus,
             std::list<cQelVariable*>& liDefinedVariables)
    : cRoot(nullptr, nullptr) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (std::strcmp(pXmlElement->Value(), "root") != 0) {
        mergeStatus(outStatus, -2);
        return;
    }
    const cVariableNumberIndex index;
    long long lNumber = 0;
    // Numbers the variables handed in by their place in the list, so three of them get 1, 2 and 3.
    // Integer values they had before are overwritten.
    for (cQelVariable* pVariable : liDefinedVariables) pVariable->setIntegerValue(++lNumber);
    cVariableNumberIndex::numbersChanged();
    tXmlParts parts;
    // The children are read in document order, which matters for the variables: input_variables
    // appends to liDefinedVariables, and the main object is read with that list. The writer puts
    // the inputs first for this to work.
    for (const TiXmlNode* pChild = pXmlElement->FirstChild(); pChild != nullptr;
         pChild = pChild->NextSibling()) {
        const int iType = pChild->Type();
        if (iType == TiXmlNode::TINYXML_COMMENT || iType == TiXmlNode::TINYXML_DECLARATION) {
            continue;
        }
        // Text and other kinds of nodes directly under the root are passed over with a warning,
        // whereas comments and declarations are skipped silently.
        if (iType != TiXmlNode::TINYXML_ELEMENT) {
            mergeStatus(outStatus, 2);
            continue;
        }
        restoreXmlChild(pChild->ToElement(), outStatus, liDefinedVariables, parts);
        // A negative status ends the reading here, so neither the default values are set nor the
        // counters updated. Warnings let the loop go on.
        if (outStatus < 0) return;
    }
    // Until now each input variable has carried its number from the document. An input with number
    // 2 and default 0.5 is given 0.5 only here, once no child is left to be read.
    for (tInputVariable& input : liInputVariables) input.first->setValue(input.second);
    cVariableNumberIndex::numbersChanged();
    // A missing main object is only a warning, but storeXml() refuses such a root.
    if (pMainQelObject == nullptr) mergeStatus(outStatus, 2);
    updateAllCounters();
}

// Picks the reader by element name. How repeats are treated differs: most parts have a flag in
// parts, the main object and the checksum are guarded by their own pointers, and several
// database_identifiers elements simply add to the same set.
void cRoot::restoreXmlChild(const TiXmlElement* pChild, int& outStatus,
                            std::list<cQelVariable*>& liDefinedVariables, tXmlParts& parts) {
    const std::string szName = pChild->Value();
    if (szName == "multimedia_info") {
        restoreXmlPart(parts.bMultimediaInfo, outStatus,
                       [&] { return multimediaInfo.restoreXml(pChild); });
    } else if (szName == "optionalpart") {
        restoreXmlPart(parts.bOptionalPart, outStatus,
                       [&] { return optionalPart.restoreXml(pChild); });
    } else if (szName == "domains") {
        restoreXmlPart(parts.bDomains, outStatus, [&] { return domains.restoreXml(pChild); });
    } else if (szName == "valueDomains" || szName == "valuedomains") {
        // Both spellings share one flag, so a document holding both has only the first successful
        // one read. The writer uses valueDomains.
        restoreXmlPart(parts.bValueDomains, outStatus,
                       [&] { return valueDomains.restoreXml(pChild); });
    } else if (szName == "input_variables") {
        if (parts.bInputVariables) {
            mergeStatus(outStatus, 2);
        } else {
            // The flag is set before the reading, so a second element is refused even when the
            // first one gave warnings. A repeat would otherwise append further variables to the
            // same list.
            parts.bInputVariables = true;
            restoreXmlInputVariables(pChild, outStatus, liDefinedVariables);
        }
    } else if (szName == "database_identifiers") {
        restoreXmlDatabaseIdentifiers(pChild, outStatus);
    } else if (szName == "main_qel_object") {
        restoreXmlMainObject(pChild, outStatus, liDefinedVariables);
    } else if (szName == "sub_roots") {
        if (parts.bSubRoots) {
            mergeStatus(outStatus, 2);
        } else {
            parts.bSubRoots = true;
            restoreXmlSubRoots(pChild, outStatus);
        }
    } else if (szName == "vector") {
        const char* szType = pChild->Attribute("type");
        // The 17 characters compared are the length of the text, which makes this a prefix test: a
        // type that continues after property.checksum is accepted too.
        if (szType == nullptr || std::strncmp(szType, "property.checksum", 17) != 0 ||
            pChecksum != nullptr) {
            mergeStatus(outStatus, 2);
        } else {
            restoreXmlChecksum(pChild, outStatus, liDefinedVariables);
        }
    } else {
        mergeStatus(outStatus, 2);
    }
}

void cRoot::restoreXmlInputVariables(const TiXmlElement* pXmlElement, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables) {
    for (const TiXmlElement* pVariableElement = pXmlElement->FirstChildElement("variable");
         pVariableElement != nullptr;
         pVariableElement = pVariableElement->NextSiblingElement("variable")) {
        long long lNumber = 0;
        double dStandard = 0.0;
        // The number must fit an int although it is kept in a long long. With a 32-bit int,
        // 3000000000 gives a warning and becomes 0.
        if (!readDecimalText(pVariableElement->Attribute("number"), std::numeric_limits<int>::min(),
                             std::numeric_limits<int>::max(), lNumber)) {
            lNumber = 0;
            mergeStatus(outStatus, 2);
        }
        // An unreadable attribute does not drop the variable. It is kept with 0, so the inputs
        // after it keep their places in the list.
        if (!readDoubleText(pVariableElement->Attribute("default"), dStandard)) {
            dStandard = 0.0;
            mergeStatus(outStatus, 2);
        }
        cQelVariable* pVariable = new cQelVariable(this);
        pVariable->setIntegerValue(lNumber);
        // The same pointer goes into both lists: here with its default as an input of this root,
        // below for the readers that are called later.
        liInputVariables.emplace_back(pVariable, dStandard);
        liDefinedVariables.push_back(pVariable);
    }
}

void cRoot::restoreXmlDatabaseIdentifiers(const TiXmlElement* pXmlElement, int& outStatus) {
    for (const TiXmlElement* pIdentifier = pXmlElement->FirstChildElement("identifier");
         pIdentifier != nullptr; pIdentifier = pIdentifier->NextSiblingElement("identifier")) {
        const char* szText = pIdentifier->GetText();
        // An identifier element without text is passed over without a warning, unlike one whose
        // text is no valid number.
        if (szText == nullptr) continue;
        long long lIdentifier = 0;
        if (readLongLong(szText, lIdentifier)) {
            setDatabaseIdentifiers.insert(lIdentifier);
        } else {
            mergeStatus(outStatus, 2);
        }
    }
}

void cRoot::takeXmlRoot(cRoot* pRoot, const TiXmlElement* pRootElement) {
    // A root that stored no versions has those of the root that holds it.
    if (pRootElement->FirstChildElement("multimedia_info") == nullptr) {
        // Hands on what this root has read so far, which is why multimedia_info is written ahead
        // of the main object and the sub roots. The test looks at the document, so a root whose
        // own element was present but failed to read gets nothing from here.
        pRoot->adoptMultimediaInfo(multimediaInfo);
    }
}

void cRoot::restoreXmlMainObject(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables) {
    // The first main object stays, and a further one is not even read.
    if (pMainQelObject != nullptr) {
        mergeStatus(outStatus, 2);
        return;
    }
    const TiXmlNode* pFirst = pXmlElement->FirstChild();
    // No status is set for an empty element here. The constructor gives the warning when it finds
    // no main object at the end.
    if (pFirst == nullptr) return;
    cQelElement* pObject = restoreXml(pFirst, outStatus, liDefinedVariables);
    if (pObject == nullptr) return;
    if (pObject->getType() != 'r') {
        setMainQelObject(pObject);
        return;
    }
    // The main object's place takes a root only from this form.
    setMainEntry(pObject);
    const TiXmlElement* pRootElement = pXmlElement->FirstChildElement("root");
    if (pRootElement != nullptr) takeXmlRoot(static_cast<cRoot*>(pObject), pRootElement);
    // A root in this place is kept and usable as the main object, but the reading is marked with a
    // warning even when the root itself was read without one.
    mergeStatus(outStatus, 2);
}

void cRoot::restoreXmlSubRoots(const TiXmlElement* pXmlElement, int& outStatus) {
    for (const TiXmlElement* pSubRoot = pXmlElement->FirstChildElement("sub_root");
         pSubRoot != nullptr; pSubRoot = pSubRoot->NextSiblingElement("sub_root")) {
        long long lIdentifier = 0;
        if (!readLongLong(pSubRoot->Attribute("identifier"), lIdentifier)) {
            // The sub root is still read and is then appended under identifier 0.
            lIdentifier = 0;
            mergeStatus(outStatus, 2);
        }
        cRoot* pFound = nullptr;
        for (const TiXmlElement* pChild = pSubRoot->FirstChildElement(); pChild != nullptr;
             pChild = pChild->NextSiblingElement()) {
            // Reached when another element follows the root already found. With a function, a root
            // and a second root as children, the function is deleted, the first root is taken and
            // the second is left unread.
            if (pFound != nullptr) {
                mergeStatus(outStatus, 2);
                break;
            }
            // Each child is read in place, with a status and variables of its own.
            int iChildStatus = 0;
            std::list<cQelVariable*> liVariables;
            cQelElement* pRead = restoreXml(pChild, iChildStatus, liVariables);
            mergeStatus(outStatus, iChildStatus);
            if (outStatus < 0) return;
            if (pRead == nullptr) continue;
            if (pRead->getType() != 'r') {
                // The element read belongs to no one yet, so it has to be deleted here before the
                // search goes on.
                pRead->deleteObject();
                mergeStatus(outStatus, 2);
                continue;
            }
            pFound = static_cast<cRoot*>(pRead);
            takeXmlRoot(pFound, pChild);
        }
        // Without a root the entry is dropped with a warning, and the next sub_root is still read.
        if (pFound == nullptr) {
            mergeStatus(outStatus, 2);
            continue;
        }
        appendSubRoot(lIdentifier, pFound);
    }
}

void cRoot::restoreXmlChecksum(const TiXmlElement* pXmlElement, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables) {
    // The status is separate because a negative one merged directly would make the constructor
    // stop. So -1 from the vector becomes 2, while a result of 0 or more is merged unchanged.
    int iVectorStatus = 0;
    pChecksum = new cVectorChecksum(pXmlElement, iVectorStatus, liDefinedVariables);
    // A damaged checksum is kept as read: it is a warning, not a broken object.
    mergeStatus(outStatus, iVectorStatus < 0 ? 2 : iVectorStatus);
    pChecksum->setDefiningQelElement(this, false);
}

}  // namespace qel
