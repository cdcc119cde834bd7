#pragma once

#include "core/document/Item.h"
#include "core/params/MediaParamT.h"
#include "sprites/SpriteEntry.h"

/// What happens to a moving sprite at one edge of its system's rectangle: it respawns at the opposite edge
/// after a fade and a pause, bounces, or leaves, pauses and comes back.
///
/// Everything that it keeps of a sprite lives in the sprite: `state` is the kind of the control handling it
/// (-1 while free), `counter` 1 while a respawned sprite waits and fades in, `value1` and `value2` the end
/// and the clock of a pause, and `flag` 1 while it is paused, when its owner does not move it.
class LW_BoundControl : public LW_IOF_Item {
public:
    enum Kind { None = -1, Top, Bottom, Left, Right };
    enum Mode { Respawn, Bounce, LeaveAndReturn };

    /// One of the sprite's edge tests against one owner.
    struct EdgeTest {
        bool operator()(const SpriteEntry& sprite) const { return test && (sprite.*test)(*owner); }

        bool (SpriteEntry::*test)(const LW_BaseSpriteProp&) const = nullptr;
        const LW_BaseSpriteProp* owner = nullptr;
    };

    LW_BoundControl() = default;
    /// Its owner's copy binds it to itself again with SetKind.
    LW_BoundControl(const LW_BoundControl& other);
    LW_BoundControl& operator=(const LW_BoundControl&) = delete;

    /// The name and the version are not checked.
    void ReadRecord(IOF_Archive& archive);
    void Save(IOF_Archive& archive) const override;

    /// Any kind but the four edges leaves the control without tests.
    void SetKind(int edge, const LW_BaseSpriteProp& owner);
    /// After the owner has moved the sprite. True when this control has it in hand this frame.
    bool Handle(SpriteEntry& sprite, const LW_BaseSpriteProp& owner) const;

    int kind = None;
    EdgeTest leaveTest;
    EdgeTest touchTest;
    MediaParamT<int> mode{Respawn};
    MediaParamT<unsigned> fadeOutMs{0};
    MediaParamT<unsigned> fadeInMs{0};
    MediaParamT<unsigned> pauseMinMs{0};
    MediaParamT<unsigned> pauseMaxMs{0};

private:
    bool Vertical() const { return kind == Top || kind == Bottom; }
    void ReverseDirection(SpriteEntry& sprite) const;
    void StartPause(SpriteEntry& sprite, const LW_BaseSpriteProp& owner) const;
    bool EnterRespawn(SpriteEntry& sprite, const LW_BaseSpriteProp& owner) const;
    void HandleRespawn(SpriteEntry& sprite, const LW_BaseSpriteProp& owner) const;
    /// Brings the centre back 1 pixel inside `low` or `high` when it is beyond them.
    void Confine(SpriteEntry& sprite, float low, float high) const;
};
