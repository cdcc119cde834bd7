#include "bench/Allocations.h"

#include <algorithm>
#include <cstdlib>
#include <new>

size_t allocations = 0;

void* operator new(size_t size)
{
    ++allocations;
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
