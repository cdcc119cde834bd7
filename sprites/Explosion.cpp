/*
 * Draws an explosion as one sprite whose look comes from an effect fed with two noise offsets, a
 * drift and the phase of the timeline. UpdateSprite sizes the sprite and advances the drift, and
 * SetEffectParams sends the values to the effect, changing the noise once per whole second.
 * NewNoise draws the offsets either freely or as a repeatable sequence from a seed. ReloadEffect
 * has to run first, since it fetches the textures and parameter handles.
 */
#include "sprites/Explosion.h"

#include "core/params/ColorParams.h"
#include "sprites/SpriteEntry.h"

#include <cmath>

namespace {

// The multiplier and increment of the Microsoft C runtime's rand, which NewNoise uses to follow
// the generator's state.
constexpr unsigned kMultiplier = 214013;
constexpr unsigned kIncrement = 2531011;

void SetColour(ID3DXEffect* effect, D3DXHANDLE handle, unsigned long rgb)
{
    const D3DXVECTOR3 values = ColourOf(rgb);
    effect->SetFloatArray(handle, values, 3);
}

} // namespace

LW_ExplosionConstructor::LW_ExplosionConstructor()
{
    size.value = 250;
    speed.value = 100;
}

void LW_ExplosionConstructor::ReadRecord(IOF_Archive& archive, int version)
{
    noiseParam1.Read(archive);
    noiseParam2.Read(archive);
    noiseParam3.Read(archive);
    archive->ReadUInt(direction.value);
    archive->ReadUInt(explosionSpeed.value);
    // The five old values stand in the middle of the record, so they are read here to keep the
    // rest aligned, but are used only after the base record.
    unsigned legacy[5] = {};
    if (version == 1)
        for (unsigned& value : legacy)
            archive->ReadUInt(value);
    archive->ReadUInt(noiseSeed.value);
    archive->ReadInt(randomNoise.value);
    int rgb;
    archive->ReadInt(rgb);
    colour2.value = static_cast<unsigned long>(static_cast<unsigned>(rgb));
    LW_StatBaseFXCtrl::ReadRecord(archive, archive.ReadHead());

    if (version != 1)
        return;
    // The old record kept milliseconds: fade-in, shown, fade-out and the hidden time in two parts. The base
    // record has set the timing by now.
    timing.value = QMI_SmartTiming::Random;
    InstallMillisecondTimeline(timing, legacy[0], legacy[1], legacy[2], legacy[3] + legacy[4]);
}

void LW_ExplosionConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    noiseParam1.Write(archive);
    noiseParam2.Write(archive);
    noiseParam3.Write(archive);
    archive->WriteUInt(direction.value);
    archive->WriteUInt(explosionSpeed.value);
    archive->WriteUInt(noiseSeed.value);
    archive->WriteInt(randomNoise.value);
    archive->WriteInt(static_cast<int>(colour2.value));
    LW_StatBaseFXCtrl::Save(archive);
}

void LW_ExplosionConstructor::Reset()
{
    noiseOld = noiseNew = {0, 0};
    // A count of 1 makes the next seeded NewNoise start from the seed again.
    noiseDraws = 1;
    explosionSpeed.last = explosionSpeed.total = 0;
}

void LW_ExplosionConstructor::NewNoise()
{
    if (randomNoise.value != 0) {
        // 32767 is the largest value of the Microsoft runtime's rand, so both offsets lie between
        // 0 and 1.
        const float a = static_cast<float>(std::rand()) / 32767;
        noiseNew = {a, static_cast<float>(std::rand()) / 32767};
        return;
    }
    // Replaying the seed's draws up to this step would cost a draw pair a step more every step; the state
    // after the last step holds the same place in the sequence.
    if (noiseDraws <= 1)
        noiseState = noiseSeed.value;
    // Seeding at every step keeps the sequence independent of other calls to rand in between. Seed
    // 0 gives 38 as its first draw, so x is 38 / 32767, about 0.0012.
    std::srand(noiseState);
    const float a = static_cast<float>(std::rand()) / 32767;
    noiseNew = {a, static_cast<float>(std::rand()) / 32767};
    // Advanced twice, once for each draw above. Unsigned overflow wraps at 32 bits, as the
    // generator needs; a change in the number of draws must be matched here.
    noiseState = (noiseState * kMultiplier + kIncrement) * kMultiplier + kIncrement;
    ++noiseDraws;
}

