/*
 * Runs one edge's part of a state machine kept in each sprite. Handle turns away a sprite that
 * another control holds, tries to claim a free one through an edge test, and otherwise carries on
 * with the one it holds, according to the mode. SetKind has to bind the tests first, because an
 * unbound test is false and claims nothing. Pauses run on the owner's clock, in seconds, though
 * the settings are in milliseconds.
 */
#include "sprites/BoundControl.h"

#include "core/math/Scalar.h"
#include "sprites/BaseSpriteProp.h"

#include <cmath>

namespace {

// Bounce claims a sprite by the touch test, the other two modes by the leave test.
struct TestPair {
    bool (SpriteEntry::*leave)(const LW_BaseSpriteProp&) const;
    bool (SpriteEntry::*touch)(const LW_BaseSpriteProp&) const;
};

// Indexed by kind, so the rows must stay in the order Top, Bottom, Left, Right.
constexpr TestPair kTests[] = {
    {&SpriteEntry::OutTop, &SpriteEntry::CrossTop},
    {&SpriteEntry::OutBottom, &SpriteEntry::CrossBottom},
    {&SpriteEntry::OutLeft, &SpriteEntry::CrossLeft},
    {&SpriteEntry::OutRight, &SpriteEntry::CrossRight},
};
// Catches a missing or extra row, but not rows in the wrong order.
static_assert(std::size(kTests) == LW_BoundControl::Right + 1);

} // namespace

// The copied tests still point to the source's owner until SetKind is called.
LW_BoundControl::LW_BoundControl(const LW_BoundControl& other)
    : LW_IOF_Item(other), kind(other.kind), leaveTest(other.leaveTest), touchTest(other.touchTest)
{
    mode.SetValue(other.mode.value);
    fadeOutMs.SetValue(other.fadeOutMs.value);
    fadeInMs.SetValue(other.fadeInMs.value);
    pauseMinMs.SetValue(other.pauseMinMs.value);
    pauseMaxMs.SetValue(other.pauseMaxMs.value);
}

void LW_BoundControl::ReadRecord(IOF_Archive& archive)
{
    archive.ReadHead();
    archive->ReadInt(mode.value);
    for (auto* value : {&fadeOutMs, &fadeInMs, &pauseMinMs, &pauseMaxMs})
        archive->ReadUInt(value->value);
}

void LW_BoundControl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_BoundControl", 1);
    archive->WriteInt(mode.value);
    for (const auto* value : {&fadeOutMs, &fadeInMs, &pauseMinMs, &pauseMaxMs})
        archive->WriteUInt(value->value);
}

void LW_BoundControl::SetKind(int edge, const LW_BaseSpriteProp& owner)
{
    kind = edge;
    if (edge < Top || edge > Right)
        return;
    leaveTest = {kTests[edge].leave, &owner};
    touchTest = {kTests[edge].touch, &owner};
}

bool LW_BoundControl::Handle(SpriteEntry& sprite, const LW_BaseSpriteProp& owner) const
{
    // A control without an edge has nothing to test.
    if (kind == None || (sprite.state != -1 && sprite.state != kind))
        return false;
    const bool entering = sprite.state == -1;

    switch (mode.value) {
    case Respawn:
        if (entering)
            return EnterRespawn(sprite, owner);
        HandleRespawn(sprite, owner);
        return true;
    case Bounce:
        if (entering) {
            if (!touchTest(sprite))
                return false;
            // Reversed only on entry. The state then stops the next frames from reversing again
            // while the sprite still touches the edge, which would leave it shaking there.
            ReverseDirection(sprite);
            sprite.state = kind;
            return true;
        }
        // With edges at 0 and 600 and a half height of 10, the centre is kept within 10 to 590, so
        // 595 becomes 589.
        if (Vertical())
            Confine(sprite, sprite.halfH + owner.TopEdge(), owner.BottomEdge() - sprite.halfH);
        else
            Confine(sprite, sprite.halfW + owner.LeftEdge(), owner.RightEdge() - sprite.halfW);
        if (!touchTest(sprite))
            sprite.state = -1;
        return true;
    case LeaveAndReturn:
        if (entering) {
            if (!leaveTest(sprite))
                return false;
            // Turned round before the pause, so that the sprite heads back in once its owner moves
            // it again.
            ReverseDirection(sprite);
            StartPause(sprite, owner);
            sprite.state = kind;
            return true;
        }
        // The range is wider by half a sprite on both sides, so the sprite may wait outside the
        // rectangle but drift no further.
        if (Vertical())
            Confine(sprite, owner.TopEdge() - sprite.halfH, sprite.halfH + owner.BottomEdge());
        else
            Confine(sprite, owner.LeftEdge() - sprite.halfW, sprite.halfW + owner.RightEdge());
        sprite.value2 += owner.dt;
        if (sprite.value2 > sprite.value1) {
            // The pause is over and the owner may move the sprite, but this control holds it until
            // the leave test fails. Freed sooner, it would be claimed and reversed again.
            sprite.flag = false;
            if (!leaveTest(sprite))
                sprite.state = -1;
        }
        return true;
    default:
        // An unknown mode claims no free sprite, yet still reports one it already holds as in
        // hand.
        return !entering;
    }
}

