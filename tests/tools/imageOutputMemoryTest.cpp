// What the image output holds while it evaluates, counted in bytes (this
// program keeps the bytes that the global operator new has handed out and
// not yet taken back, and their peak): the general path's point list
// follows the pixels, not the properties in force at each point.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "elements/cQelElement.h"
#include "tests/tools/objectTestSupport.h"
#include "tools/fipImage.h"
#include "tools/nConvertFromQel.h"

namespace {

std::size_t uiBytesInUse = 0;
std::size_t uiPeakBytes = 0;

}  // namespace

// The compiler sees free() take what these operators' malloc() gave, which is right here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t uiSize) {
    void* pMemory = std::malloc(uiSize == 0 ? 1 : uiSize);
    if (pMemory == nullptr) throw std::bad_alloc();
    uiBytesInUse += malloc_usable_size(pMemory);
    uiPeakBytes = std::max(uiPeakBytes, uiBytesInUse);
    return pMemory;
}
void* operator new[](std::size_t uiSize) {
    return operator new(uiSize);
}
// The image library asks for memory without exceptions.
void* operator new(std::size_t uiSize, const std::nothrow_t&) noexcept {
    try {
        return operator new(uiSize);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t uiSize, const std::nothrow_t&) noexcept {
    return operator new(uiSize, std::nothrow);
}
void operator delete(void* pMemory) noexcept {
    if (pMemory != nullptr) uiBytesInUse -= malloc_usable_size(pMemory);
    std::free(pMemory);
}
void operator delete[](void* pMemory) noexcept {
    operator delete(pMemory);
}
void operator delete(void* pMemory, std::size_t) noexcept {
    operator delete(pMemory);
}
void operator delete[](void* pMemory, std::size_t) noexcept {
    operator delete(pMemory);
}
void operator delete(void* pMemory, const std::nothrow_t&) noexcept {
    operator delete(pMemory);
}
void operator delete[](void* pMemory, const std::nothrow_t&) noexcept {
    operator delete(pMemory);
}
#pragma GCC diagnostic pop

namespace {

using qelTest::ObjectPtr;

// A greyscale picture of uiSize x uiSize points, walked by two areas,
// under uiDepth nested grey properties.
std::string nestedGreysXml(unsigned int uiSize, unsigned int uiDepth) {
    const std::string szMax = std::to_string(uiSize - 1);
    std::string szText =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<domains>\n<dim count=\"2\">\n"
        "<dimension number=\"1\" direction=\"horizontal\"/>\n"
        "<dimension number=\"2\" direction=\"vertical\"/>\n<vector elements=\"2\">\n"
        "<naturalNumber max=\"" +
        szMax + "\" />\n<naturalNumber max=\"" + szMax +
        "\" />\n</vector>\n</dim>\n<property name=\"colorGrayscale\" >\n"
        "<vector elements=\"1\">\n<naturalNumberB bit=\"8\" />\n</vector>\n</property>\n"
        "</domains>\n<main_qel_object>\n";
    for (unsigned int i = 0; i < uiDepth; ++i) {
        szText += "<property>\n<vector type=\"property.colorGrayscale\">\n<value>" +
                  std::to_string(i % 256) + "</value>\n</vector>\n";
    }
    szText += "<area define_variable=\"1\">\n<vector type=\"subarea\">\n<value>0</value>\n<value>" +
              szMax +
              "</value>\n</vector>\n<area define_variable=\"2\">\n<vector type=\"subarea\">\n"
              "<value>0</value>\n<value>" +
              szMax +
              "</value>\n</vector>\n<point>\n<vector type=\"position\">\n<variable>1</variable>\n"
              "<variable>2</variable>\n</vector>\n</point>\n</area>\n</area>\n";
    for (unsigned int i = 0; i < uiDepth; ++i) szText += "</property>\n";
    return szText + "</main_qel_object>\n</root>\n";
}

struct Rendering {
    int iGrey = -1;               // of the pixel (1, 1)
    std::size_t uiPeakBytes = 0;  // beyond what was in use before
};

Rendering render(unsigned int uiSize, unsigned int uiDepth) {
    std::istringstream in(nestedGreysXml(uiSize, uiDepth));
    int iStatus = 99;
    ObjectPtr pObject(qel::cQelElement::restoreXml(in, &iStatus));
    EXPECT_EQ(iStatus, 0);
    Rendering rendering;
    if (pObject == nullptr) return rendering;
    qelTest::CaughtStream out(std::cout);
    const std::size_t uiBefore = uiBytesInUse;
    uiPeakBytes = uiBefore;
    std::unique_ptr<fipImage> pImage(nConvertFromQel::convertToFipImage(*pObject));
    rendering.uiPeakBytes = uiPeakBytes - uiBefore;
    unsigned char uiGrey = 0;
    if (pImage != nullptr && pImage->getPixelIndex(1, 1, &uiGrey)) rendering.iGrey = uiGrey;
    return rendering;
}

TEST(imageOutputMemory, TheGeneralPathHoldsNoPropertyListPerPoint) {
    // 1024 points, all held until the list is tidied at the end. The deep
    // object hands each of them 400 grey vectors, of which the greatest
    // (255) is drawn; holding them would take some 20 MB more.
    const unsigned int uiSize = 32;
    const Rendering shallow = render(uiSize, 1);
    const Rendering deep = render(uiSize, 400);
    EXPECT_EQ(shallow.iGrey, 0);
    EXPECT_EQ(deep.iGrey, 255);
    // The deep object may hold its list in force a few times over while it
    // is walked (400 vectors), no vector more per point.
    EXPECT_LT(deep.uiPeakBytes, shallow.uiPeakBytes + 400 * 1024)
        << "shallow " << shallow.uiPeakBytes << " deep " << deep.uiPeakBytes;
}

}  // namespace
