// The body of the value readers' fuzzer, shared by the fuzzer program and the
// replay test. Byte 0 of an input picks the reader and its variant, the rest
// is the stored form it reads. Whatever a reader accepts is written back in
// both forms, and what was written must read back equal.
#ifndef QEL_TESTS_FUZZ_VALUEREADERSFUZZBODY_H
#define QEL_TESTS_FUZZ_VALUEREADERSFUZZBODY_H

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "values/cDomain.h"
#include "values/cDomainReference.h"
#include "values/cDomains.h"
#include "values/cReadBits.h"
#include "values/cTypeElement.h"

namespace qelFuzz {

// The readers, by byte 0 modulo their count.
enum eReader {
    COMPRESSED_DOMAIN,
    COMPRESSED_TYPE,
    COMPRESSED_DOMAINS,
    XML_DOMAIN,
    XML_TYPE,
    XML_DOMAINS,
    READER_COUNT
};

// TinyXML recurses per level of nesting; deeper inputs would only test TinyXML.
constexpr unsigned int kMaxXmlNesting = 256;
// The ring buffer of the bit reader on the re-read of a written record.
constexpr unsigned int kBufferSize = 256;

// The stream a bit reader reads, built before the reader that refers to it.
struct StreamHolder {
    std::istringstream in;
    explicit StreamHolder(const std::string& data) : in(data) {}
};

class Reader : private StreamHolder, public qel::cReadBits {
public:
    Reader(const std::string& data, unsigned int uiBufferSize)
        : StreamHolder(data), qel::cReadBits(in, uiBufferSize) {}
};

// A compressed record written from a fresh writer state.
struct Written {
    bool bOk = false;
    unsigned long long ulBits = 0;
    std::string data;
};

template <class tObject>
Written storeCompressed(const tObject& object) {
    std::ostringstream out;
    char cRestBits = 0;
    unsigned char uiRestBitPosition = 0;
    Written written;
    written.bOk = object.store(out, cRestBits, uiRestBitPosition);
    written.ulBits = out.str().size() * 8ULL + uiRestBitPosition;
    if (uiRestBitPosition != 0) out.put(cRestBits);
    written.data = out.str();
    return written;
}

// The readers and XML writers of the three kinds of objects, in one shape.
inline std::unique_ptr<qel::cDomain> restoreCompressed(qel::cReadBits& reader, int& outStatus,
                                                       const qel::cDomain*) {
    return std::unique_ptr<qel::cDomain>(qel::cDomain::restore(reader, outStatus));
}

inline std::unique_ptr<qel::cTypeElement> restoreCompressed(qel::cReadBits& reader, int& outStatus,
                                                            const qel::cTypeElement*) {
    return std::unique_ptr<qel::cTypeElement>(qel::cTypeElement::restore(reader, outStatus));
}

inline std::unique_ptr<qel::cDomains> restoreCompressed(qel::cReadBits& reader, int& outStatus,
                                                        const qel::cDomains*) {
    std::unique_ptr<qel::cDomains> pDomains(new qel::cDomains());
    outStatus = pDomains->restore(reader);
    return pDomains;
}

inline bool storeXmlOf(const qel::cDomain& domain, std::ostream& out) {
    return domain.storeXml(out);
}

inline bool storeXmlOf(const qel::cTypeElement& typeElement, std::ostream& out) {
    return typeElement.storeXml(out, nullptr);
}

inline bool storeXmlOf(const qel::cDomains& domains, std::ostream& out) {
    return domains.storeXml(out, "domains");
}

// The XML readers of the three kinds, in one shape; the object is null when
// nothing was read.
inline std::unique_ptr<qel::cDomain> restoreXmlBack(const TiXmlElement* pRoot, int& outStatus,
                                                    const qel::cDomain*) {
    return std::unique_ptr<qel::cDomain>(qel::cDomain::restoreXml(pRoot, outStatus));
}

inline std::unique_ptr<qel::cTypeElement> restoreXmlBack(const TiXmlElement* pRoot, int& outStatus,
                                                         const qel::cTypeElement*) {
    return std::unique_ptr<qel::cTypeElement>(qel::cTypeElement::restoreXmlType(pRoot, outStatus));
}

inline std::unique_ptr<qel::cDomains> restoreXmlBack(const TiXmlElement* pRoot, int& outStatus,
                                                     const qel::cDomains*) {
    std::unique_ptr<qel::cDomains> pDomains(new qel::cDomains());
    outStatus = pDomains->restoreXml(pRoot);
    return pDomains;
}

// Collects the first fault found; later checks are skipped.
class Checker {
public:
    bool ok() const { return szFault.empty(); }
    const std::string& fault() const { return szFault; }
    void fail(const std::string& szWhat) {
        if (ok()) szFault = szWhat;
    }

