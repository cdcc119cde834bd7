/*
 * Counts the program's allocations while the memory itself comes from the C runtime. Blocks from
 * _aligned_malloc must go back through _aligned_free, so the aligned operators form a pair of
 * their own.
 */
#include "bench/Allocations.h"

#include <algorithm>
#include <cstdlib>
#include <new>

size_t allocations = 0;

void* operator new(size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would be taken for exhausted memory here.
    if (void* block = std::malloc(std::max<size_t>(size, 1)))
        return block;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}

// Over-aligned types (a sprite is one cache line aligned) take these.
void* operator new(size_t size, std::align_val_t alignment)
{
    ++allocations;
    if (void* block = _aligned_malloc(std::max<size_t>(size, 1), static_cast<size_t>(alignment)))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block, std::align_val_t) noexcept
{
    _aligned_free(block);
}

void operator delete(void* block, size_t, std::align_val_t alignment) noexcept
{
    operator delete(block, alignment);
}
