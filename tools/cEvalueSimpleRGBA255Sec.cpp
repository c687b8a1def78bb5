/*
 * Paints points into the base class's pixel buffer until a deadline passes, and can write the
 * picture so far to a file at intervals. Each point is painted first, then the deadline is
 * checked, then a save may fall due. Intermediate and final images share one copying routine; they
 * differ in that an intermediate one puts the unblended buffer back, while the final one leaves it
 * blended. A failed intermediate save is reported and painting goes on.
 */
#include "tools/cEvalueSimpleRGBA255Sec.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <vector>

#include "tools/cEvalueDeadline.h"
#include "tools/cTemporaryOutputFile.h"
#include "tools/fipImage.h"

// An interval of -1 means no intermediate images, which a missing or empty file name or a negative
// interval leads to; 0 makes a save due at every point. The parameters hide the members of the
// same names, so this-> reads the adjusted values. The class must therefore declare file name,
// interval and next save time in this order.
cEvalueSimpleRGBA255Sec::cEvalueSimpleRGBA255Sec(unsigned int uiWidth, unsigned int uiHeight,
                                                 const cEvalueDeadline& deadline,
                                                 const char* szIntermediateFileName,
                                                 int iSaveInterval)
    : cEvalueSimpleRGBA255(uiWidth, uiHeight),
      deadline(deadline),
      szIntermediateFileName(szIntermediateFileName == nullptr ? "" : szIntermediateFileName),
      iSaveInterval(this->szIntermediateFileName.empty() || iSaveInterval < 0 ? -1 : iSaveInterval),
      tNextSaveTime(deadline.getStartTime() + (this->iSaveInterval < 0 ? 0 : this->iSaveInterval)) {
}

cEvalueSimpleRGBA255Sec::~cEvalueSimpleRGBA255Sec() = default;

bool cEvalueSimpleRGBA255Sec::evaluePosition(const qel::cVectorPosition& vPosition,
                                             const std::list<qel::cVectorProperty>& vProperties) {
    const bool bGoOn = cEvalueSimpleRGBA255::evaluePosition(vPosition, vProperties);
    if (deadline.isExceeded()) return false;
    if (iSaveInterval >= 0 && cEvalueDeadline::now() >= tNextSaveTime) {
        saveIntermediateImage();
        // Counted from the end of the save, so a slow save cannot make the next one due at once.
        // With interval 60, a save begun at 1060 and done at 1065 is followed by one at 1125.
        tNextSaveTime = cEvalueDeadline::now() + iSaveInterval;
    }
    return bGoOn;
}

// Blends the background into the buffer itself, so it belongs after the last point. The caller
// owns the image.
fipImage* cEvalueSimpleRGBA255Sec::convertToFipImage() {
    colorWithBackgroundColor();
    return copyBufferToImage();
}

bool cEvalueSimpleRGBA255Sec::isEvaluationStopped() const {
    return deadline.isExceeded();
}

const cEvalueDeadline& cEvalueSimpleRGBA255Sec::getDeadline() const {
    return deadline;
}

fipImage* cEvalueSimpleRGBA255Sec::buildIntermediateImage() {
    // Without a background colour nothing is blended, and the second buffer can be spared.
    if (!bBackgroundColorExists || pImageData == nullptr) return copyBufferToImage();
    // Blending changes the buffer; the points still to come must be painted
    // on the unblended one, or the final image would depend on how many
    // intermediate images were saved.
    std::vector<unsigned char> vecSaved(pImageData, pImageData + getBufferSize());
    colorWithBackgroundColor();
    fipImage* pImage = copyBufferToImage();
    std::memcpy(pImageData, vecSaved.data(), vecSaved.size());
    return pImage;
}

// Returns a new image that the caller must delete, or null when there is no buffer or the library
// could not create the bitmap.
fipImage* cEvalueSimpleRGBA255Sec::copyBufferToImage() const {
    if (pImageData == nullptr) return nullptr;
    std::unique_ptr<fipImage> pImage(new fipImage(FIT_BITMAP, uiWidth, uiHeight, 32));
    if (!pImage->isValid()) return nullptr;
    pImage->setTransparent(true);
    if (bBackgroundColorExists) {
        tagRGBQUAD background{};
        background.rgbReserved = backgroundColor[0];
        // The background colour is stored as alpha, red, green, blue, like the pixels of the
        // buffer.
        background.rgbRed = backgroundColor[1];
        background.rgbGreen = backgroundColor[2];
        background.rgbBlue = backgroundColor[3];
        pImage->setFileBkColor(&background);
    }
    // The buffer runs by columns and the image by rows: square tiles keep
    // both in the cache while one is copied into the other.
    constexpr unsigned int uiTile = 64;
    for (unsigned int uiTileX = 0; uiTileX < uiWidth; uiTileX += uiTile) {
        for (unsigned int uiTileY = 0; uiTileY < uiHeight; uiTileY += uiTile) {
            copyTileToImage(*pImage, uiTileX, uiTileY, uiTile);
        }
    }
    return pImage.release();
}

void cEvalueSimpleRGBA255Sec::copyTileToImage(fipImage& image, unsigned int uiFirstX,
                                              unsigned int uiFirstY, unsigned int uiSize) const {
    // The last tile is cut at the edge: for a width of 100 the second one runs from 64 to 64 + 36.
    // Taking the minimum of the remainder also keeps the sum from exceeding the width.
    const unsigned int uiEndX = uiFirstX + std::min(uiSize, uiWidth - uiFirstX);
    const unsigned int uiEndY = uiFirstY + std::min(uiSize, uiHeight - uiFirstY);
    for (unsigned int uiY = uiFirstY; uiY < uiEndY; ++uiY) {
        // The image is 32 bits deep: four bytes a pixel in the library's order.
        BYTE* pLine = image.getScanLine(uiY);
        if (pLine == nullptr) return;
        for (unsigned int uiX = uiFirstX; uiX < uiEndX; ++uiX) {
            // Column by column, four bytes a point: with height 10, the point x = 2, y = 3 starts
            // at (2 * 10 + 3) * 4 = 92. The wide type keeps large images from overflowing 32 bits.
            const unsigned char* pPoint =
                pImageData + (static_cast<std::size_t>(uiX) * uiHeight + uiY) * 4;
            BYTE* pPixel = pLine + static_cast<std::size_t>(uiX) * 4;
            // The buffer puts alpha first. The library's byte order depends on the platform, so
            // its index constants are used and the four bytes cannot be copied as a block.
            pPixel[FI_RGBA_ALPHA] = pPoint[0];
            pPixel[FI_RGBA_RED] = pPoint[1];
            pPixel[FI_RGBA_GREEN] = pPoint[2];
            pPixel[FI_RGBA_BLUE] = pPoint[3];
        }
    }
}

void cEvalueSimpleRGBA255Sec::saveIntermediateImage() {
    bool bSaved = false;
    try {
        cTemporaryOutputFile output(szIntermediateFileName);
        // A pipe or a device gets the final image only.
        if (output.isWrittenDirectly()) return;
        std::unique_ptr<fipImage> pImage(buildIntermediateImage());
        if (pImage != nullptr) {
            // The order matters: the picture goes to the temporary name, and commit runs only
            // after a complete save, so a failed save is never committed.
            bSaved = output.isCreated() && pImage->save(output.getTemporaryName().c_str()) &&
                     output.commit();
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory for an intermediate image costs only that image; the exception
        // does not reach the evaluation.
        bSaved = false;
    }
    if (!bSaved) {
        std::cerr << "Error: Couldn't save to the file \"" << szIntermediateFileName << "\" ."
                  << std::endl;
    }
}
