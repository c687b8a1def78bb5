/*
 * Puts checks for a missing bitmap, null arguments and values beyond int in front of calls to the
 * FreeImage C interface. Once an object is constructed, its bitmap pointer changes only through
 * replaceBitmap(), which loading, unloading and the conversions share. The constructors call
 * addInstance() before they use the library, and the destructor frees the bitmap before
 * removeInstance(), which may shut the library down. Loading compares the pixel count with a
 * limit, as early as the format allows, and saving falls back to 24 bits for 32-bit images.
 */
#include "tools/fipImage.h"

#include <climits>
#include <cmath>
#include <fstream>

#include "tools/nImageFileSize.h"

// Both values are set before the constructors of static objects run, so a wrapper that is itself a
// static object of another source file is counted correctly.
unsigned long fipImage::ulImageInstances = 0;
bool fipImage::bFreeImageInitialised = false;

namespace {

// A channel of 0 to 1 in 8 bits; values beyond are clipped, NaN is 0.
BYTE floatToByte(float fValue) {
    // The negated comparison is what catches NaN: NaN > 0 is false, so it leaves here and does not
    // reach lround().
    if (!(fValue > 0.0F)) return 0;
    if (fValue >= 1.0F) return 255;
    // The clipping above keeps the product within 0 to 255, so the cast loses nothing. lround()
    // rounds halves away from zero: 0.5 gives 127.5 and thus 128.
    return static_cast<BYTE>(std::lround(fValue * 255.0F));
}

// Floating-point colours (with alpha) in 8 bits per channel: the library
// itself converts only 16-bit colours.
FIBITMAP* floatColorsToBytes(FIBITMAP* pFloats, bool bAlpha) {
    const unsigned int uiWidth = FreeImage_GetWidth(pFloats);
    const unsigned int uiHeight = FreeImage_GetHeight(pFloats);
    FIBITMAP* pBytes =
        FreeImage_Allocate(static_cast<int>(uiWidth), static_cast<int>(uiHeight), bAlpha ? 32 : 24);
    if (pBytes == nullptr) return nullptr;
    // The input has this many floats per pixel and the output as many bytes (24 bits are 3, 32
    // bits are 4), so one step serves both pointers.
    const unsigned int uiChannels = bAlpha ? 4 : 3;
    for (unsigned int uiY = 0; uiY < uiHeight; ++uiY) {
        // The row address is fetched anew for each row because rows are padded to a multiple of 4
        // bytes: 5 pixels of 24 bits take 15 bytes, but the next row begins after 16.
        const float* pIn =
            reinterpret_cast<const float*>(FreeImage_GetScanLine(pFloats, static_cast<int>(uiY)));
        BYTE* pOut = FreeImage_GetScanLine(pBytes, static_cast<int>(uiY));
        for (unsigned int uiX = 0; uiX < uiWidth; ++uiX, pIn += uiChannels, pOut += uiChannels) {
            // The floats lie in the order red, green, blue, alpha, while the byte order depends on
            // the platform; the FI_RGBA constants give the right offsets.
            pOut[FI_RGBA_RED] = floatToByte(pIn[0]);
            pOut[FI_RGBA_GREEN] = floatToByte(pIn[1]);
            pOut[FI_RGBA_BLUE] = floatToByte(pIn[2]);
            if (bAlpha) pOut[FI_RGBA_ALPHA] = floatToByte(pIn[3]);
        }
    }
    return pBytes;
}

// The library addresses sizes and coordinates as int.
bool fitsInt(unsigned long ulValue) {
    // Tested before any narrowing cast: where unsigned long has 64 bits, 4294967297 would
    // otherwise become 1 and address a wrong pixel.
    return ulValue <= static_cast<unsigned long>(INT_MAX);
}

// Covers only the casts; whether the pixel lies inside the bitmap is left to the library, which
// answers FALSE if not.
bool coordinatesFit(unsigned long ulX, unsigned long ulY) {
    return fitsInt(ulX) && fitsInt(ulY);
}

}  // namespace

fipImage::fipImage() : pBitmap(nullptr) {
    addInstance();
}

fipImage::fipImage(FREE_IMAGE_TYPE imageType, unsigned long ulWidth, unsigned long ulHeight,
                   unsigned int uiBitsPerPixel)
    : pBitmap(nullptr) {
    // Has to come before the early return: the destructor counts down for a wrapper without bitmap
    // too.
    addInstance();
    if (ulWidth == 0 || ulHeight == 0 || !fitsInt(ulWidth) || !fitsInt(ulHeight) ||
        uiBitsPerPixel > static_cast<unsigned int>(INT_MAX)) {
        return;
    }
    pBitmap = FreeImage_AllocateT(imageType, static_cast<int>(ulWidth), static_cast<int>(ulHeight),
                                  static_cast<int>(uiBitsPerPixel), 0, 0, 0);
}

fipImage::fipImage(const fipImage& image) : pBitmap(nullptr) {
    addInstance();
    // A failed clone leaves the copy without bitmap and throws nothing, so isValid() on the copy
    // tells whether it worked.
    if (image.pBitmap != nullptr) pBitmap = FreeImage_Clone(image.pBitmap);
}

