// The RGBA image receiver of the image output's fast path, with a time
// limit and intermediate images: it paints every point at once, stops the
// evaluation once the deadline has passed, and from time to time saves the
// image painted so far.
#ifndef QEL_TOOLS_CEVALUESIMPLERGBA255SEC_H
#define QEL_TOOLS_CEVALUESIMPLERGBA255SEC_H

#include <ctime>
#include <list>
#include <string>

#include "elements/cEvalueSimpleRGBA255.h"

class cEvalueDeadline;
class fipImage;

class cEvalueSimpleRGBA255Sec : public qel::cEvalueSimpleRGBA255 {
public:
    // The seconds between intermediate images when a file is named.
    static constexpr int iStandardSaveInterval = 30;

    // The deadline must outlive the receiver. A null or empty file name
    // writes no intermediate images; the first one is due one interval
    // after the deadline's start.
    cEvalueSimpleRGBA255Sec(unsigned int uiWidth, unsigned int uiHeight,
                            const cEvalueDeadline& deadline, const char* szIntermediateFileName,
                            int iSaveInterval = iStandardSaveInterval);
    ~cEvalueSimpleRGBA255Sec() override;

    // Paints the point; false once the deadline has passed (or without a
    // buffer). Saves an intermediate image when one is due.
    bool evaluePosition(const qel::cVectorPosition& vPosition,
                        const std::list<qel::cVectorProperty>& vProperties) override;
    // True once the deadline has passed, for the loops that hand no point.
    bool isEvaluationStopped() const override;

    // A new 32-bit image of the buffer with transparency on, the background
    // blended into the buffer first; null when no image can be allocated.
    // The caller owns the image.
    fipImage* convertToFipImage();

    const cEvalueDeadline& getDeadline() const;

private:
    // The image with the background blended in, the buffer left as it is.
    fipImage* buildIntermediateImage();
    // The image of the buffer as it is; the background colour only as the
    // file's background colour.
    fipImage* copyBufferToImage() const;
    // Copies the points of one square of the buffer (cut at the edges) into the image.
    void copyTileToImage(fipImage& image, unsigned int uiFirstX, unsigned int uiFirstY,
                         unsigned int uiSize) const;
    void saveIntermediateImage();

    const cEvalueDeadline& deadline;
    std::string szIntermediateFileName;
    int iSaveInterval;
    std::time_t tNextSaveTime;
};

#endif
