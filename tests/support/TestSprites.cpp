/*
 * Moves sprites by velocity times direction factor, then lets the pulse and the edge controls act
 * before the colour is worked out. The velocity is stored ahead of the base's record; the edges
 * are not stored.
 */
#include "tests/support/TestSprites.h"

#include "sprites/SpriteArrayObj.h"

TestSprites::TestSprites(const TestSprites& other)
    : LW_ParticleSystemCtrl(other), velocity(other.velocity), edges(other.edges)
{
    // The copied controls were set up with the other system, so each is given its kind again with
    // this one.
    for (LW_BoundControl& edge : edges)
        edge.SetKind(edge.kind, *this);
}

void TestSprites::ReadRecord(IOF_Archive& archive, int)
{
    archive.ReadVector3(velocity);
    LW_BaseSpriteProp::ReadRecord(archive, archive.ReadHead());
}

void TestSprites::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive.WriteVector3(velocity);
    LW_BaseSpriteProp::Save(archive);
}

std::unique_ptr<LW_ABObj> TestSprites::CreateRenderObject() const
{
    return CreateSpriteArrayObject(*this);
}

void TestSprites::InitSprite(SpriteEntry& sprite)
{
    sprite.pos = RandomPointInRect();
    sprite.vel = velocity;
    sprite.dir = {1, 1, 0};
}

void TestSprites::UpdateSprite(SpriteEntry& sprite)
{
    if (!sprite.flag) {
        // At 100 pixels a second, a factor of -1 and a dt of 0.5, the sprite moves 50 pixels left.
        // A flagged sprite stays put but still pulses and meets the edges.
        sprite.pos.x += dt * sprite.vel.x * sprite.dir.x;
        sprite.pos.y += dt * sprite.vel.y * sprite.dir.y;
    }
    if (alphaRate != 0)
        sprite.PingPongAlpha(*this, false);
    for (const LW_BoundControl& edge : edges) {
        if (edge.Handle(sprite, *this))
            break;
    }
    sprite.Colour(*this);
}
