/*
 * Stores a scaled value followed by its jitter, and turns an emission rate into whole emissions.
 */
#include "core/params/ScaledParam.h"

void QMI_JitterParam::Read(IOF_Archive& archive)
{
    UINTSclaleTo::Read(archive);
    jitter.Read(archive);
}

void QMI_JitterParam::Write(IOF_Archive& archive) const
{
    UINTSclaleTo::Write(archive);
    jitter.Write(archive);
}

int PerSecondCounter::TakeDue(float now)
{
    last = std::min(last, now);
    const int due = std::max(Truncate(result * (now - last)), 0);
    // While nothing is due, last stays put so that short frames add up: at rate 4, 0.125 s gives
    // 0.5 and no emission, and 0.25 s gives one.
    if (due > 0)
        last = now;
    return due;
}
