/*
 * Moves sprites that roam a rectangle: fish, the ghosts and birds built on them, and fog, which
 * shares only their record layout. InitSprite gives a sprite its place and random speed;
 * UpdateSprite then moves it by dt, turns it back at the edges and, for the fish family, now and
 * then picks a new speed. Ghosts and birds run the fish step first and then adjust its result.
 * Settings are written as nested records, the derived class's head before its base's.
 */
#include "sprites/FishConstructor.h"

#include "core/document/ReaderRegistry.h"
#include "core/math/Scalar.h"
#include "core/timing/RandomTimeLine.h"
#include "sprites/SpriteArrayObj.h"
#include "sprites/SpriteEntry.h"

#include <cmath>

namespace {

// Fish and fog share one record.

void ReadSpeeds(IOF_Archive& archive, LW_BaseSpriteProp& sprites, float& x, float& y)
{
    archive->ReadFloat(x);
    archive->ReadFloat(y);
    sprites.LW_BaseSpriteProp::ReadRecord(archive, archive.ReadHead());
}

void WriteSpeeds(IOF_Archive& archive, const wchar_t* className, const LW_BaseSpriteProp& sprites, float x,
                 float y)
{
    archive.WriteHead(className, 1);
    archive->WriteFloat(x);
    archive->WriteFloat(y);
    // The qualified name matters: Save is virtual, so a plain call would come back to the fish's
    // or fog's own Save and never end.
    sprites.LW_BaseSpriteProp::Save(archive);
}

/// A speed from -most to +most.
float RandomSpeed(float most)
{
    // With a fraction of 0.75 and a limit of 80 this gives 120 - 80 = 40; a fraction of 0.25 gives
    // -40.
    return RandomFraction() * 2 * most - most;
}

} // namespace

void LW_FishConstructor::ReadRecord(IOF_Archive& archive, int)
{
    ReadSpeeds(archive, *this, maxSpeedX, maxSpeedY);
}

void LW_FishConstructor::Save(IOF_Archive& archive) const
{
    // kClassName is the fish's own even when a ghost or bird is being saved; those write their own
    // heads before calling this.
    WriteSpeeds(archive, kClassName, *this, maxSpeedX, maxSpeedY);
}

