/*
 * Drives two kinds of sprite: bolts that switch between lit and dark, and grass blades that lean
 * with a sine wave. A bolt's alpha doubles as its state, with exactly 0 meaning dark, and
 * UpdateSprite calls InitSprite again to move it before each new flash. A blade is placed once;
 * its updates derive shear and centre from the base x and phase stored in its velocity.
 */
#include "sprites/LightningConstructor.h"

#include "core/math/Scalar.h"
#include "sprites/Rotations.h"
#include "sprites/SpriteArrayObj.h"

#include <cmath>

namespace {

float RandomSide()
{
    return std::rand() % 2 == 0 ? 1.0f : -1.0f;
}

} // namespace

float SwayShear(float sway, float amplitude)
{
    // The result equals the tangent of the lean: sway 1 with amplitude 3 gives an angle of 87 and
    // a shear of about 0.052. The limit of 89 degrees caps the shear near 57.3; at 90 the division
    // would have no finite result.
    const float lean = std::clamp(sway * amplitude, -89.0f, 89.0f);
    const float angle = 180 - (lean + 90);
    return 1.0f / std::tan(angle * 2 * kPi / 360);
}

LW_LightingConstructor::LW_LightingConstructor()
{
    blendMode.value = 1;
    viewFlag = true;
}

void LW_LightingConstructor::ReadRecord(IOF_Archive& archive, int version)
{
    // Records before version 2 hold no pauses, so the range keeps the values it already has.
    if (version >= 2) {
        archive->ReadUInt(pauses.minimum.value);
        archive->ReadUInt(pauses.maximum.value);
    }
    LW_BaseSpriteProp::ReadRecord(archive, archive.ReadHead());
    // Comes after the base record, so that it replaces whatever timing that read leaves behind.
    timing.value = QMI_SmartTiming::Random;
    timing.NotifyControls(nullptr);
}

void LW_LightingConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    archive->WriteUInt(pauses.minimum.value);
    archive->WriteUInt(pauses.maximum.value);
    LW_BaseSpriteProp::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_LightingConstructor::CreateRenderObject() const
{
    return CreateSpriteArrayObject(*this);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_LightingConstructor::Clone() const
{
    return std::make_unique<LW_LightingConstructor>(*this);
}

void LW_LightingConstructor::InitSprite(SpriteEntry& sprite)
{
    // The shape comes first because the inset below needs the half sizes to keep the unturned bolt
    // inside the rectangle.
    sprite.Shape(*this);
    sprite.pos = RandomPointInRectInset(sprite.halfW, sprite.halfH);
    D3DXMATRIX turn;
    // Between -22.5 and 22.5 degrees.
    D3DXMatrixRotationZ(&turn, RandomFraction() * 0.7853982f - 0.3926991f);
    const float side = RandomSide();
    sprite.axisX = Turned({side, 0, 0}, turn);
    sprite.axisY = Turned({0, 1, 0}, turn);
    sprite.alpha = 0;
}

float LW_LightingConstructor::DrawPause() const
{
    // The range includes both ends: with 100 and 500, a draw of 1000 gives 1000 % 401 + 100 = 298,
    // or 2.98 seconds. A maximum at or below the minimum gives the minimum.
    const unsigned shortest = pauses.minimum.value, longest = pauses.maximum.value;
    uint64_t pause = shortest;
    // In 64 bits: the widest range has one more value than 32 bits hold.
    if (longest > shortest)
        pause = static_cast<uint64_t>(std::rand()) % (uint64_t{longest} - shortest + 1) + shortest;
    return static_cast<float>(pause) * 0.01f;
}

void LW_LightingConstructor::UpdateSprite(SpriteEntry& sprite)
{
    // A lit bolt loses its full alpha in a sixth of a second, so the flicker test after 0.15
    // seconds comes shortly before it goes out. Winning the toss restores full alpha, even if this
    // update has just taken it below 0.
    if (sprite.alpha != 0) {
        sprite.alpha -= dt * 6;
        if (total - sprite.timer > 0.15f) {
            sprite.timer = total;
            if (std::rand() % 2)
                sprite.alpha = 1;
        }
    } else if (last - sprite.timer > sprite.timer2) {
        // The pause runs on the local time.
        sprite.timer = last;
        // InitSprite sets the alpha to 0, so the bolt is lit only after it. The timer then goes
        // over to the total time, which the flicker test reads.
        InitSprite(sprite);
        sprite.alpha = 1;
        sprite.timer = total;
    }
    // Clamping to exactly 0 puts the bolt in its dark state. The pause is drawn once here and
    // kept, so its length stays fixed while it runs.
    if (sprite.alpha < 0) {
        sprite.alpha = 0;
        sprite.timer = last;
        sprite.timer2 = DrawPause();
    }
    sprite.Colour(*this);
}

void LW_GrassConstructor::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadFloat(swayAngle);
    LW_BaseSpriteProp::ReadRecord(archive, archive.ReadHead());
}

void LW_GrassConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteFloat(swayAngle);
    LW_BaseSpriteProp::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_GrassConstructor::CreateRenderObject() const
{
    return CreateSpriteArrayObject(*this);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_GrassConstructor::Clone() const
{
    return std::make_unique<LW_GrassConstructor>(*this);
}

void LW_GrassConstructor::InitSprite(SpriteEntry& sprite)
{
    const float x = RandomBetween(LeftEdge(), RightEdge());
    sprite.pos.x = x;
    sprite.vel.z = x;
    // Uses halfH as it stands, so the blade's height must be set before this call.
    sprite.pos.y = BottomEdge() - sprite.halfH;
    sprite.vel.y = RandomFraction() * 1.5707964f;
    sprite.axisX = {RandomSide(), 0, 0};
}

void LW_GrassConstructor::UpdateSprite(SpriteEntry& sprite)
{
    // The wave reads where the blade's top stood at the last update.
    const float wave = std::sin(total + sprite.vel.y + sprite.pos.x / ViewWidth() * 2 * kPi);
    const float shear = SwayShear(wave, swayAngle);
    sprite.axisY = {shear, 1, 0};
    // Moves the centre against the lean so that the foot stays put. With base 500, halfH 100 and
    // shear 0.052 the centre is at 494.8, the foot at 500 and the top at 489.6.
    sprite.pos.x = sprite.vel.z - sprite.halfH * shear;
}

D3DCOLOR LW_GrassConstructor::ApplyAlpha(D3DCOLOR colour) const
{
    // Under the constructor's ScaleTime mode the colour passes through unchanged.
    return timing.mode.value == QMI_SmartTiming::FadeOpacity ? LW_BaseSpriteProp::ApplyAlpha(colour) : colour;
}