    // What holds for every object a reader accepted.
    // Without bFormsKeepAll neither form holds everything the object answers:
    // the XML is only checked to parse, and the compressed record to read
    // back whole at its size.
    template <class tObject>
    void checkObject(const tObject& object, const char* szKind, bool bFormsKeepAll = true) {
        const std::unique_ptr<tObject> pClone(object.clone());
        if (!(*pClone == object)) fail(std::string(szKind) + ": clone differs from original");
        std::ostringstream xml;
        if (storeXmlOf(object, xml)) {
            if (bFormsKeepAll) {
                checkXmlRoundTrip(object, xml.str(), szKind);
            } else {
                checkWellFormed(xml.str(), szKind);
            }
        }
        checkCompressedRoundTrip(object, szKind, bFormsKeepAll);
    }

    // A text the XML writer produced parses and reads back as an equal object
    // (a warning is allowed: a type's domain is not written inside it).
    template <class tObject>
    void checkXmlRoundTrip(const tObject& object, const std::string& szText, const char* szKind) {
        TiXmlDocument document;
        document.Parse(szText.c_str());
        if (document.Error() || document.RootElement() == nullptr) {
            fail(std::string(szKind) + ": written XML does not parse: " + szText);
            return;
        }
        int iStatus = 0;
        const std::unique_ptr<tObject> pRead(
            restoreXmlBack(document.RootElement(), iStatus, static_cast<const tObject*>(nullptr)));
        if (iStatus < 0 || pRead == nullptr) {
            fail(std::string(szKind) + ": written XML reads back with status " +
                 std::to_string(iStatus) + ": " + szText);
        } else if (!(*pRead == object)) {
            fail(std::string(szKind) + ": written XML reads back unequal: " + szText);
        }
    }

    // A text the XML writer produced must parse.
    void checkWellFormed(const std::string& szText, const char* szKind) {
        TiXmlDocument document;
        document.Parse(szText.c_str());
        if (document.Error() || document.RootElement() == nullptr) {
            fail(std::string(szKind) + ": written XML does not parse: " + szText);
        }
    }

