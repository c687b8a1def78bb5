// The memory that the block pools cut their slabs from: large chunks that
// the system may back with huge pages, so that an object tree of millions
// of elements costs a few page faults instead of one per 4 KiB. Chunks are
// kept for the life of the process, as the pools keep their slabs.
#ifndef QEL_ELEMENTS_NPOOLMEMORY_H
#define QEL_ELEMENTS_NPOOLMEMORY_H

#include <cstddef>

namespace qel {

namespace nPoolMemory {

// The bytes of one chunk; a slab is at most that large.
constexpr std::size_t uiChunkBytes = std::size_t{2} * 1024 * 1024;

// A new slab of uiBytes (1 to uiChunkBytes), aligned as the global
// allocator aligns; never given back. Thread-safe; throws std::bad_alloc.
void* takeSlab(std::size_t uiBytes);

// Whether slabs are cut from the large chunks (the default) or taken one by
// one from the global allocator, which can hand out memory the program freed
// before: a program that frees much before it builds its objects keeps a
// lower peak that way. Slabs taken before a change stay where they are.
void setSlabsFromChunks(bool bFromChunks);

}  // namespace nPoolMemory

}  // namespace qel

#endif
