// Shared helpers of the value tests: byte strings, writing and reading both
// stored forms of domains, type elements and domain lists.
#ifndef QEL_TESTS_VALUES_VALUETESTSUPPORT_H
#define QEL_TESTS_VALUES_VALUETESTSUPPORT_H

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <initializer_list>
#include <ios>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "values/cDomain.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainVector.h"
#include "values/cDomainVectorOpenEnd.h"
#include "values/cReadBits.h"
#include "values/cTypeElement.h"
#include "values/nBitStream.h"

namespace qelTest {

// Byte strings

inline std::string bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

// A little-endian 64-bit field as 8 bytes.
inline std::string le64(unsigned long long value) {
    std::string text;
    for (int i = 0; i < 8; ++i) text.push_back(static_cast<char>(value >> (8 * i)));
    return text;
}

// The bits [ulFrom, ulFrom + uiCount) of a little-endian bit string, as a number.
inline unsigned long long bitsAt(const std::string& data, unsigned long ulFrom,
                                 unsigned int uiCount) {
    unsigned long long value = 0;
    for (unsigned int i = 0; i < uiCount; ++i) {
        const unsigned long bit = ulFrom + i;
        if ((static_cast<unsigned char>(data[bit / 8]) >> (bit % 8)) & 1u) value |= 1ULL << i;
    }
    return value;
}

// Compressed form

// A writer state over a string stream; finish() writes the pending byte.
struct Writer {
    std::ostringstream out;
    char cRest = 0;
    unsigned char uiRestBits = 0;

    // A field of the low uiBits bits, through the writer for the value's type.
    template <class tValue>
    bool put(const tValue& value, unsigned char uiBits) {
        return nBitStream::store(out, cRest, uiRestBits, value, uiBits);
    }
    // The record of anything with store(std::ostream&, char&, unsigned char&).
    template <class tStored>
    bool put(const tStored& stored) {
        return stored.store(out, cRest, uiRestBits);
    }
    unsigned long long bitsWritten() const { return out.str().size() * 8ULL + uiRestBits; }
    std::string finish() {
        if (uiRestBits != 0) out.put(cRest);
        uiRestBits = 0;
        return out.str();
    }
};

// A record written from a fresh writer, with the number of bits written.
struct Stored {
    bool bOk = false;
    std::string data;
    unsigned long long ulBits = 0;
};

template <class tStored>
Stored store(const tStored& object) {
    Writer writer;
    Stored stored;
    stored.bOk = writer.put(object);
    stored.ulBits = writer.bitsWritten();
    stored.data = writer.finish();
    return stored;
}

// The record of an object that must write it.
template <class tStored>
std::string storeRecord(const tStored& object) {
    const Stored stored = store(object);
    EXPECT_TRUE(stored.bOk);
    return stored.data;
}

// Hands the data out in get areas of uiPiece bytes (0: no get area, byte by
// byte through uflow), and throws once uiFailAt bytes are given, as a file
// buffer does on a read error.
class PieceSource : public std::streambuf {
public:
    PieceSource(std::string data, std::size_t uiPiece, std::size_t uiFailAt = std::string::npos)
        : data(std::move(data)), uiPiece(uiPiece), uiFailAt(uiFailAt) {}

protected:
    int_type underflow() override {
        if (uiPiece == 0) return uiNext < data.size() ? peekNext() : traits_type::eof();
        if (uiNext >= data.size()) return traits_type::eof();
        const std::size_t uiCount = std::min(uiPiece, limit() - uiNext);
        char* pFirst = &data[uiNext];
        setg(pFirst, pFirst, pFirst + uiCount);
        uiNext += uiCount;
        return traits_type::to_int_type(*pFirst);
    }
    int_type uflow() override {
        if (uiPiece != 0) return std::streambuf::uflow();
        const int_type iNext = underflow();
        if (!traits_type::eq_int_type(iNext, traits_type::eof())) ++uiNext;
        return iNext;
    }

private:
    std::size_t limit() const {
        if (uiNext >= uiFailAt) throw std::ios_base::failure("read error");
        return std::min(data.size(), uiFailAt);
    }
    int_type peekNext() {
        limit();
        return traits_type::to_int_type(data[uiNext]);
    }

