#pragma once

#include <cstddef>

/// The calls of operator new that the program has made so far. Allocations.cpp replaces the global operator
/// new and delete to count them; a benchmark takes the difference across the frames it measures.
extern size_t allocations;
