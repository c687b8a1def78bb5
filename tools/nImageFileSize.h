// The pixel size of an image file read from its header alone, for the
// formats whose FreeImage loader cannot stop after the header, and for
// OpenEXR, whose reader waits without end for header attributes longer than
// the file: a few bytes of a hostile file could otherwise make the library
// allocate gigabytes or never return.
#ifndef QEL_TOOLS_NIMAGEFILESIZE_H
#define QEL_TOOLS_NIMAGEFILESIZE_H

#include <FreeImage.h>

#include <istream>

namespace nImageFileSize {

// Whether readPixels knows where the format keeps its size.
bool isKnownFormat(FREE_IMAGE_FORMAT format);

// The largest number of pixels that loading the image would allocate (for
// container formats the largest of the sizes they name); false when the
// stream does not hold a readable header of the format.
bool readPixels(std::istream& stream, FREE_IMAGE_FORMAT format, unsigned long long& ulPixels);

}  // namespace nImageFileSize

#endif
