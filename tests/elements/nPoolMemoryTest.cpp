// The slabs of the block pools: distinct, aligned, usable to their last
// byte, also across chunks and from several threads; sizes beyond a chunk
// are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "elements/nPoolMemory.h"

namespace qel {
namespace {

// Slabs from the allocator are given back at the end, for the leak check.
void expectDistinctAlignedSlabs(bool bFromAllocator) {
    // Odd sizes, and more bytes than two chunks hold.
    const std::vector<std::size_t> vecSizes = {
        1, 65520, 100000, 7, 700000, 64 * 1024, nPoolMemory::uiChunkBytes};
    std::vector<std::pair<std::uintptr_t, std::size_t>> vecSlabs;
    std::mutex mutex;
    auto take = [&](std::size_t uiBytes) {
        void* pSlab = nPoolMemory::takeSlab(uiBytes);
        std::memset(pSlab, 0xA5, uiBytes);
        std::lock_guard<std::mutex> lock(mutex);
        vecSlabs.emplace_back(reinterpret_cast<std::uintptr_t>(pSlab), uiBytes);
    };
    std::vector<std::thread> vecThreads;
    for (int iThread = 0; iThread < 3; iThread++) {
        vecThreads.emplace_back([&] {
            for (std::size_t uiBytes : vecSizes) take(uiBytes);
        });
    }
    for (std::thread& thread : vecThreads) thread.join();

    std::sort(vecSlabs.begin(), vecSlabs.end());
    for (std::size_t i = 0; i < vecSlabs.size(); i++) {
        EXPECT_EQ(vecSlabs[i].first % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
        if (i + 1 < vecSlabs.size()) {
            EXPECT_LE(vecSlabs[i].first + vecSlabs[i].second, vecSlabs[i + 1].first);
        }
    }
    if (!bFromAllocator) return;
    for (const auto& slab : vecSlabs) ::operator delete(reinterpret_cast<void*>(slab.first));
}

TEST(nPoolMemoryTest, slabsAreAlignedAndDoNotOverlap) {
    expectDistinctAlignedSlabs(false);
}

// The same from the global allocator, then again from chunks after it.
TEST(nPoolMemoryTest, slabsFromTheAllocatorAreAlignedAndDoNotOverlap) {
    nPoolMemory::setSlabsFromChunks(false);
    expectDistinctAlignedSlabs(true);
    EXPECT_THROW(nPoolMemory::takeSlab(nPoolMemory::uiChunkBytes + 1), std::bad_alloc);
    nPoolMemory::setSlabsFromChunks(true);
    expectDistinctAlignedSlabs(false);
}

TEST(nPoolMemoryTest, sizesOutsideAChunkAreRefused) {
    EXPECT_THROW(nPoolMemory::takeSlab(0), std::bad_alloc);
    EXPECT_THROW(nPoolMemory::takeSlab(nPoolMemory::uiChunkBytes + 1), std::bad_alloc);
}

}  // namespace
}  // namespace qel
