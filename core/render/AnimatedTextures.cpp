#include "core/render/AnimatedTextures.h"

#include <algorithm>

void FrameSequence::Step(float time, bool forward)
{
    lastSwitch = std::min(lastSwitch, time);
    const size_t count = std::min(frames.size(), durations.size());
    if (count == 0)
        return;

    index %= count;
    if (time - lastSwitch > durations[index]) {
        lastSwitch = time;
        index = (index + (forward ? 1 : count - 1)) % count;
    }
}

void TextureFrameSet::AddFrame(const TextureInfo& frame)
{
    frames.push_back(frame.texture);
    width = frame.width;
    height = frame.height;
    aspect = frame.aspect;
}

void TextureFrameSet::SetSingleFrame(const TextureInfo& frame)
{
    frames.clear();
    AddFrame(frame);
    index = 0;
    lastSwitch = 0;
}

TextureInfo TextureFrameSet::GetFirstFrame() const
{
    return frames.empty() ? TextureInfo{} : TextureInfo{frames.front(), width, height, aspect};
}

FrameAnimation::FrameAnimation(const TextureFrameSet& set)
    : imageWidth(set.width), imageHeight(set.height), textureWidth(set.width), textureHeight(set.height),
      aspect(set.aspect)
{
    frames = set.frames;
    durations = set.durations;
}
