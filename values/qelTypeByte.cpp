/*
 * Reads the type byte at the current position of a bit stream and reports a bad stream, a short
 * read or a wrong kind as a status code; the checking and the peeking variant both build on the
 * plain read.
 */
#include "values/qelTypeByte.h"

#include "values/cReadBits.h"

namespace qel {

int readTypeByte(cReadBits& iBitStream, unsigned int& uiTypeByte) {
    if (!iBitStream.getStream().good()) return -1;
    unsigned int uiRead = 0;
    if (iBitStream.readBits(uiRead, 8) != 8 || !iBitStream.getStream().good()) return -2;
    uiTypeByte = uiRead;
    return 0;
}

int readTypeByte(cReadBits& iBitStream, unsigned int uiKind, unsigned int uiKindMask,
                 unsigned int& uiTypeByte) {
    const int iStatus = readTypeByte(iBitStream, uiTypeByte);
    if (iStatus != 0) return iStatus;
    // On a mismatch uiTypeByte already holds the byte read, and the stream stays after it.
    return ((uiTypeByte & uiKindMask) == uiKind) ? 0 : -2;
}

int peekTypeByte(cReadBits& iBitStream, unsigned int& uiTypeByte) {
    const int iStatus = readTypeByte(iBitStream, uiTypeByte);
    if (iStatus != 0) return iStatus;
    return (iBitStream.rollbackBits(8) == 8) ? 0 : -2;
}

}  // namespace qel
