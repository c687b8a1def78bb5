// The block pool: distinct aligned blocks reused after release, other sizes
// through the global allocator, and blocks that change threads (given back by
// another thread, given back while a thread ends) reach the other threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "elements/cBlockPool.h"

namespace qel {
namespace {

// Each test has an object type of its own, so that it starts with an empty pool.
template <int iTest>
struct tObject {
    alignas(8) unsigned char acBytes[72];
};
template <int iTest>
using tPool = cBlockPool<tObject<iTest>, true>;

template <int iTest>
std::vector<void*> allocateBlocks(std::size_t uiCount) {
    std::vector<void*> vecBlocks;
    for (std::size_t uiBlock = 0; uiBlock < uiCount; uiBlock++) {
        vecBlocks.push_back(tPool<iTest>::allocate(sizeof(tObject<iTest>)));
    }
    return vecBlocks;
}

template <int iTest>
void releaseBlocks(const std::vector<void*>& vecBlocks) {
    for (void* pBlock : vecBlocks) {
        tPool<iTest>::release(pBlock, sizeof(tObject<iTest>));
    }
}

TEST(cBlockPoolTest, blocksAreDistinctAlignedAndReusedAfterRelease) {
    // More blocks than one slab holds.
    const std::vector<void*> vecBlocks = allocateBlocks<1>(3000);
    for (std::size_t uiBlock = 0; uiBlock < vecBlocks.size(); uiBlock++) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vecBlocks[uiBlock]) % 8, 0u);
        std::memset(vecBlocks[uiBlock], static_cast<int>(uiBlock % 251), 72);
    }
    for (std::size_t uiBlock = 0; uiBlock < vecBlocks.size(); uiBlock++) {
        const unsigned char* pcBytes = static_cast<const unsigned char*>(vecBlocks[uiBlock]);
        ASSERT_EQ(pcBytes[0], uiBlock % 251) << "block " << uiBlock << " overlaps another";
        ASSERT_EQ(pcBytes[71], uiBlock % 251) << "block " << uiBlock << " overlaps another";
    }
    const std::set<void*> setBlocks(vecBlocks.begin(), vecBlocks.end());
    EXPECT_EQ(setBlocks.size(), vecBlocks.size());

    releaseBlocks<1>(vecBlocks);
    const std::vector<void*> vecAgain = allocateBlocks<1>(3000);
    EXPECT_EQ(std::set<void*>(vecAgain.begin(), vecAgain.end()), setBlocks);
    releaseBlocks<1>(vecAgain);
    tPool<1>::release(nullptr, sizeof(tObject<1>));
}

TEST(cBlockPoolTest, otherSizesAndUnpooledPoolsUseTheGlobalAllocator) {
    // The sanitizers would report a block of the global allocator that went
    // into the pool, or a pool block given to the global allocator.
    void* pLarger = tPool<2>::allocate(sizeof(tObject<2>) + 16);
    std::memset(pLarger, 1, sizeof(tObject<2>) + 16);
    tPool<2>::release(pLarger, sizeof(tObject<2>) + 16);

    using tUnpooled = cBlockPool<tObject<2>, false>;
    void* pUnpooled = tUnpooled::allocate(sizeof(tObject<2>));
    std::memset(pUnpooled, 1, sizeof(tObject<2>));
    tUnpooled::release(pUnpooled, sizeof(tObject<2>));
}

TEST(cBlockPoolTest, blocksGivenBackByAnEndedThreadServeOtherThreads) {
    std::vector<void*> vecBlocks;
    std::thread([&vecBlocks] { vecBlocks = allocateBlocks<3>(500); }).join();
    std::thread([&vecBlocks] { releaseBlocks<3>(vecBlocks); }).join();

    // This thread has no blocks of its own: it takes the ended thread's.
    const std::vector<void*> vecTaken = allocateBlocks<3>(500);
    EXPECT_EQ(std::set<void*>(vecTaken.begin(), vecTaken.end()),
              std::set<void*>(vecBlocks.begin(), vecBlocks.end()));
    releaseBlocks<3>(vecTaken);
}

TEST(cBlockPoolTest, theListsOfSeveralEndedThreadsAllComeBackOnce) {
    // A thread that only gives back blocks of another thread, then one that
    // takes those, more of its own and gives them all back: their lists are
    // linked into the shared one at their ends.
    const std::vector<void*> vecFirst = allocateBlocks<5>(1000);
    std::thread([&vecFirst] { releaseBlocks<5>(vecFirst); }).join();
    std::vector<void*> vecSecond;
    std::thread([&vecSecond] {
        vecSecond = allocateBlocks<5>(2500);
        releaseBlocks<5>(vecSecond);
    }).join();
    std::thread([] { releaseBlocks<5>(allocateBlocks<5>(10)); }).join();

    // No block is lost or handed out twice.
    const std::vector<void*> vecTaken = allocateBlocks<5>(6000);
    const std::set<void*> setTaken(vecTaken.begin(), vecTaken.end());
    EXPECT_EQ(setTaken.size(), vecTaken.size());
    for (void* pBlock : vecFirst) EXPECT_EQ(setTaken.count(pBlock), 1u);
    for (void* pBlock : vecSecond) EXPECT_EQ(setTaken.count(pBlock), 1u);
    releaseBlocks<5>(vecTaken);
}

// Gives its block back from a thread's teardown, after the pool's own end of
// that thread (it was made before the pool's first use in the thread).
struct tLateRelease {
    void* pBlock = nullptr;
    ~tLateRelease() { tPool<4>::release(pBlock, sizeof(tObject<4>)); }
};

TEST(cBlockPoolTest, aBlockGivenBackWhileAThreadEndsIsNotLost) {
    void* pLate = nullptr;
    std::thread([&pLate] {
        static thread_local tLateRelease lateRelease;
        lateRelease.pBlock = tPool<4>::allocate(sizeof(tObject<4>));
        pLate = lateRelease.pBlock;
    }).join();

    void* pTaken = tPool<4>::allocate(sizeof(tObject<4>));
    EXPECT_EQ(pTaken, pLate);
    tPool<4>::release(pTaken, sizeof(tObject<4>));
}

}  // namespace
}  // namespace qel