// The bitmap goes first, because removeInstance() de-initialises the library when this was the
// last wrapper.
fipImage::~fipImage() {
    unload();
    removeInstance();
}

bool fipImage::isValid() const {
    return pBitmap != nullptr;
}

unsigned long fipImage::getWidth() const {
    return pBitmap == nullptr ? 0 : FreeImage_GetWidth(pBitmap);
}

unsigned long fipImage::getHeight() const {
    return pBitmap == nullptr ? 0 : FreeImage_GetHeight(pBitmap);
}

unsigned int fipImage::getBitsPerPixel() const {
    return pBitmap == nullptr ? 0 : FreeImage_GetBPP(pBitmap);
}

// FIC_RGB is also the answer without a bitmap; only isValid() tells the two cases apart.
FREE_IMAGE_COLOR_TYPE fipImage::getColorType() const {
    return pBitmap == nullptr ? FIC_RGB : FreeImage_GetColorType(pBitmap);
}

unsigned int fipImage::getPaletteSize() const {
    return pBitmap == nullptr ? 0 : FreeImage_GetColorsUsed(pBitmap);
}

// Points into the held bitmap, so it must not be used after a load, a conversion or unload().
tagRGBQUAD* fipImage::getPalette() const {
    return pBitmap == nullptr ? nullptr : FreeImage_GetPalette(pBitmap);
}

bool fipImage::hasFileBkColor() const {
    return pBitmap != nullptr && FreeImage_HasBackgroundColor(pBitmap) != 0;
}

bool fipImage::getFileBkColor(tagRGBQUAD* pColor) const {
    return pBitmap != nullptr && pColor != nullptr &&
           FreeImage_GetBackgroundColor(pBitmap, pColor) != 0;
}

// A null colour is passed on here, unlike in the pixel methods: the library takes it as a request
// to remove the background colour.
bool fipImage::setFileBkColor(tagRGBQUAD* pColor) {
    return pBitmap != nullptr && FreeImage_SetBackgroundColor(pBitmap, pColor) != 0;
}

bool fipImage::getPixelColor(unsigned long ulX, unsigned long ulY, tagRGBQUAD* pColor) const {
    return pBitmap != nullptr && pColor != nullptr && coordinatesFit(ulX, ulY) &&
           FreeImage_GetPixelColor(pBitmap, static_cast<unsigned>(ulX), static_cast<unsigned>(ulY),
                                   pColor) != 0;
}

bool fipImage::setPixelColor(unsigned long ulX, unsigned long ulY, tagRGBQUAD* pColor) {
    return pBitmap != nullptr && pColor != nullptr && coordinatesFit(ulX, ulY) &&
           FreeImage_SetPixelColor(pBitmap, static_cast<unsigned>(ulX), static_cast<unsigned>(ulY),
                                   pColor) != 0;
}

BYTE* fipImage::getScanLine(unsigned long ulLine) const {
    // The bound is tested here because the library only computes an address from the row number.
    // With a height of 10, row 9 is the last one given out.
    if (pBitmap == nullptr || ulLine >= getHeight()) return nullptr;
    return FreeImage_GetScanLine(pBitmap, static_cast<int>(ulLine));
}

// Indexes exist for bitmaps of up to 8 bits; deeper ones answer false and need getPixelColor().
bool fipImage::getPixelIndex(unsigned long ulX, unsigned long ulY, unsigned char* pIndex) const {
    return pBitmap != nullptr && pIndex != nullptr && coordinatesFit(ulX, ulY) &&
           FreeImage_GetPixelIndex(pBitmap, static_cast<unsigned>(ulX), static_cast<unsigned>(ulY),
                                   pIndex) != 0;
}

bool fipImage::setPixelIndex(unsigned long ulX, unsigned long ulY, unsigned char* pIndex) {
    return pBitmap != nullptr && pIndex != nullptr && coordinatesFit(ulX, ulY) &&
           FreeImage_SetPixelIndex(pBitmap, static_cast<unsigned>(ulX), static_cast<unsigned>(ulY),
                                   pIndex) != 0;
}

bool fipImage::isGrayscale() const {
    return pBitmap != nullptr && FreeImage_GetColorType(pBitmap) == FIC_MINISBLACK;
}

bool fipImage::convertToGrayscale() {
    if (pBitmap == nullptr) return false;
    FIBITMAP* pConverted = FreeImage_ConvertToGreyscale(pBitmap);
    if (pConverted == nullptr) return false;
    // Replaced only once the conversion exists, so that a failure above leaves the old bitmap in
    // place.
    replaceBitmap(pConverted);
    return isGrayscale();
}

