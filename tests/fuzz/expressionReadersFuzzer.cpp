// libFuzzer entry of the expression readers: a fault found by the round trip
// checks aborts, so that the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "expressionReadersFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize) {
    const std::string szFault = qelFuzz::runExpressionReaders(pData, uiSize);
    if (!szFault.empty()) {
        std::fprintf(stderr, "expression readers fault: %s\n", szFault.c_str());
        std::abort();
    }
    return 0;
}
