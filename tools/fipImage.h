// A small owner of one FreeImage bitmap: allocation, copying, loading and
// saving by file name, and pixel, palette and background access. The
// library is initialised while at least one wrapper lives.
#ifndef QEL_TOOLS_FIPIMAGE_H
#define QEL_TOOLS_FIPIMAGE_H

#include <FreeImage.h>

class fipImage {
public:
    // A wrapper without bitmap.
    fipImage();
    // A new bitmap of that type, size and depth; without bitmap when the
    // library refuses it, and for a width or height of 0 or beyond what the
    // library can address.
    fipImage(FREE_IMAGE_TYPE imageType, unsigned long ulWidth, unsigned long ulHeight,
             unsigned int uiBitsPerPixel);
    // An independent copy of the other's bitmap.
    fipImage(const fipImage& image);
    fipImage& operator=(const fipImage&) = delete;
    ~fipImage();

    // Whether a bitmap is held; the queries below answer 0, null or false
    // without one.
    bool isValid() const;

    unsigned long getWidth() const;
    unsigned long getHeight() const;
    unsigned int getBitsPerPixel() const;
    FREE_IMAGE_COLOR_TYPE getColorType() const;
    unsigned int getPaletteSize() const;
    tagRGBQUAD* getPalette() const;

    bool hasFileBkColor() const;
    bool getFileBkColor(tagRGBQUAD* pColor) const;
    bool setFileBkColor(tagRGBQUAD* pColor);

    // Pixel access at (x, y); false, nothing changed, outside the bitmap.
    bool getPixelColor(unsigned long ulX, unsigned long ulY, tagRGBQUAD* pColor) const;
    bool setPixelColor(unsigned long ulX, unsigned long ulY, tagRGBQUAD* pColor);
    bool getPixelIndex(unsigned long ulX, unsigned long ulY, unsigned char* pIndex) const;
    bool setPixelIndex(unsigned long ulX, unsigned long ulY, unsigned char* pIndex);

    // The bytes of one row of the bitmap (row 0 at the bottom), for writing
    // many pixels at once; null without bitmap or outside it.
    BYTE* getScanLine(unsigned long ulLine) const;

    // A greyscale image: the colour type "minimum is black".
    bool isGrayscale() const;
    // Replaces the bitmap by its greyscale conversion; the former bitmap is
    // released. False, the bitmap kept, when the conversion fails.
    bool convertToGrayscale();
    // Replaces a bitmap of more than 8 bits per channel (16-bit colour or
    // grey, floating point) by one of 8 bits per channel, which gives pixel
    // colours; true for a bitmap that has them already. False, the bitmap
    // kept, when the conversion fails.
    bool convertToStandardBitmap();
    bool isTransparent();
    void setTransparent(bool bTransparent);

    // The most pixels a loaded image may have (16384 x 16384): a hostile
    // header must not make the library allocate beyond that.
    static constexpr unsigned long long ulMaxLoadPixels = 1ULL << 28;

    // Loads the file, its format taken from its signature, else from its
    // name's ending. An unknown format keeps the held bitmap; a failed load
    // leaves none.
    bool load(const char* szFileName);
    // The same, refusing (no bitmap left) an image of more pixels than given:
    // before its pixels are read where the size can be read first (by the
    // library, or from the header for the formats whose loader cannot stop
    // after it), else after loading.
    bool load(const char* szFileName, unsigned long long ulMaxPixels);
    // Releases the bitmap.
    void unload();
    // Saves in the format that the name's ending selects. A bitmap of a
    // depth that the format cannot store (a 32-bit image as JPEG, say) is
    // saved as its 24-bit conversion.
    bool save(const char* szFileName) const;

    // The number of wrappers alive and whether the library is initialised.
    static unsigned long getNumberOfInstances();
    static bool isLibraryInitialised();

private:
    // Initialises the library for the first wrapper alive.
    static void addInstance();
    // De-initialises the library when the last wrapper goes.
    static void removeInstance();
    // Holds the new bitmap in place of the old one, which is released.
    void replaceBitmap(FIBITMAP* pNewBitmap);
    // Width times height of the held bitmap.
    unsigned long long loadedPixels() const;

    FIBITMAP* pBitmap;

    static unsigned long ulImageInstances;
    static bool bFreeImageInitialised;
};

#endif
