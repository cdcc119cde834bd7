#pragma once

#include <windows.h>

#include <algorithm>

/// The seconds that a call takes.
template <class Work>
double Time(Work work)
{
    LARGE_INTEGER frequency, began, ended;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&began);
    work();
    QueryPerformanceCounter(&ended);
    return static_cast<double>(ended.QuadPart - began.QuadPart) / static_cast<double>(frequency.QuadPart);
}

/// The shortest of several calls, which is the least disturbed.
template <class Work>
double BestTime(Work work)
{
    double best = Time(work);
    for (int run = 1; run < 9; ++run)
        best = std::min(best, Time(work));
    return best;
}
