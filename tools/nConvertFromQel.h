// Evaluates a two-dimensional Qel object into an image: its dimension
// domain gives the image size, its colour domain (RGB, else greyscale) the
// scaling of colour values into pixel values.
#ifndef QEL_TOOLS_NCONVERTFROMQEL_H
#define QEL_TOOLS_NCONVERTFROMQEL_H

class fipImage;

namespace qel {
class cQelElement;
}

namespace nConvertFromQel {

// The largest image made, in pixels (16384 x 16384): the fast path holds
// two buffers of four bytes a pixel, 2 GiB at this size.
constexpr unsigned long long ulMaxImagePixels = 1ULL << 28;

// A new image of the object (the caller owns it), or null. The status, when
// given, becomes 0 on success, 1 when the time limit (seconds, 0: none)
// ended the evaluation and the image shows what was evaluated until then,
// and -1 when the object, its domains or the memory allow no image; it
// stays 0 with a null image when the evaluation failed. A named file
// receives intermediate images while a long evaluation runs.
fipImage* convertToFipImage(const qel::cQelElement& object, unsigned long ulMaxEvalueTime = 0,
                            int* pOutStatus = nullptr,
                            const char* szIntermediateFileName = nullptr);

}  // namespace nConvertFromQel

#endif