    // A record the writer agreed to write is read back whole, with status 0,
    // as an equal object, and has the size the object tells.
    template <class tObject>
    void checkCompressedRoundTrip(const tObject& object, const char* szKind,
                                  bool bComparable = true) {
        const Written written = storeCompressed(object);
        if (!written.bOk) return;
        const std::string szWhat =
            std::string(szKind) + " (" + std::to_string(written.ulBits) + " bits written): ";
        if (object.getCompressedSize() != written.ulBits) {
            fail(szWhat + "compressed size is " + std::to_string(object.getCompressedSize()));
        }
        Reader reader(written.data, kBufferSize);
        int iStatus = 0;
        const std::unique_ptr<tObject> pRead(
            restoreCompressed(reader, iStatus, static_cast<const tObject*>(nullptr)));
        if (iStatus != 0) fail(szWhat + "read back with status " + std::to_string(iStatus));
        if (pRead == nullptr) {
            fail(szWhat + "nothing read back");
            return;
        }
        if (reader.getBitReadedCount() != written.ulBits) {
            fail(szWhat + "read back " + std::to_string(reader.getBitReadedCount()) + " bits");
        }
        if (bComparable && !(*pRead == object)) fail(szWhat + "read back unequal");
    }

private:
    std::string szFault;
};

// Deepest element nesting of an XML text by a cheap scan of its tags: every
// "<" opens a level and "</" or a "/>" in a tag closes one; comments and
// declarations are skipped. Tags inside a CDATA section may throw the count
// off, by no more than the short input allows.
inline unsigned int xmlNesting(const std::string& szText) {
    unsigned int uiDepth = 0;
    unsigned int uiDeepest = 0;
    bool bInTag = false;
    for (size_t i = 0; i < szText.size(); ++i) {
        const char c = szText[i];
        const char next = (i + 1 < szText.size()) ? szText[i + 1] : '\0';
        if (c == '<' && (next == '!' || next == '?')) {
            // A comment lasts until "-->", anything else of these until ">".
            const bool bComment = szText.compare(i, 4, "<!--") == 0;
            const size_t end = szText.find(bComment ? "-->" : ">", i + 2);
            if (end == std::string::npos) break;
            i = end;
            bInTag = false;
        } else if (c == '<' && next == '/') {
            if (uiDepth > 0) --uiDepth;
            bInTag = false;
            ++i;
        } else if (c == '<') {
            uiDeepest = std::max(uiDeepest, ++uiDepth);
            bInTag = true;
        } else if (c == '/' && next == '>' && bInTag) {
            if (uiDepth > 0) --uiDepth;
            bInTag = false;
            ++i;
        } else if (c == '>') {
            bInTag = false;
        }
    }
    return uiDeepest;
}

inline void runCompressedDomain(qel::cReadBits& reader, Checker& checker) {
    int iStatus = 0;
    const std::unique_ptr<qel::cDomain> pDomain(qel::cDomain::restore(reader, iStatus));
    if (iStatus >= 0 && pDomain != nullptr) checker.checkObject(*pDomain, "domain");
}

inline void runCompressedType(qel::cReadBits& reader, Checker& checker) {
    int iStatus = 0;
    const std::unique_ptr<qel::cTypeElement> pType(qel::cTypeElement::restore(reader, iStatus));
    if (iStatus >= 0 && pType != nullptr) checker.checkObject(*pType, "type element");
}

// Whether a reference of the list ends at a type the list has no entry for.
// Such an entry answers its type's standard domain, which may hang on type
// data that neither form writes (the dimensions of a property type whose
// domain a reference replaced), so the list need not read back equal.
inline bool leavesAReferenceUnresolved(const qel::cDomains& domains) {
    const unsigned int uiCount = domains.getNumberOfDomains();
    for (unsigned int uiEntry = 1; uiEntry <= uiCount; ++uiEntry) {
        const qel::cDomain* pDomain = domains.getDirectDomain(uiEntry);
        // A chain longer than the list runs in a circle, which also ends unresolved.
        for (unsigned int uiStep = 0; pDomain != nullptr && pDomain->isReference(); ++uiStep) {
            const qel::cTypeElement* pTarget =
                static_cast<const qel::cDomainReference*>(pDomain)->getTypeElement();
            if (uiStep > uiCount || pTarget == nullptr) return true;
            pDomain = domains.getDirectDomainForElement(*pTarget);
            if (pDomain == nullptr) return true;
        }
    }
    return false;
}

inline void runCompressedDomains(qel::cReadBits& reader, Checker& checker) {
    qel::cDomains domains;
    if (domains.restore(reader) >= 0) {
        checker.checkObject(domains, "domain list", !leavesAReferenceUnresolved(domains));
    }
}

inline void runXmlDomain(const TiXmlElement* pRoot, Checker& checker) {
    int iStatus = 0;
    const std::unique_ptr<qel::cDomain> pDomain(qel::cDomain::restoreXml(pRoot, iStatus));
    if (iStatus >= 0 && pDomain != nullptr) checker.checkObject(*pDomain, "XML domain");
}

// Variant 0 reads the domain inside, 1 does not, 2 goes through restoreXmlType.
inline void runXmlType(const TiXmlElement* pRoot, unsigned int uiVariant, Checker& checker) {
    int iStatus = 0;
    std::pair<qel::cTypeElement*, qel::cDomain*> read(nullptr, nullptr);
    if (uiVariant % 3 == 2) {
        read.first = qel::cTypeElement::restoreXmlType(pRoot, iStatus);
    } else {
        read = qel::cTypeElement::restoreXmlTypeWithDomain(pRoot, iStatus, uiVariant % 3 == 0);
    }
    const std::unique_ptr<qel::cTypeElement> pType(read.first);
    const std::unique_ptr<qel::cDomain> pDomain(read.second);
    if (iStatus < 0) return;
    if (pDomain != nullptr) checker.checkObject(*pDomain, "XML type's domain");
    if (pType == nullptr) return;
    checker.checkObject(*pType, "XML type");
    std::ostringstream xml;
    if (pType->storeXml(xml, pDomain.get())) checker.checkWellFormed(xml.str(), "XML type");
}

inline void runXmlDomains(const TiXmlElement* pRoot, Checker& checker) {
    qel::cDomains domains;
    if (domains.restoreXml(pRoot) >= 0) checker.checkObject(domains, "XML domain list");
}

// Runs one input; returns the fault found, empty when there is none.
inline std::string runValueReaders(const uint8_t* pData, size_t uiSize) {
    if (uiSize == 0) return std::string();
    const unsigned int uiReader = pData[0] % READER_COUNT;
    const unsigned int uiVariant = pData[0] / READER_COUNT;
    const std::string szInput(reinterpret_cast<const char*>(pData) + 1, uiSize - 1);
    Checker checker;
    if (uiReader <= COMPRESSED_DOMAINS) {
        // Small rings test the reader's stepping back; leading bits put the
        // record off the byte boundary.
        static const unsigned int uiBufferSizes[] = {kBufferSize, 2, 5};
        Reader reader(szInput, uiBufferSizes[uiVariant % 3]);
        const unsigned int uiLeadingBits = (uiVariant / 3) % 8;
        unsigned int uiIgnored = 0;
        if (uiLeadingBits != 0) reader.readBits(uiIgnored, uiLeadingBits);
        if (uiReader == COMPRESSED_DOMAIN) runCompressedDomain(reader, checker);
        if (uiReader == COMPRESSED_TYPE) runCompressedType(reader, checker);
        if (uiReader == COMPRESSED_DOMAINS) runCompressedDomains(reader, checker);
        return checker.fault();
    }
    if (xmlNesting(szInput) > kMaxXmlNesting) return std::string();
    TiXmlDocument document;
    document.Parse(szInput.c_str());
    const TiXmlElement* pRoot = document.RootElement();
    if (uiReader == XML_DOMAIN) runXmlDomain(pRoot, checker);
    if (uiReader == XML_TYPE) runXmlType(pRoot, uiVariant, checker);
    if (uiReader == XML_DOMAINS) runXmlDomains(pRoot, checker);
    return checker.fault();
}

}  // namespace qelFuzz

#endif