bool fipImage::convertToStandardBitmap() {
    if (pBitmap == nullptr) return false;
    FIBITMAP* pConverted = nullptr;
    switch (FreeImage_GetImageType(pBitmap)) {
        case FIT_BITMAP:
            return true;
        case FIT_RGB16:
            pConverted = FreeImage_ConvertTo24Bits(pBitmap);
            break;
        case FIT_RGBA16:
            pConverted = FreeImage_ConvertTo32Bits(pBitmap);
            break;
        case FIT_RGBF:
            pConverted = floatColorsToBytes(pBitmap, false);
            break;
        case FIT_RGBAF:
            pConverted = floatColorsToBytes(pBitmap, true);
            break;
        default:
            // TRUE stretches the values found in the image to the full range: in 16-bit grey
            // running from 1000 to 3000, 1000 becomes 0 and 3000 becomes 255.
            pConverted = FreeImage_ConvertToStandardType(pBitmap, TRUE);
            break;
    }
    if (pConverted == nullptr) return false;
    replaceBitmap(pConverted);
    return true;
}

bool fipImage::isTransparent() {
    return pBitmap != nullptr && FreeImage_IsTransparent(pBitmap) != 0;
}

void fipImage::setTransparent(bool bTransparent) {
    if (pBitmap != nullptr) FreeImage_SetTransparent(pBitmap, bTransparent ? TRUE : FALSE);
}

bool fipImage::load(const char* szFileName) {
    return load(szFileName, ulMaxLoadPixels);
}

bool fipImage::load(const char* szFileName, unsigned long long ulMaxPixels) {
    if (szFileName == nullptr) return false;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(szFileName, 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(szFileName);
    if (format == FIF_UNKNOWN) return false;
    if (nImageFileSize::isKnownFormat(format)) {
        // The library's loader of these formats cannot be trusted with the
        // header: read the size first.
        unload();
        std::ifstream file(szFileName, std::ios::binary);
        unsigned long long ulPixels = 0;
        // A count equal to the limit passes: with the default limit 16384 x 16384 is accepted and
        // 16385 x 16384 refused. The unload() above makes this return leave no bitmap.
        if (!nImageFileSize::readPixels(file, format, ulPixels) || ulPixels > ulMaxPixels) {
            return false;
        }
    }
    if (FreeImage_FIFSupportsNoPixels(format)) {
        replaceBitmap(FreeImage_Load(format, szFileName, FIF_LOAD_NOPIXELS));
        if (pBitmap == nullptr) return false;
        // Taken before unload(), after which loadedPixels() would answer 0. The bitmap of this
        // first pass has a size but no pixels, so it must not stay.
        const unsigned long long ulPixels = loadedPixels();
        unload();
        if (ulPixels > ulMaxPixels) return false;
    }
    replaceBitmap(FreeImage_Load(format, szFileName, 0));
    // A loader may read a size other than the header's: nothing larger is kept.
    if (pBitmap != nullptr && loadedPixels() > ulMaxPixels) unload();
    return pBitmap != nullptr;
}

unsigned long long fipImage::loadedPixels() const {
    // Widened before multiplying: with a 32-bit unsigned long, 65536 x 65536 would wrap to 0 and
    // pass every limit.
    return static_cast<unsigned long long>(getWidth()) * getHeight();
}

void fipImage::unload() {
    replaceBitmap(nullptr);
}

bool fipImage::save(const char* szFileName) const {
    if (pBitmap == nullptr || szFileName == nullptr) return false;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(szFileName);
    if (format == FIF_UNKNOWN) return false;
    const int iBits = static_cast<int>(FreeImage_GetBPP(pBitmap));
    // Depth support and the save itself both have to succeed; a 32-bit image that fails either
    // goes on to the 24-bit attempt, other depths end with false.
    if (FreeImage_FIFSupportsExportBPP(format, iBits) &&
        FreeImage_Save(format, pBitmap, szFileName, 0) != 0) {
        return true;
    }
    // Formats without alpha (JPEG takes 32 bits only as CMYK) get the colours alone.
    if (iBits != 32 || !FreeImage_FIFSupportsExportBPP(format, 24)) return false;
    // A temporary bitmap that this method must release itself; the held one stays as it is.
    FIBITMAP* pConverted = FreeImage_ConvertTo24Bits(pBitmap);
    if (pConverted == nullptr) return false;
    const bool bSaved = FreeImage_Save(format, pConverted, szFileName, 0) != 0;
    FreeImage_Unload(pConverted);
    return bSaved;
}

unsigned long fipImage::getNumberOfInstances() {
    return ulImageInstances;
}

bool fipImage::isLibraryInitialised() {
    return bFreeImageInitialised;
}

void fipImage::addInstance() {
    if (!bFreeImageInitialised) {
        FreeImage_Initialise(FALSE);
        bFreeImageInitialised = true;
    }
    ++ulImageInstances;
}

void fipImage::removeInstance() {
    if (ulImageInstances > 0) --ulImageInstances;
    // Clearing the flag lets the next wrapper initialise the library again.
    if (ulImageInstances == 0 && bFreeImageInitialised) {
        FreeImage_DeInitialise();
        bFreeImageInitialised = false;
    }
}

// Takes ownership of the new bitmap; null just drops the old one. The held bitmap itself must not
// be passed, as it would be freed and then kept.
void fipImage::replaceBitmap(FIBITMAP* pNewBitmap) {
    if (pBitmap != nullptr) FreeImage_Unload(pBitmap);
    pBitmap = pNewBitmap;
}
