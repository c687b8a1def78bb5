// An allocator for the node containers of the element tree (the subobject
// list of every branch): single nodes come from the block pool of their type,
// anything larger from the global allocator.
#ifndef QEL_ELEMENTS_CBLOCKALLOCATOR_H
#define QEL_ELEMENTS_CBLOCKALLOCATOR_H

#include <cstddef>
#include <memory>

#include "elements/cBlockPool.h"

namespace qel {

template <class tValue>
class cBlockAllocator {
public:
    using value_type = tValue;

    cBlockAllocator() noexcept = default;
    template <class tOther>
    cBlockAllocator(const cBlockAllocator<tOther>&) noexcept {}

    tValue* allocate(std::size_t uiCount) {
        if (uiCount != 1) return std::allocator<tValue>().allocate(uiCount);
        return static_cast<tValue*>(cBlockPool<tValue>::allocate(sizeof(tValue)));
    }

    void deallocate(tValue* pValues, std::size_t uiCount) noexcept {
        if (uiCount != 1) {
            std::allocator<tValue>().deallocate(pValues, uiCount);
            return;
        }
        cBlockPool<tValue>::release(pValues, sizeof(tValue));
    }
};

// Every such allocator can free what any other allocated.
template <class tValue, class tOther>
bool operator==(const cBlockAllocator<tValue>&, const cBlockAllocator<tOther>&) noexcept {
    return true;
}
template <class tValue, class tOther>
bool operator!=(const cBlockAllocator<tValue>&, const cBlockAllocator<tOther>&) noexcept {
    return false;
}

}  // namespace qel

#endif