    std::string data;
    std::size_t uiPiece;
    std::size_t uiFailAt;
    std::size_t uiNext = 0;
};

// The stream of a Reader, built before the bit reader that refers to it.
struct ReaderInput {
    std::istringstream in;
    explicit ReaderInput(const std::string& data) : in(data) {}
};

// A bit reader over a byte string.
class Reader : private ReaderInput, public qel::cReadBits {
public:
    explicit Reader(const std::string& data, unsigned int uiBufferSize = 256)
        : ReaderInput(data), qel::cReadBits(in, uiBufferSize) {}
};

// Runs the object's own reader on the data.
template <class tStored>
int restoreInto(tStored& object, const std::string& data) {
    Reader reader(data);
    return object.restore(reader);
}

// Reads one record through the factory of tBase; the object is owned by the
// caller and the bits the factory took come back too.
template <class tBase>
std::unique_ptr<tBase> restoreByFactory(const std::string& data, int& outStatus,
                                        unsigned int* pBitsRead = nullptr) {
    Reader reader(data);
    outStatus = 0;
    std::unique_ptr<tBase> object(tBase::restore(reader, outStatus));
    if (pBitsRead != nullptr) *pBitsRead = reader.getBitReadedCount();
    return object;
}

inline std::unique_ptr<qel::cDomain> restoreDomain(const std::string& data, int& outStatus,
                                                   unsigned int* pBitsRead = nullptr) {
    return restoreByFactory<qel::cDomain>(data, outStatus, pBitsRead);
}

inline std::unique_ptr<qel::cTypeElement> restoreType(const std::string& data, int& outStatus) {
    return restoreByFactory<qel::cTypeElement>(data, outStatus);
}

// XML form

// The text of anything with storeXml(std::ostream&, ...), which must succeed.
template <class tStored, class... tArgs>
std::string xmlText(const tStored& object, const tArgs&... args) {
    std::ostringstream out;
    EXPECT_TRUE(object.storeXml(out, args...));
    return out.str();
}

// A parsed XML text; root() is its first element.
struct Xml {
    TiXmlDocument document;
    explicit Xml(const std::string& text) { document.Parse(text.c_str()); }
    const TiXmlElement* root() const { return document.RootElement(); }
};

// Runs the object's own XML reader on the element of a well-formed text.
template <class tStored>
int restoreXmlInto(tStored& object, const std::string& text) {
    const Xml xml(text);
    EXPECT_FALSE(xml.document.Error()) << text;
    return object.restoreXml(xml.root());
}

// Reads a well-formed text through the domain factory; the domain is owned by the caller.
inline std::unique_ptr<qel::cDomain> restoreDomainXml(const std::string& text, int& outStatus) {
    const Xml xml(text);
    EXPECT_FALSE(xml.document.Error()) << text;
    outStatus = 0;
    return std::unique_ptr<qel::cDomain>(qel::cDomain::restoreXml(xml.root(), outStatus));
}

// The pair of a type and a domain read through the type factory, owned.
struct XmlRead {
    std::unique_ptr<qel::cTypeElement> type;
    std::unique_ptr<qel::cDomain> domain;
    int status = 0;
};

inline XmlRead restoreTypeXml(const std::string& text, bool bRestoreDomain) {
    const Xml xml(text);
    XmlRead read;
    const std::pair<qel::cTypeElement*, qel::cDomain*> result =
        qel::cTypeElement::restoreXmlTypeWithDomain(xml.root(), read.status, bRestoreDomain);
    read.type.reset(result.first);
    read.domain.reset(result.second);
    return read;
}

// Domain builders of the type tests; the caller owns what they return.

inline qel::cDomain* natural(unsigned int uiBits, double dFactor = 1.0) {
    return new qel::cDomainNaturalNumberBit(uiBits, dFactor);
}

// A vector domain of the given element domains, which it clones and frees.
inline qel::cDomain* vectorOf(std::vector<qel::cDomain*> elements, bool bOpenEnd = false) {
    qel::cDomain* pVector =
        bOpenEnd ? static_cast<qel::cDomain*>(new qel::cDomainVectorOpenEnd(elements))
                 : static_cast<qel::cDomain*>(new qel::cDomainVector(elements));
    for (qel::cDomain* pElement : elements) delete pElement;
    return pVector;
}

}  // namespace qelTest

#endif
