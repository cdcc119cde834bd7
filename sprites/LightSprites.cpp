/*
 * Gives sprites the look of light: tall rays that drift sideways, and small sparkles that swell
 * with their alpha. InitSprite places a sprite and draws its random velocity and alpha;
 * UpdateSprite then moves it by the frame's dt, steps the alpha and colours it. A ray takes its
 * shape once, when placed, while a sparkle's size is worked out again at each update.
 */
#include "sprites/LightSprites.h"

#include "core/math/Scalar.h"
#include "sprites/SpriteArrayObj.h"

#include <cmath>

void LW_GodRayConstructor::ReadRecord(IOF_Archive& archive, int)
{
    // Fields come in the order Save writes them after its own head: the angle first, then the base
    // record with a head of its own.
    archive->ReadUInt(rayAngle.value);
    LW_BaseSpriteProp::ReadRecord(archive, archive.ReadHead());
}

void LW_GodRayConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(rayAngle.value);
    LW_BaseSpriteProp::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_GodRayConstructor::CreateRenderObject() const
{
    return CreateSpriteArrayObject(*this);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_GodRayConstructor::Clone() const
{
    return std::make_unique<LW_GodRayConstructor>(*this);
}

void LW_GodRayConstructor::ApplyRayShape(SpriteEntry& sprite) const
{
    sprite.halfW = static_cast<float>(size.value) * 0.5f;
    sprite.halfH = ViewHeight() * 0.5f;
    // The two cases differ by half a turn, which leaves the tangent unchanged. An angle of 80
    // gives a lean of 100 and a shear of about -0.176, so a ray with halfH 500 has its lower end
    // 88 pixels to the left of its centre.
    const float lean =
        static_cast<float>(rayAngle.value < 180 ? 180 : 360) - static_cast<float>(rayAngle.value);
    const float shear = 1.0f / std::tan(lean * 2 * kPi / 360);
    sprite.axisY = {std::clamp(shear, -kMostShear, kMostShear), 1, 0};
}

void LW_GodRayConstructor::InitSprite(SpriteEntry& sprite)
{
    const float x = RandomBetween(LeftEdge(), RightEdge());
    sprite.vel = {RandomFraction() * 20 - 10, 0, 0};
    sprite.dir = {0, 0, 0};
    sprite.pos = {x, (BottomEdge() - TopEdge()) * 0.5f, 0};
    ApplyRayShape(sprite);
    sprite.alpha = RandomFraction();
}

void LW_GodRayConstructor::UpdateSprite(SpriteEntry& sprite)
{
    // At most four times a second a coin toss decides whether the ray takes a new sideways speed,
    // from -10 to 10.
    if (total - sprite.timer > 0.25f) {
        sprite.timer = total;
        if (std::rand() % 2)
            sprite.vel = {RandomFraction() * 20 - 10, 0, 0};
    }
    sprite.pos.x += sprite.vel.x * dt;
    sprite.pos.y += sprite.vel.y * dt;
    sprite.PingPongAlpha(*this, true);
    sprite.Colour(*this);
}

void LW_SparkleConstructor::ReadRecord(IOF_Archive& archive, int)
{
    LW_BaseSpriteProp::ReadRecord(archive, archive.ReadHead());
}

void LW_SparkleConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    LW_BaseSpriteProp::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_SparkleConstructor::CreateRenderObject() const
{
    return CreateSpriteArrayObject(*this);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_SparkleConstructor::Clone() const
{
    return std::make_unique<LW_SparkleConstructor>(*this);
}

void LW_SparkleConstructor::InitSprite(SpriteEntry& sprite)
{
    const float a = RandomFraction();
    const float b = RandomFraction();
    sprite.pos = RandomPointInRect();
    sprite.dir = {0, 0, 0};
    sprite.vel = {a * 50 - 25, b * 50 - 25, 0};
    sprite.alpha = RandomFraction();
}

void LW_SparkleConstructor::UpdateSprite(SpriteEntry& sprite)
{
    sprite.pos.x += sprite.vel.x * dt;
    sprite.pos.y += sprite.vel.y * dt;
    sprite.PingPongAlpha(*this, true);
    sprite.Colour(*this);
    // Must follow the alpha step, so that the size fits this frame's alpha. With size 40 and scale
    // 1, d is 10: alpha 0 gives 10 by 10, alpha 0.5 gives 15 by 13.75 and alpha 1 gives 20 by 20.
    const float d = static_cast<float>(size.value) * sprite.scale * 0.25f;
    sprite.halfW = d * (1 + sprite.alpha);
    sprite.halfH = d + sprite.halfW * 0.5f * sprite.alpha;
}
