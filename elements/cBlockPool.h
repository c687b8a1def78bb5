// Memory blocks for the objects that an object tree holds by the million (a
// point and a property element per pixel): blocks of exactly the object's
// size cut from large slabs, without the allocator's header and rounding per
// block, and a free list per thread, so that taking and giving back a block
// needs no lock. Slabs are kept for reuse, never returned; they come from
// nPoolMemory.
#ifndef QEL_ELEMENTS_CBLOCKPOOL_H
#define QEL_ELEMENTS_CBLOCKPOOL_H

#include <cstddef>
#include <mutex>
#include <new>

#include "elements/nPoolMemory.h"

namespace qel {

// Whether the element classes take their blocks from pools. Sanitized builds
// give every object its own allocation, so that the sanitizers see each one
// (use after free, leaks).
#ifdef QEL_PLAIN_ALLOCATION
constexpr bool bPoolElements = false;
#else
constexpr bool bPoolElements = true;
#endif

template <class tObject, bool bPooled = bPoolElements>
class cBlockPool {
public:
    // A block for one tObject. Other sizes (objects of derived classes) and
    // unpooled builds go to the global allocator. Throws std::bad_alloc.
    static void* allocate(std::size_t uiBytes) {
        if (!bPooled || uiBytes != sizeof(tObject)) {
            return ::operator new(uiBytes);
        }
        tFreeBlock*& pFirst = threadFirst();
        if (pFirst == nullptr) {
            refill(pFirst);
        }
        tFreeBlock* pBlock = pFirst;
        pFirst = pBlock->pNext;
        return pBlock;
    }

    // Gives back a block of allocate(uiBytes); null is ignored.
    static void release(void* pBlock, std::size_t uiBytes) noexcept {
        if (!bPooled || uiBytes != sizeof(tObject)) {
            ::operator delete(pBlock);
            return;
        }
        if (pBlock == nullptr) {
            return;
        }
        tFreeBlock* pFree = static_cast<tFreeBlock*>(pBlock);
        if (threadState() == edThreadState::ENDED) {
            std::lock_guard<std::mutex> lock(sharedMutex());
            if (sharedFirst() == nullptr) sharedLast() = pFree;
            pFree->pNext = sharedFirst();
            sharedFirst() = pFree;
            return;
        }
        enterThread();
        tFreeBlock*& pFirst = threadFirst();
        if (pFirst == nullptr) threadLast() = pFree;
        pFree->pNext = pFirst;
        pFirst = pFree;
    }

private:
    struct tFreeBlock {
        tFreeBlock* pNext;
    };
    static constexpr std::size_t larger(std::size_t a, std::size_t b) { return a > b ? a : b; }
    static constexpr std::size_t uiAlignment = larger(alignof(tObject), alignof(tFreeBlock));
    // The object's size rounded up to its alignment (which sizeof already is).
    static constexpr std::size_t uiBlockBytes =
        (larger(sizeof(tObject), sizeof(tFreeBlock)) + uiAlignment - 1) / uiAlignment * uiAlignment;
    static_assert(uiAlignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                  "slabs are aligned as the global allocator aligns");
    static constexpr std::size_t uiSlabBytes = 64 * 1024;
    static constexpr std::size_t uiBlocksPerSlab =
        uiSlabBytes / uiBlockBytes > 0 ? uiSlabBytes / uiBlockBytes : 1;

    enum class edThreadState : unsigned char { NEW, RUNNING, ENDED };

    // At the end of a thread its free blocks go to the shared list, where
    // the other threads refill from; the list's last block links them there
    // at once, however many they are.
    struct tThreadEnd {
        ~tThreadEnd() {
            threadState() = edThreadState::ENDED;
            tFreeBlock*& pFirst = threadFirst();
            if (pFirst == nullptr) {
                return;
            }
            std::lock_guard<std::mutex> lock(sharedMutex());
            if (sharedFirst() == nullptr) sharedLast() = threadLast();
            threadLast()->pNext = sharedFirst();
            sharedFirst() = pFirst;
            pFirst = nullptr;
        }
    };

    // Trivially destructible, so that blocks given back while the thread's
    // objects with destructors are torn down still find their list.
    static tFreeBlock*& threadFirst() {
        static thread_local tFreeBlock* pFirst = nullptr;
        return pFirst;
    }
    // The last block of the thread's list while the list is not empty.
    static tFreeBlock*& threadLast() {
        static thread_local tFreeBlock* pLast = nullptr;
        return pLast;
    }
    static edThreadState& threadState() {
        static thread_local edThreadState state = edThreadState::NEW;
        return state;
    }
    static void enterThread() {
        if (threadState() == edThreadState::NEW) {
            static thread_local tThreadEnd threadEnd;
            (void)threadEnd;
            threadState() = edThreadState::RUNNING;
        }
    }
    static std::mutex& sharedMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static tFreeBlock*& sharedFirst() {
        static tFreeBlock* pFirst = nullptr;
        return pFirst;
    }
    // The last block of the shared list while the list is not empty.
    static tFreeBlock*& sharedLast() {
        static tFreeBlock* pLast = nullptr;
        return pLast;
    }

    // Takes the shared blocks, or else cuts a new slab into blocks.
    static void refill(tFreeBlock*& pFirst) {
        if (threadState() != edThreadState::ENDED) {
            enterThread();
        }
        {
            std::lock_guard<std::mutex> lock(sharedMutex());
            if (sharedFirst() != nullptr) {
                pFirst = sharedFirst();
                threadLast() = sharedLast();
                sharedFirst() = nullptr;
                return;
            }
        }
        char* pSlab = static_cast<char*>(nPoolMemory::takeSlab(uiBlocksPerSlab * uiBlockBytes));
        threadLast() = reinterpret_cast<tFreeBlock*>(pSlab + (uiBlocksPerSlab - 1) * uiBlockBytes);
        for (std::size_t uiBlock = uiBlocksPerSlab; uiBlock-- > 0;) {
            tFreeBlock* pBlock = reinterpret_cast<tFreeBlock*>(pSlab + uiBlock * uiBlockBytes);
            pBlock->pNext = pFirst;
            pFirst = pBlock;
        }
    }
};

}  // namespace qel

#endif
