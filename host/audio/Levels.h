#pragma once

#include <algorithm>

// Volumes and balances from 0 to 100 as the hundredths of a decibel that DirectShow and DirectSound take.

constexpr long kSilence = -10000;
constexpr long kGraphLevelStep = 40;
constexpr long kBufferLevelStep = 50;

constexpr long Attenuation(unsigned volume, long step, bool mute = false)
{
    return mute ? kSilence : (static_cast<long>(std::min(volume, 100u)) - 100) * step;
}

/// 50 is the centre.
constexpr long Pan(unsigned balance, long step)
{
    return (static_cast<long>(std::min(balance, 100u)) - 50) * 2 * step;
}