std::unique_ptr<LW_ABObj> LW_FishConstructor::CreateRenderObject() const
{
    return CreateSpriteArrayObject(*this);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_FishConstructor::Clone() const
{
    return std::make_unique<LW_FishConstructor>(*this);
}

void LW_FishConstructor::InitSprite(SpriteEntry& sprite)
{
    const float a = RandomFraction();
    const float b = RandomFraction();
    sprite.pos = RandomPointInRect();
    sprite.dir = {0, 0, 0};
    sprite.vel = {a * 2 * maxSpeedX - maxSpeedX, b * 2 * maxSpeedY - maxSpeedY, 0};
    sprite.Shape(*this);
    sprite.Colour(*this);
    // A negative half width mirrors the picture.
    if (sprite.vel.x < 0)
        sprite.halfW = -sprite.halfW;
}

void LW_FishConstructor::UpdateSprite(SpriteEntry& sprite)
{
    sprite.pos.x += sprite.vel.x * dt;
    sprite.pos.y += sprite.vel.y * dt;

    // The sides turn a fish once it is wholly outside; top and bottom as soon as it touches them.
    if (sprite.OutLeft(*this)) {
        // The sign is forced, not flipped, so a fish that is still outside on the next frame keeps
        // heading inwards instead of turning again.
        sprite.vel.x = std::fabs(sprite.vel.x);
        // The half width must keep the sign of the horizontal speed, or the fish would swim
        // backwards.
        sprite.halfW = std::fabs(sprite.halfW);
        spriteFlagged = true;
    } else if (sprite.OutRight(*this)) {
        sprite.vel.x = -std::fabs(sprite.vel.x);
        sprite.halfW = -std::fabs(sprite.halfW);
        spriteFlagged = true;
    }
    // Tested apart from the sides, so a fish in a corner can turn both ways in one frame.
    if (sprite.CrossTop(*this)) {
        sprite.vel.y = std::fabs(sprite.vel.y);
        spriteFlagged = true;
    } else if (sprite.CrossBottom(*this)) {
        sprite.vel.y = -std::fabs(sprite.vel.y);
        spriteFlagged = true;
    }

    // On the local time, not the scaled one.
    if (last - sprite.timer > 1.0f) {
        sprite.timer = last;
        // About once a second each fish has an even chance of a new speed.
        if (std::rand() % 2) {
            // Only the amount changes, not the direction: a draw of -30 for a fish moving at 50
            // becomes 30. The mirrored picture therefore stays right. The vertical speed may
            // change sign freely.
            sprite.vel.x = std::copysign(RandomSpeed(maxSpeedX), sprite.vel.x);
            sprite.vel.y = RandomSpeed(maxSpeedY);
            sprite.vel.z = 0;
            spriteFlagged = true;
        }
    }
}

LW_GhostConstructor::LW_GhostConstructor() : LW_FishConstructor(50, 50)
{
    alphaRate = 0.66f;
    transparency.SetValue(50);
    scaleMin = scaleMax = 1;
    timing.mode.value = QMI_SmartTiming::FadeOpacity;
}

void LW_GhostConstructor::ReadRecord(IOF_Archive& archive, int version)
{
    // The version parameter belongs to the ghost's head; the fish part has a head and version of
    // its own.
    LW_FishConstructor::ReadRecord(archive, archive.ReadHead());
    if (version >= 2)
        return;

    std::unique_ptr<QMI_Timing> made = CreateTimingByClassName(QMI_RandomTimeLine::kClassName);
    auto& random = static_cast<QMI_RandomTimeLine&>(*made);
    for (auto* bound : {&random.hiddenRange.minimum, &random.hiddenRange.maximum, &random.shownRange.minimum,
                        &random.shownRange.maximum})
        bound->SetValue(0);
    // In hundredths of a second, so each fade lasts 1.5 seconds.
    random.fadeIn.SetValue(150);
    random.fadeOut.SetValue(150);
    timing.value = QMI_SmartTiming::Random;
    timing.SetTimeline(std::move(made));
}

void LW_GhostConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    LW_FishConstructor::Save(archive);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_GhostConstructor::Clone() const
{
    return std::make_unique<LW_GhostConstructor>(*this);
}

void LW_GhostConstructor::InitSprite(SpriteEntry& sprite)
{
    LW_FishConstructor::InitSprite(sprite);
    sprite.alpha = RandomFraction();
}

void LW_GhostConstructor::UpdateSprite(SpriteEntry& sprite)
{
    LW_FishConstructor::UpdateSprite(sprite);
    const QMI_Timing& timeline = timing.Current();
    // wasHidden belongs to the whole system, not to one sprite. The first sprite updated after the
    // hidden phase clears it, so the others carry on from where they were.
    if (timeline.State() == TimingState::Hidden) {
        wasHidden = true;
    } else if (wasHidden) {
        // Only the first ghost after the hidden phase starts afresh.
        InitSprite(sprite);
        spriteFlagged = true;
        wasHidden = false;
    }
    // Must follow the possible InitSprite above, which leaves a random alpha; the timeline's
    // visibility replaces it.
    sprite.alpha = timeline.Visibility();
    sprite.Colour(*this);
}

void LW_BirdConstructor::ReadRecord(IOF_Archive& archive, int)
{
    LW_FishConstructor::ReadRecord(archive, archive.ReadHead());
}

void LW_BirdConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    LW_FishConstructor::Save(archive);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_BirdConstructor::Clone() const
{
    return std::make_unique<LW_BirdConstructor>(*this);
}

void LW_BirdConstructor::UpdateSprite(SpriteEntry& sprite)
{
    LW_FishConstructor::UpdateSprite(sprite);
    // Speeds under 70 percent of the limit are raised. With a vertical limit of 50 the threshold
    // is 35, and a speed of 14 becomes 6 + 35 = 41.
    constexpr float kBrisk = 0.7f;
    if (std::fabs(sprite.vel.y) < kBrisk * maxSpeedY)
        sprite.vel.y = sprite.vel.y * 0.3f / 0.7f + kBrisk * maxSpeedY;
    // With a limit of 80 a slow bird gets a new speed between 56 and 80. Keeping the sign keeps it
    // in step with the mirrored half width.
    if (std::fabs(sprite.vel.x) < kBrisk * maxSpeedX)
        sprite.vel.x = std::copysign(RandomBetween(kBrisk * maxSpeedX, maxSpeedX), sprite.vel.x);
}

LW_FogConstructor::LW_FogConstructor()
{
    alphaMin = 0.2f;
    alphaMax = 1.0f;
    transparency.SetValue(50);
    timing.mode.value = QMI_SmartTiming::FadeOpacity;
}

void LW_FogConstructor::ReadRecord(IOF_Archive& archive, int)
{
    ReadSpeeds(archive, *this, maxSpeedX, maxSpeedY);
}

void LW_FogConstructor::Save(IOF_Archive& archive) const
{
    WriteSpeeds(archive, kClassName, *this, maxSpeedX, maxSpeedY);
}

std::unique_ptr<LW_ABObj> LW_FogConstructor::CreateRenderObject() const
{
    return CreateSpriteArrayObject(*this);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_FogConstructor::Clone() const
{
    return std::make_unique<LW_FogConstructor>(*this);
}

void LW_FogConstructor::InitSprite(SpriteEntry& sprite)
{
    sprite.pos = RandomPointInRect();
    sprite.vel.x = RandomSpeed(maxSpeedX);
    sprite.vel.y = RandomSpeed(maxSpeedY);
    sprite.alpha = RandomFraction();
    // A turn between -0.004 and 0.004, drawn once, so each sprite keeps its own pace and
    // direction.
    sprite.SetTurn(RandomFraction() * 0.008f - 0.004f);
}

void LW_FogConstructor::UpdateSprite(SpriteEntry& sprite)
{
    sprite.pos.x += sprite.vel.x * dt;
    sprite.pos.y += sprite.vel.y * dt;
    sprite.PingPongAlpha(*this, false);

    // On the centre point: half a sprite may stand outside.
    if (sprite.pos.y > BottomEdge())
        sprite.vel.y = -std::fabs(sprite.vel.y);
    // As the sign is forced, a centre that is still outside on the next frame is not sent back
    // out.
    if (sprite.pos.y < TopEdge())
        sprite.vel.y = std::fabs(sprite.vel.y);
    if (sprite.pos.x < LeftEdge())
        sprite.vel.x = std::fabs(sprite.vel.x);
    if (sprite.pos.x > RightEdge())
        sprite.vel.x = -std::fabs(sprite.vel.x);

    // Once a frame, whatever the frame's length.
    const D3DXMATRIX turn = sprite.Turn();
    // The turn is applied to the axes as they stand, so it adds up from frame to frame. Both axes
    // take the same matrix, which keeps them at right angles.
    D3DXVec3TransformCoord(&sprite.axisX, &sprite.axisX, &turn);
    D3DXVec3TransformCoord(&sprite.axisY, &sprite.axisY, &turn);
    sprite.Colour(*this);
}
