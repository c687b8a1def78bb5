// Ordered key/value texts that travel with an object without changing what it
// shows. The compressed form keeps them as one block, deflated by zlib when
// the compression type says so; the block is cached between changes.
#ifndef QEL_ELEMENTS_COPTIONALPART_H
#define QEL_ELEMENTS_COPTIONALPART_H

#include <list>
#include <ostream>
#include <string>
#include <utility>

class TiXmlElement;

namespace qel {

class cReadBits;

class cOptionalPart {
public:
    cOptionalPart();
    // Copies take the entries and the compression type; the block is made anew.
    cOptionalPart(const cOptionalPart& other);
    cOptionalPart& operator=(const cOptionalPart& other);
    virtual ~cOptionalPart();

    virtual cOptionalPart* clone() const;
    virtual bool storeXml(std::ostream& stream) const;
    virtual int restoreXml(const TiXmlElement* pXmlElement);
    // Bits of the stored form: the 16-bit compression type and the block.
    virtual unsigned long long getCompressedSize() const;
    // Writes the stored form; the stream must stand at a byte boundary.
    virtual bool store(std::ostream& stream) const;
    // Reads the stored form of uiBytes bytes (type and block); 0 for no bound.
    virtual int restore(cReadBits& readBits, unsigned int uiBytes);
    virtual bool setCompressionType(unsigned int uiType);
    virtual bool equal(const cOptionalPart& other) const;
    virtual bool operator==(const cOptionalPart& other) const;
    // Makes the stored block match the entries and the compression type.
    virtual bool actualizeCompressData() const;

    unsigned long long getNumberOfEntries() const;
    std::pair<std::string, std::string> getEntry(unsigned long long ulNumber) const;
    unsigned long long addEntry(std::string szKey, std::string szValue,
                                unsigned long long ulPosition = 0);
    bool deleteEntry(unsigned long long ulNumber);
    unsigned long long deleteEntries(std::string szKey, bool bWholeKey = true);
    std::list<std::pair<std::string, std::string>> getEntries(std::string szKey,
                                                              bool bWholeKey = true) const;
    std::list<std::pair<std::string, std::string>> findKeyPart(std::string szKeyPart) const;
    unsigned int getCompressionType() const;

private:
    void markChanged();
    void replaceBlock(char* pNewData, unsigned int uiNewSize) const;

    std::list<std::pair<std::string, std::string>> liEntries;
    unsigned int ulChangeCounter;
    unsigned int uiCompressionType;
    // Cache of the stored block, refreshed by const operations.
    mutable char* pCompressedData;
    mutable unsigned int ulCompressedDataSize;
    mutable unsigned int ulCompressedAtChange;
};

}  // namespace qel

#endif
