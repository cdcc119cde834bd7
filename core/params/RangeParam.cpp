/*
 * Draws a random value from an inclusive range and stores the range as minimum, then maximum.
 */
#include "core/params/RangeParam.h"

#include <cstdlib>

float UIntRangeParam::RandomScaled() const
{
    uint64_t pick = minimum.value;
    // The 64-bit width keeps the + 1 from wrapping to a zero divisor when the range spans every
    // unsigned value. A range of 50 to 150 has 101 picks, giving 0.5 to 1.5.
    if (minimum.value < maximum.value)
        pick += std::rand() % (uint64_t{maximum.value} - minimum.value + 1);
    return static_cast<float>(pick) * 0.01f;
}

void UIntRangeParam::Read(IOF_Archive& archive)
{
    archive->ReadUInt(minimum.value);
    archive->ReadUInt(maximum.value);
}

void UIntRangeParam::Write(IOF_Archive& archive) const
{
    archive->WriteUInt(minimum.value);
    archive->WriteUInt(maximum.value);
}