void LW_ExplosionConstructor::ReloadEffect()
{
    LW_StatBaseFXCtrl::ReloadEffect();
    gradientTex = CurrentFrameOf(image);
    noiseTex = CurrentFrameOf(secondImage);
    // Cleared first, so that no handle of a previous effect remains when there is none now.
    handles_ = {};
    if (ID3DXEffect* e = effect.Get()) {
        handles_.main = e->GetTechniqueByName("Main");
        handles_.gradient = e->GetParameterByName(nullptr, "GradientTex");
        handles_.noise = e->GetParameterByName(nullptr, "NoiseTex");
        handles_.colour1 = e->GetParameterByName(nullptr, "color1");
        handles_.colour2 = e->GetParameterByName(nullptr, "color2");
        handles_.shift = e->GetParameterByName(nullptr, "noise_shift");
        handles_.params = e->GetParameterByName(nullptr, "noise_params");
        handles_.time = e->GetParameterByName(nullptr, "time");
        handles_.phase3 = e->GetParameterByName(nullptr, "phase_3rd");
        handles_.phase1 = e->GetParameterByName(nullptr, "phase_1st");
    }
    NewNoise();
}

void LW_ExplosionConstructor::UpdateSprite(SpriteEntry& sprite)
{
    explosionSpeed.Step(total);
    const QMI_Timing& timeline = timing.Current();
    const TimingState state = timeline.State();
    // While hidden, the noise and the drift are put back to their start, so a seeded explosion
    // repeats its sequence at each showing.
    if (state == TimingState::Hidden) {
        noiseOld = noiseNew = {0, 0};
        noiseDraws = 1;
        explosionSpeed.last = explosionSpeed.total = 0;
    }
    sprite.pos = position.value;
    float f = 1;
    if (state == TimingState::FadingIn) {
        const float v = timeline.Visibility();
        // Alpha is full at a fifth of the fade-in while the size still grows from a quarter to the
        // whole. At visibility 0.2 alpha is 1 and f is 0.4, so a size of 250 gives a half width of
        // 50.
        sprite.alpha = std::min(5 * v, 1.0f);
        sprite.colour = VertexColour(static_cast<uint8_t>(static_cast<int>(AlphaByte() * sprite.alpha)));
        f = v * 3 * 0.25f + 0.25f;
    }
    // A hidden explosion has no area. The shift halves in whole pixels, so an odd size loses one.
    const float half = state == TimingState::Hidden ? 0 : static_cast<float>(size.value >> 1) * f;
    sprite.halfW = sprite.halfH = half;
}

bool LW_ExplosionConstructor::SetEffectParams(LW_ABRender&, const ParticleGeomArray&)
{
    ID3DXEffect* e = effect.Get();
    if (!e)
        return false;
    float whole = 0;
    const float part = std::modf(total, &whole);
    // A total of 3.25 splits into 3 and 0.25. The old target becomes the starting offset at each
    // new second, and a frame that skips several seconds still draws only one new noise.
    if (whole > noiseWhole) {
        noiseOld = noiseNew;
        NewNoise();
        noiseWhole = whole;
    }
    const float drift = explosionSpeed.total;
    // The drift runs against the direction and is added to both offsets alike, so passing from one
    // noise to the next does not disturb it.
    const D3DXVECTOR2 d(-direction.direction.x * drift, -direction.direction.y * drift);
    // Both stay 0 while the explosion is fully shown. Fading in at visibility 0.25 gives p1 = 1.5,
    // and fading out at 0.75 gives p3 = 0.25.
    float p1 = 0, p3 = 0;
    const QMI_Timing& timeline = timing.Current();
    if (timeline.State() == TimingState::FadingOut)
        p3 = 1 - timeline.Visibility();
    else if (timeline.State() == TimingState::FadingIn)
        p1 = 2 * (1 - timeline.Visibility());

    e->SetTechnique(handles_.main);
    e->SetTexture(handles_.gradient, gradientTex.Get());
    e->SetTexture(handles_.noise, noiseTex.Get());
    SetColour(e, handles_.colour1, colour.value);
    SetColour(e, handles_.colour2, colour2.value);
    const float shift[4] = {noiseOld.x + d.x, noiseOld.y + d.y, noiseNew.x + d.x, noiseNew.y + d.y};
    e->SetFloatArray(handles_.shift, shift, 4);
    const float params[3] = {noiseParam1.result, noiseParam2.result, noiseParam3.result};
    e->SetFloatArray(handles_.params, params, 3);
    // Sent with its complement, so the two parts add up to 1 throughout the second.
    const float time[2] = {part, 1 - part};
    e->SetFloatArray(handles_.time, time, 2);
    const float phase3[2] = {p3, 1 - p3};
    e->SetFloatArray(handles_.phase3, phase3, 2);
    e->SetFloat(handles_.phase1, p1);
    return true;
}
