#include "elements/nPoolMemory.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qel {

namespace nPoolMemory {

namespace {

constexpr std::size_t uiSlabAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

#if defined(__linux__) && defined(MADV_HUGEPAGE)

// A chunk on a boundary of its own size, which a huge page needs; the
// advice is only a wish, a system without huge pages gives small ones. The
// chunk is faulted in at once, which is cheaper than page by page.
char* newChunk() {
    const std::size_t uiMapped = 2 * uiChunkBytes;
    void* pMapped =
        mmap(nullptr, uiMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pMapped == MAP_FAILED) throw std::bad_alloc();
    const auto uiStart = reinterpret_cast<std::uintptr_t>(pMapped);
    const std::uintptr_t uiAligned = (uiStart + uiChunkBytes - 1) / uiChunkBytes * uiChunkBytes;
    if (uiAligned > uiStart) munmap(pMapped, uiAligned - uiStart);
    const std::uintptr_t uiEnd = uiAligned + uiChunkBytes;
    const std::uintptr_t uiMappedEnd = uiStart + uiMapped;
    if (uiMappedEnd > uiEnd) munmap(reinterpret_cast<void*>(uiEnd), uiMappedEnd - uiEnd);
    char* pChunk = reinterpret_cast<char*>(uiAligned);
    madvise(pChunk, uiChunkBytes, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
    madvise(pChunk, uiChunkBytes, MADV_POPULATE_WRITE);
#endif
    return pChunk;
}

#else

char* newChunk() {
    return static_cast<char*>(::operator new(uiChunkBytes));
}

#endif

struct tChunk {
    std::mutex mutex;
    char* pNext = nullptr;
    std::size_t uiLeft = 0;
};

tChunk& currentChunk() {
    static tChunk chunk;
    return chunk;
}

std::atomic<bool>& slabsFromChunks() {
    static std::atomic<bool> bFromChunks{true};
    return bFromChunks;
}

}  // namespace

void* takeSlab(std::size_t uiBytes) {
    if (uiBytes == 0 || uiBytes > uiChunkBytes) throw std::bad_alloc();
    if (!slabsFromChunks().load(std::memory_order_relaxed)) return ::operator new(uiBytes);
    const std::size_t uiTaken = (uiBytes + uiSlabAlignment - 1) / uiSlabAlignment * uiSlabAlignment;
    tChunk& chunk = currentChunk();
    std::lock_guard<std::mutex> lock(chunk.mutex);
    // The rest of a chunk too small for the slab stays unused.
    if (chunk.uiLeft < uiTaken) {
        chunk.pNext = newChunk();
        chunk.uiLeft = uiChunkBytes;
    }
    char* pSlab = chunk.pNext;
    chunk.pNext += uiTaken;
    chunk.uiLeft -= uiTaken;
    return pSlab;
}

void setSlabsFromChunks(bool bFromChunks) {
    slabsFromChunks().store(bFromChunks, std::memory_order_relaxed);
}

}  // namespace nPoolMemory

}  // namespace qel
