// Bit writer of the compressed form: fields are packed least significant bit
// first. The writer state is a pending byte and the count of its valid bits.
#ifndef QEL_VALUES_NBITSTREAM_H
#define QEL_VALUES_NBITSTREAM_H

#include <ostream>

namespace nBitStream {

// The first uiBits bits of the byte array; false for 0 bits or a failed stream.
bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const char* pBits, unsigned int uiBits);

// Typed stores write the low uiBits bits of the value; a negative value keeps
// its sign bit. Width 0 writes nothing; a width above the type's fails.
bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const int& value, unsigned char uiBits);
bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const long& value, unsigned char uiBits);
bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const long long& value, unsigned char uiBits);
bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const unsigned int& value, unsigned char uiBits);
bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const unsigned long& value, unsigned char uiBits);
bool store(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition,
           const unsigned long long& value, unsigned char uiBits);

}  // namespace nBitStream

#endif