void LW_BoundControl::Confine(SpriteEntry& sprite, float low, float high) const
{
    float& at = Vertical() ? sprite.pos.y : sprite.pos.x;
    // The lower limit is tested last and so wins when the sprite is larger than the rectangle:
    // with low 10 and high 5, a centre at 7 goes to 4 and then to 11.
    if (at > high)
        at = high - 1;
    if (low > at)
        at = low + 1;
}

void LW_BoundControl::ReverseDirection(SpriteEntry& sprite) const
{
    float& component = Vertical() ? sprite.dir.y : sprite.dir.x;
    component = -component;
}

void LW_BoundControl::StartPause(SpriteEntry& sprite, const LW_BaseSpriteProp& owner) const
{
    const float shortest = static_cast<float>(pauseMinMs.value) * 0.001f;
    const float longest = static_cast<float>(pauseMaxMs.value) * 0.001f;
    // The end is a time on the owner's clock. With limits of 500 and 1500 ms, a fraction of 0.5
    // and a total of 20, the pause runs from 20 to 21.
    sprite.value1 = RandomFraction() * (longest - shortest) + shortest + owner.total;
    sprite.value2 = owner.total;
    sprite.flag = true;
}

bool LW_BoundControl::EnterRespawn(SpriteEntry& sprite, const LW_BaseSpriteProp& owner) const
{
    if (!leaveTest(sprite))
        return false;
    // A visible sprite is only claimed here, and HandleRespawn fades it out in the following
    // frames.
    if (sprite.alpha > 0) {
        sprite.state = kind;
        return true;
    }
    // Invisible already: over to the opposite edge at once. A pause begun by the fade-out runs on.
    switch (kind) {
    case Top:
        // With the bottom edge at 600 and a half height of 10 the centre goes to 609, leaving one
        // pixel of the sprite inside.
        sprite.pos.y = sprite.halfH + owner.BottomEdge() - 1;
        break;
    case Bottom:
        sprite.pos.y = owner.TopEdge() - sprite.halfH + 1;
        break;
    case Left:
        sprite.pos.x = sprite.halfW + owner.RightEdge() - 1;
        break;
    default:
        sprite.pos.x = owner.LeftEdge() - sprite.halfW + 1;
        break;
    }
    if (Vertical())
        sprite.pos.x = RandomBetween(owner.LeftEdge(), owner.RightEdge());
    else
        sprite.pos.y = RandomBetween(owner.TopEdge(), owner.BottomEdge());
    // Selects the waiting and fade-in half of HandleRespawn.
    sprite.counter = 1;
    sprite.state = kind;
    return true;
}

void LW_BoundControl::HandleRespawn(SpriteEntry& sprite, const LW_BaseSpriteProp& owner) const
{
    if (sprite.counter == 0) {
        if (sprite.alpha > 0) {
            const unsigned fade = fadeOutMs.value;
            // A fade of 500 ms takes 2 x dt from alpha each frame, and a fade of 0 hides the
            // sprite at once.
            sprite.alpha = fade ? sprite.alpha - 1000.0f / static_cast<float>(fade) * owner.dt : 0.0f;
            sprite.alpha = std::max(sprite.alpha, 0.0f);
        } else {
            // Freed on purpose: if it is still past the edge, the next Handle enters EnterRespawn
            // again, now with alpha 0, and moves it across.
            sprite.state = -1;
            StartPause(sprite, owner);
        }
        return;
    }

    sprite.value2 += owner.dt;
    if (!(sprite.value2 > sprite.value1))
        return;
    // Lowered before the fade-in, so the sprite already moves while it appears.
    sprite.flag = false;
    if (sprite.alpha < 1) {
        const unsigned fade = fadeInMs.value;
        sprite.alpha = fade ? sprite.alpha + 1000.0f / static_cast<float>(fade) * owner.dt : 1.0f;
        sprite.alpha = std::min(sprite.alpha, 1.0f);
    } else {
        sprite.state = -1;
        // Cleared so that the next crossing starts with a fade-out again.
        sprite.counter = 0;
    }
}
