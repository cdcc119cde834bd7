/*
 * Tiles a still or animated image through the effect, with the phase clock choosing the frame.
 * LoadEffect fetches the pattern, StepClock moves frameIndex through it and Draw sends that frame
 * with its tiling matrix. The frames and the playing position are not written to the record, so an
 * object that was just read needs LoadEffect before it can draw.
 */
#include "effects/image/PatternBrush.h"

#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "core/resources/ResourceLibrary.h"

LW_PatternBrush::LW_PatternBrush()
{
    effectLink = LW_HLSLEffectFile(78, kSharedLibrary);
    speed.SetScale(0.02f);
    speed.SetValue(50);
    timing.mode.value = QMI_SmartTiming::FadeOpacity;
    timing.flags |= 1;
    classTag = 6;
}

void LW_PatternBrush::ReadRecord(IOF_Archive& archive, int)
{
    ReadImageFileLink(archive, patternLink);
    archive->ReadInt(verticalFlip.value);
    archive->ReadInt(horizontalFlip.value);
    archive->ReadUInt(patternAngle.value);
    tileScale.Read(archive);
    offsetX.Read(archive);
    offsetY.Read(archive);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_PatternBrush::Save(IOF_Archive& archive) const
{
    WritePatternRecord(archive);
}

void LW_PatternBrush::WritePatternRecord(IOF_Archive& archive) const
{
    // The head names the pattern brush even for a derived object, because the constant is not
    // virtual; LW_PatternBrushC relies on this for its nested record.
    archive.WriteHead(kClassName, 1);
    if (LW_DocResManager* resources = TlsDocResManager.Get())
        resources->CollectImageForSave(patternLink);
    WriteImageFileLink(archive, patternLink);
    archive->WriteInt(verticalFlip.value);
    archive->WriteInt(horizontalFlip.value);
    archive->WriteUInt(patternAngle.value);
    tileScale.Write(archive);
    offsetX.Write(archive);
    offsetY.Write(archive);
    WriteRecord(archive);
}

void LW_PatternBrush::LoadEffect(const TextureRef& mask)
{
    LW_FX_Constructor::LoadEffect(mask);
    LoadPattern();
}

void LW_PatternBrush::LoadPattern()
{
    // Without a current manager the old pattern stays, but playback still returns to its first
    // frame.
    if (LW_DocResManager* resources = TlsDocResManager.Get())
        pattern = patternLink.NamesLibrary() ? resources->GetResourceFrameSet(patternLink)
                                             : resources->GetTexture(patternLink);
    frameIndex = 0;
}

size_t LW_PatternBrush::PlayableFrames() const
{
    // With 5 frames and 3 durations only 3 frames play, which keeps the index into durations in
    // range.
    return pattern.durations.empty() ? pattern.frames.size()
                                     : std::min(pattern.frames.size(), pattern.durations.size());
}

void LW_PatternBrush::StepClock(float localTime)
{
    LW_FX_Constructor::StepClock(localTime);
    // The phase has gone back; without this the frame would hold until the phase had passed its
    // old start again.
    if (Phase() - frameStart < 0)
        frameStart = Phase();
    const size_t frames = PlayableFrames();
    if (pattern.durations.empty() || frames == 0)
        return;
    if (frameIndex >= frames)
        frameIndex = 0;
    if (Phase() - frameStart > pattern.durations[frameIndex]) {
        // Counts from the present phase, so a long step advances one frame at most and the time
        // beyond the duration is dropped.
        frameStart = Phase();
        frameIndex = static_cast<unsigned>((frameIndex + 1) % frames);
    }
}

D3DXMATRIX LW_PatternBrush::PatternTransform(const LW_ABRender& renderer) const
{
    const float w = static_cast<float>(pattern.width), h = static_cast<float>(pattern.height);
    const float tile = tileScale.result != 0 ? tileScale.result : 1.0f;
    // An 800 pixel wide view with a 100 pixel pattern gives 8 tiles, or 4 at a tile scale of 2.
    // The pattern's size must not be 0, which Draw checks first.
    float sx = static_cast<float>(renderer.GetWidth()) / (w * tile);
    float sy = static_cast<float>(renderer.GetHeight()) / (h * tile);
    if (horizontalFlip.value)
        sx = -sx;
    if (verticalFlip.value)
        sy = -sy;
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, static_cast<float>(patternAngle.value) * 3.1415927f / 180);
    // D3DX multiplies row vectors, so the scaling acts before the turn.
    return Scaling(sx, sy) * turn;
}

void LW_PatternBrush::Draw(LW_ABRender& renderer)
{
    const bool fades = timing.mode.value == QMI_SmartTiming::FadeOpacity;
    SetFloats(mixParam_, {1, 1, 1, fades ? Visibility() : 1.0f});
    // A pattern without a size cannot be tiled.
    if (pattern.height == 0 || pattern.width == 0)
        return;

    if (frameIndex < pattern.frames.size())
        SetTexture(patternParam_, pattern.frames[frameIndex].Get());
    SetFloats(scaleParam_, {static_cast<float>(pattern.width) / static_cast<float>(pattern.height), 1.0f});
    SetFloats(offsetParam_, {offsetX.result, offsetY.result});
    const D3DXMATRIX m = PatternTransform(renderer);
    SetFloats(transformParam_, {m._11, m._12, m._21, m._22});
    DrawFullScreen(renderer);
}

void LW_PatternBrushC::ReadRecord(IOF_Archive& archive, int)
{
    LW_PatternBrush::ReadRecord(archive, archive.ReadHead());
}

void LW_PatternBrushC::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    WritePatternRecord(archive);
}
