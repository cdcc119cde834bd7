/*
 * Three kinds of placed picture that share a centre and a rotation: a plain one, one that sways
 * and one that jumps between frames. InitSprite puts the sprite on the centre, takes its axes from
 * the rotation and fits the pixel rectangle around it; the swaying kind reuses the matrix kept
 * there in each UpdateSprite. Every Save writes a head and its own fields before the base's
 * record, and ReadRecord has to read in that same order.
 */
#include "sprites/StatObjConstructor.h"

#include "core/math/Scalar.h"
#include "core/resources/DocResManager.h"
#include "sprites/LightningConstructor.h"
#include "sprites/Rotations.h"
#include "sprites/SpriteArrayObj.h"

#include <cmath>

void LW_StatObjConstructor::ReadRecord(IOF_Archive& archive, int version)
{
    ReadMediaRectangle(archive, placement);
    archive->ReadUInt(rotation.value);
    // Records from version 2 on leave the flips out here, but older ones still hold them and they
    // must be consumed before the base's head.
    if (version < 2) {
        archive->ReadInt(flipVertical.value);
        archive->ReadInt(flipHorizontal.value);
    }
    LW_BaseSpriteProp::ReadRecord(archive, archive.ReadHead());
}

void LW_StatObjConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    WriteMediaRectangle(archive, placement);
    archive->WriteUInt(rotation.value);
    LW_BaseSpriteProp::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_StatObjConstructor::CreateRenderObject() const
{
    auto clone = Clone();
    // Clone is virtual but returns this class or one derived from it, so the cast holds for each
    // kind.
    auto& placed = static_cast<LW_StatObjConstructor&>(*clone);
    // Only the clone is moved: in a 1920 x 1080 view its centre becomes 960, 540. Setting the flag
    // keeps objects made from that clone where they are.
    if (!placed.keepGuid) {
        const ViewportInfo& view = GetViewportInfo();
        placed.placement.extra[0].value = view.width / 2;
        placed.placement.extra[1].value = view.height / 2;
        placed.keepGuid = true;
    }
    return CreateSpriteArrayObject(std::move(clone));
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_StatObjConstructor::Clone() const
{
    return std::make_unique<LW_StatObjConstructor>(*this);
}

void LW_StatObjConstructor::GetPlacementQuad(QuadGeometry& quad) const
{
    quad =
        RectangleQuad(static_cast<float>(placement.left.value), static_cast<float>(placement.top.value),
                      static_cast<float>(placement.right.value), static_cast<float>(placement.bottom.value));
}

void LW_StatObjConstructor::InitSprite(SpriteEntry& sprite)
{
    sprite.pos = {static_cast<float>(CentreX()), static_cast<float>(CentreY()), 0};
    sprite.Shape(*this);
    sprite.Colour(*this);
    // The angle is negated: 90 degrees turns the X axis to (0, -1, 0), which points up the view.
    // The matrix is a member because the swaying kind needs it after this call.
    D3DXMatrixRotationZ(&rotationMatrix, static_cast<float>(rotation.value) * -kPi / 180);
    sprite.axisX = Turned({1, 0, 0}, rotationMatrix);
    sprite.axisY = Turned({0, 1, 0}, rotationMatrix);
    FitPlacementToSprite(sprite);
}

void LW_StatObjConstructor::FitPlacementToSprite(const SpriteEntry& sprite)
{
    // Each axis adds the magnitude of its component, so half sizes of 50 x 25 turned by 90 degrees
    // give 25 wide and 50 high.
    const float wide = std::fabs(sprite.halfW * sprite.axisX.x) + std::fabs(sprite.halfH * sprite.axisY.x);
    const float high = std::fabs(sprite.halfH * sprite.axisY.y) + std::fabs(sprite.halfW * sprite.axisX.y);
    placement.left.SetValue(Truncate(sprite.pos.x - wide));
    placement.right.SetValue(Truncate(sprite.pos.x + wide));
    placement.top.SetValue(Truncate(sprite.pos.y - high));
    placement.bottom.SetValue(Truncate(sprite.pos.y + high));
}

void LW_FlowerConstructor::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadFloat(swayAngle);
    LW_StatObjConstructor::ReadRecord(archive, archive.ReadHead());
}

void LW_FlowerConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteFloat(swayAngle);
    LW_StatObjConstructor::Save(archive);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_FlowerConstructor::Clone() const
{
    return std::make_unique<LW_FlowerConstructor>(*this);
}

void LW_FlowerConstructor::UpdateSprite(SpriteEntry& sprite)
{
    // Here vel.y is no speed but a phase added to the frame clock.
    const float shear = SwayShear(std::sin(frameSpeed.total + sprite.vel.y), swayAngle);
    sprite.axisY = Turned({shear, 1, 0}, rotationMatrix);
    // The shear leans the Y axis, and moving the centre back by halfH * shear along the X axis
    // holds the bottom edge still. With halfH 50 and shear 0.1 the centre moves 5 pixels and the
    // top edge 10.
    sprite.pos.x = static_cast<float>(CentreX()) - sprite.axisX.x * sprite.halfH * shear;
    sprite.pos.y = static_cast<float>(CentreY()) - sprite.axisX.y * sprite.halfH * shear;
}

D3DCOLOR LW_FlowerConstructor::ApplyAlpha(D3DCOLOR colour) const
{
    return timing.mode.value == QMI_SmartTiming::FadeOpacity ? LW_BaseSpriteProp::ApplyAlpha(colour) : colour;
}

void LW_DischargeConstructor::ReadRecord(IOF_Archive& archive, int)
{
    LW_StatObjConstructor::ReadRecord(archive, archive.ReadHead());
}

void LW_DischargeConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    LW_StatObjConstructor::Save(archive);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_DischargeConstructor::Clone() const
{
    return std::make_unique<LW_DischargeConstructor>(*this);
}

unsigned LW_DischargeConstructor::NextFrameIndex(unsigned frame) const
{
    // The loop below needs a second frame: with one it would never leave frame 0, and with none it
    // would divide by zero.
    if (frames < 2)
        return 0;
    unsigned next;
    do
        next = static_cast<unsigned>(std::rand()) % frames;
    while (next == frame);
    return next;
}
