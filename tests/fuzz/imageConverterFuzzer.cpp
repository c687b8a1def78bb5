// libFuzzer entry of the image converter: a fault found by the round trip
// checks aborts, so that the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "imageConverterFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize) {
    const std::string szFault = qelFuzz::runImageConverter(pData, uiSize);
    if (!szFault.empty()) {
        std::fprintf(stderr, "image converter fault: %s\n", szFault.c_str());
        std::abort();
    }
    return 0;
}
