// The body of the whole-object readers' fuzzer, shared by the fuzzer program
// and the replay test. Byte 0 of an input picks the form (even: compressed,
// odd: XML), the rest is the object file. An object that is read is written
// in both forms, and what was written must read back.
#ifndef QEL_TESTS_FUZZ_OBJECTREADERSFUZZBODY_H
#define QEL_TESTS_FUZZ_OBJECTREADERSFUZZBODY_H

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "elements/cQelElement.h"
#include "values/qelDatatyps.h"
#include "values/qelNumberText.h"

namespace qelFuzz {

struct ObjectDeleter {
    void operator()(qel::cQelElement* pElement) const { qel::cQelElement::deleteObject(pElement); }
};
using Object = std::unique_ptr<qel::cQelElement, ObjectDeleter>;

inline Object readObject(const std::string& data, bool bXml, int& iStatus) {
    std::istringstream in(data);
    iStatus = 0;
    return Object(bXml ? qel::cQelElement::restoreXml(in, &iStatus)
                       : qel::cQelElement::restore(in, &iStatus));
}

// Finds an integer domain whose bounds stand the wrong way round.
class InvertedIntegerDomainFinder : public TiXmlVisitor {
public:
    bool bFound = false;
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute*) override {
        long long lMin = 0;
        long long lMax = 0;
        if (element.ValueStr() == "integer" &&
            qel::readDecimalText(element.Attribute("min"), LLONG_MIN, LLONG_MAX, lMin) &&
            qel::readDecimalText(element.Attribute("max"), LLONG_MIN, LLONG_MAX, lMax) &&
            lMin > lMax) {
            bFound = true;
        }
        return !bFound;
    }
};

inline bool holdsInvertedIntegerDomain(const qel::cQelElement& object) {
    std::ostringstream xml;
    if (!object.storeXml(xml)) return false;
    TiXmlDocument document;
    document.Parse(xml.str().c_str());
    InvertedIntegerDomainFinder finder;
    document.Accept(&finder);
    return finder.bFound;
}

// The largest domain numbers of the set and matrix type elements of the value
// domains, and of the set and matrix elements that choose one.
class DomainNumberFinder : public TiXmlVisitor {
public:
    unsigned long long ulTypes[2] = {0, 0};
    unsigned long long ulElements[2] = {0, 0};
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute*) override {
        const std::string& szName = element.ValueStr();
        const char* szNumber = element.Attribute("domainNr");
        if (szNumber == nullptr) return true;
        const unsigned long long ulNumber = std::strtoull(szNumber, nullptr, 10);
        if (szName == "setElement" || szName == "matrixElement") {
            unsigned long long& ulMax = ulTypes[szName == "setElement" ? 0 : 1];
            ulMax = std::max(ulMax, ulNumber);
        } else if (szName == "set" || szName == "matrix") {
            unsigned long long& ulMax = ulElements[szName == "set" ? 0 : 1];
            ulMax = std::max(ulMax, ulNumber);
        }
        return true;
    }
};

// The compressed form writes the domain number of a set or matrix in as many
// bits as the largest type number of its kind needs, so a larger number
// (one naming no domain) comes back as another.
inline bool holdsUnheldDomainNumber(const qel::cQelElement& object) {
    std::ostringstream xml;
    if (!object.storeXml(xml)) return false;
    TiXmlDocument document;
    document.Parse(xml.str().c_str());
    DomainNumberFinder finder;
    document.Accept(&finder);
    for (int i = 0; i < 2; ++i) {
        if (qel::getDigits(finder.ulElements[i]) > qel::getDigits(finder.ulTypes[i])) {
            return true;
        }
    }
    return false;
}

// Rounding into an integer domain read with min above max is not idempotent:
// the minimum is tested first, so a value below it rounds to the minimum and
// any other to the maximum, and rounding again swaps the two. Reading and
// writing round as the stored form lays down, so a value written from outside
// such a domain settles on its field only after a second round trip, which
// must then write the same bytes.
// The same holds for a domain number the compressed form cannot hold: the
// original object holds it, what was read back already the number it became.
inline bool settlesAfterSecondRoundTrip(const qel::cQelElement& original,
                                        const qel::cQelElement& object, const std::string& data) {
    if (!holdsInvertedIntegerDomain(object) && !holdsUnheldDomainNumber(original)) return false;
    int iStatus = 0;
    Object again = readObject(data, false, iStatus);
    std::ostringstream out;
    return again != nullptr && iStatus == 0 && again->store(out) && out.str() == data;
}

// An element that lacks a part (a subobject, a case, a condition) is written
// as XML as far as it goes, and that text need not read back.
inline bool holdsEveryPart(const qel::cQelElement& object) {
    for (const qel::cQelElement* pElement = &object; pElement != nullptr;
         pElement = pElement->getNextQelElement()) {
        if (!pElement->isValidQelElement()) return false;
    }
    return true;
}

// The fault found, or an empty text. The XML form holds every value exactly
// and must read back equal; the compressed form codes values with their
// domains, so what it reads back must come out again byte for byte.
inline std::string checkReadBack(const qel::cQelElement& object, const std::string& data,
                                 bool bXml) {
    int iStatus = 0;
    Object again = readObject(data, bXml, iStatus);
    const char* szForm = bXml ? "XML" : "compressed";
    if (again == nullptr) return std::string("written ") + szForm + " form does not read back";
    if (bXml) {
        if (!again->equal(object)) return "written XML form reads back unequal";
        return "";
    }
    // Offsets, sizes and statuses must agree with what the writer wrote.
    if (iStatus != 0) return "written compressed form reads back with a warning";
    std::ostringstream out;
    if (!again->store(out) ||
        (out.str() != data && !settlesAfterSecondRoundTrip(object, *again, out.str()))) {
        return "compressed form read back is not written again the same";
    }
    std::ostringstream xml;
    if (again->storeXml(xml) && holdsEveryPart(*again)) {
        return checkReadBack(*again, xml.str(), true);
    }
    return "";
}

inline std::string runObjectReaders(const uint8_t* pData, size_t uiSize) {
    if (uiSize == 0) return "";
    const bool bXml = (pData[0] & 1) != 0;
    const std::string data(reinterpret_cast<const char*>(pData) + 1, uiSize - 1);
    int iStatus = 0;
    Object object = readObject(data, bXml, iStatus);
    if ((object == nullptr) != (iStatus < 0)) return "object and status disagree";
    if (object == nullptr) return "";
    // Only a root begins a compressed object file.
    std::ostringstream compressed;
    if (object->getType() == 'r' && object->store(compressed)) {
        const std::string szFault = checkReadBack(*object, compressed.str(), false);
        if (!szFault.empty()) return szFault;
    }
    std::ostringstream xml;
    if (object->storeXml(xml) && holdsEveryPart(*object)) {
        return checkReadBack(*object, xml.str(), true);
    }
    return "";
}

}  // namespace qelFuzz

#endif
