// The body of the image converter's fuzzer, shared by the fuzzer program and
// the replay test. An input is an image file: it is loaded as the converter
// loads it, and a small image is converted in every mode. Each object must
// store in the compressed form and read back, and the simple conversion must
// evaluate back into an image of the same size.
#ifndef QEL_TESTS_FUZZ_IMAGECONVERTERFUZZBODY_H
#define QEL_TESTS_FUZZ_IMAGECONVERTERFUZZBODY_H

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "converter/nColorReduction.h"
#include "converter/nConvertOptimized.h"
#include "converter/nConvertReduced.h"
#include "converter/nConvertSimple.h"
#include "elements/cQelElement.h"
#include "elements/cRoot.h"
#include "tools/fipImage.h"
#include "tools/nConvertFromQel.h"

namespace qelFuzz {

// Larger images only slow the runs down: the conversions do the same per area.
constexpr unsigned long ulMaxFuzzPixels = 64 * 64;

struct ElementDeleter {
    void operator()(qel::cQelElement* pElement) const { qel::cQelElement::deleteObject(pElement); }
};
using ElementPtr = std::unique_ptr<qel::cQelElement, ElementDeleter>;

// The image is loaded from a file, as the converter does; one file per
// process, removed at its end.
class FuzzImageFile {
public:
    FuzzImageFile() {
        char szTemplate[] = "/tmp/qelImageFuzzXXXXXX";
        const int iFile = mkstemp(szTemplate);
        if (iFile >= 0) {
            close(iFile);
            szName = szTemplate;
        }
    }
    ~FuzzImageFile() {
        if (!szName.empty()) unlink(szName.c_str());
    }
    FuzzImageFile(const FuzzImageFile&) = delete;
    FuzzImageFile& operator=(const FuzzImageFile&) = delete;

    bool write(const uint8_t* pData, size_t uiSize) const {
        std::ofstream out(szName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(uiSize));
        return !szName.empty() && static_cast<bool>(out);
    }
    const std::string& name() const { return szName; }

private:
    std::string szName;
};

// The fault found with the object of one conversion (released here), or an
// empty text.
inline std::string checkObject(qel::cRoot* pRoot, const char* szMode, bool bMayBeNull) {
    if (pRoot == nullptr) {
        return bMayBeNull ? "" : std::string(szMode) + " conversion gives no object";
    }
    ElementPtr owner(pRoot);
    std::ostringstream out;
    if (!pRoot->store(out)) return std::string(szMode) + " object does not store";
    std::istringstream in(out.str());
    int iStatus = 0;
    ElementPtr again(qel::cQelElement::restore(in, &iStatus));
    if (again == nullptr || iStatus != 0) {
        return std::string(szMode) + " object does not read back from its compressed form";
    }
    return "";
}

inline std::string checkSimple(const fipImage& image) {
    qel::cRoot* pRoot = nConvertToQel::convert(image);
    if (pRoot == nullptr) return "simple conversion gives no object";
    ElementPtr owner(pRoot);
    int iStatus = 0;
    std::unique_ptr<fipImage> pBack(nConvertFromQel::convertToFipImage(*pRoot, 0, &iStatus));
    if (pBack == nullptr || iStatus != 0) return "simple object evaluates into no image";
    if (pBack->getWidth() != image.getWidth() || pBack->getHeight() != image.getHeight()) {
        return "simple object evaluates into an image of another size";
    }
    owner.release();
    return checkObject(pRoot, "simple", false);
}

// The options of the colour reduction and the reduced mode come from the
// bytes' sum, so that one input always takes the same path.
inline std::string runImageConverter(const uint8_t* pData, size_t uiSize) {
    static const FuzzImageFile file;
    if (uiSize == 0 || !file.write(pData, uiSize)) return "";
    fipImage image;
    if (!image.load(file.name().c_str(), ulMaxFuzzPixels) || !image.convertToStandardBitmap())
        return "";
    const unsigned long ulPixels = image.getWidth() * image.getHeight();
    if (ulPixels == 0 || ulPixels > ulMaxFuzzPixels) return "";
    unsigned int uiChoice = 0;
    for (size_t i = 0; i < uiSize; ++i) uiChoice += pData[i];

    std::string szFault = checkSimple(image);
    if (!szFault.empty()) return szFault;
    szFault = checkObject(nConvertToQel::convertOptimized(image, true, false), "compressed", true);
    if (!szFault.empty()) return szFault;
    szFault = checkObject(nConvertToQel::convertOptimized(image, (uiChoice & 1) != 0, true),
                          "compressed corrected", true);
    if (!szFault.empty()) return szFault;

    fipImage reduced(image);
    if ((uiChoice & 2) != 0) nConvertToQel::reduceColors(reduced, 8 + (uiChoice >> 4) % 32, 0);
    if ((uiChoice & 4) != 0) nConvertToQel::reduceColors(reduced, 0, 0.5);
    return checkObject(
        nConvertToQel::convertReduced(
            reduced, (uiChoice & 8) != 0, 2, 1, 16 + (uiChoice >> 4) % 16, (uiChoice >> 8) % 4,
            (uiChoice & 16) != 0, (uiChoice & 32) != 0, (uiChoice & 64) != 0, (uiChoice & 128) != 0,
            (uiChoice & 256) == 0, (uiChoice >> 9) % 4, ((uiChoice >> 11) % 3) * 0.5),
        "reduced", true);
}

}  // namespace qelFuzz

#endif
