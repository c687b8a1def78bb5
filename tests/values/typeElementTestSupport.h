// Shared helpers of the type element tests: writing and reading both stored forms.
#ifndef QEL_TESTS_VALUES_TYPEELEMENTTESTSUPPORT_H
#define QEL_TESTS_VALUES_TYPEELEMENTTESTSUPPORT_H

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "values/cDomain.h"
#include "values/cReadBits.h"
#include "values/cTypeElement.h"
#include "values/nBitStream.h"

namespace typeTest {

inline std::string bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

// A little-endian 64-bit field as 8 bytes.
inline std::string bytes64(unsigned long long value) {
    std::string text;
    for (int i = 0; i < 8; ++i) text.push_back(static_cast<char>(value >> (8 * i)));
    return text;
}

// The compressed record of a type, written from a fresh writer.
struct Stored {
    bool bOk = false;
    std::string data;
    unsigned long long ulBits = 0;
};

inline Stored store(const qel::cTypeElement& type) {
    std::ostringstream out;
    char cRest = 0;
    unsigned char uiRestBits = 0;
    Stored stored;
    stored.bOk = type.store(out, cRest, uiRestBits);
    stored.ulBits = out.str().size() * 8ULL + uiRestBits;
    if (uiRestBits != 0) out.put(cRest);
    stored.data = out.str();
    return stored;
}

// Reads one type record through the factory; the object is owned by the caller.
inline std::unique_ptr<qel::cTypeElement> restore(const std::string& data, int& outStatus) {
    std::istringstream in(data);
    qel::cReadBits reader(in, 256);
    outStatus = 0;
    return std::unique_ptr<qel::cTypeElement>(qel::cTypeElement::restore(reader, outStatus));
}

inline std::string xmlText(const qel::cTypeElement& type, const qel::cDomain* pDomain = nullptr) {
    std::ostringstream out;
    EXPECT_TRUE(type.storeXml(out, pDomain));
    return out.str();
}

inline std::string domainXml(const qel::cDomain& domain) {
    std::ostringstream out;
    EXPECT_TRUE(domain.storeXml(out));
    return out.str();
}

// A parsed XML text; root() is its first element.
struct Xml {
    TiXmlDocument document;
    explicit Xml(const std::string& text) { document.Parse(text.c_str()); }
    const TiXmlElement* root() const { return document.RootElement(); }
};

// The pair of a type and a domain read from XML, owned.
struct XmlRead {
    std::unique_ptr<qel::cTypeElement> type;
    std::unique_ptr<qel::cDomain> domain;
    int status = 0;
};

inline XmlRead restoreXml(const std::string& text, bool bRestoreDomain) {
    Xml xml(text);
    XmlRead read;
    const std::pair<qel::cTypeElement*, qel::cDomain*> result =
        qel::cTypeElement::restoreXmlTypeWithDomain(xml.root(), read.status, bRestoreDomain);
    read.type.reset(result.first);
    read.domain.reset(result.second);
    return read;
}

}  // namespace typeTest

#endif
