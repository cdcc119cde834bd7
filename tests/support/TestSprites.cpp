#include "tests/support/TestSprites.h"

#include "core/math/Scalar.h"
#include "sprites/SpriteArrayObj.h"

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
}

void TestSprites::UpdateSprite(SpriteEntry& sprite)
{
    sprite.pos += dt * sprite.vel;
    sprite.PingPongAlpha(*this, false);
    sprite.colour =
        VertexColour(static_cast<uint8_t>(Truncate(static_cast<float>(AlphaByte()) * sprite.alpha)));
}
