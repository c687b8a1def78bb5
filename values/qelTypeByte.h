// Reading the 8-bit type byte that begins every domain and type record, for
// the factories (which step back over it) and for the kinds' own readers.
#ifndef QEL_VALUES_QELTYPEBYTE_H
#define QEL_VALUES_QELTYPEBYTE_H

namespace qel {

class cReadBits;

// -1 for a stream not good before, -2 for a short read; else 0 and the byte.
int readTypeByte(cReadBits& iBitStream, unsigned int& uiTypeByte);
// The same, and -2 also when the bits of uiKindMask are not those of uiKind.
int readTypeByte(cReadBits& iBitStream, unsigned int uiKind, unsigned int uiKindMask,
                 unsigned int& uiTypeByte);
// Reads the type byte and steps back over it, so that the kind's own reader
// reads it again; a failed step back is a short read.
int peekTypeByte(cReadBits& iBitStream, unsigned int& uiTypeByte);

}  // namespace qel

#endif
