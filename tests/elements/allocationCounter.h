// Replaces the global operator new of the one test program that includes
// this header, so that its tests can count what an operation allocates.
#ifndef QEL_TESTS_ELEMENTS_ALLOCATIONCOUNTER_H
#define QEL_TESTS_ELEMENTS_ALLOCATIONCOUNTER_H

#include <cstdlib>
#include <new>

namespace qelTest {

// Every call of the global operator new so far.
inline unsigned long long ulAllocations = 0;

}  // namespace qelTest

// The compiler sees free() take what these operators' malloc() gave, which is right here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t uiSize) {
    ++qelTest::ulAllocations;
    if (void* pMemory = std::malloc(uiSize == 0 ? 1 : uiSize)) return pMemory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t uiSize) {
    return operator new(uiSize);
}
void operator delete(void* pMemory) noexcept {
    std::free(pMemory);
}
void operator delete[](void* pMemory) noexcept {
    std::free(pMemory);
}
void operator delete(void* pMemory, std::size_t) noexcept {
    std::free(pMemory);
}
void operator delete[](void* pMemory, std::size_t) noexcept {
    std::free(pMemory);
}
#pragma GCC diagnostic pop

#endif
