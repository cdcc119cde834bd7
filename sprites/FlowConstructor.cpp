/*
 * Moves sprites along a common flow direction with a sideways sway, and builds rain on top of it.
 * ComputeFlowVectors turns the angle and speed into a vector along the flow and one across it;
 * UpdateSprite combines them for each sprite, then lets the edges act on the result. Rain runs the
 * same steps but adds a turned picture and a pulsing alpha.
 */
#include "sprites/FlowConstructor.h"

#include "core/math/Scalar.h"
#include "sprites/Rotations.h"
#include "sprites/SpriteArrayObj.h"

#include <cmath>

namespace {

float RandomSignedFraction()
{
    return RandomFraction() * 2 - 1;
}

} // namespace

LW_FlowConstructor::LW_FlowConstructor()
{
    BindEdges();
    angleCallbacks_.Bind(&LW_FlowConstructor::ComputeFlowVectors, angle);
}

LW_FlowConstructor::LW_FlowConstructor(const LW_FlowConstructor& other)
    : LW_ParticleSystemCtrl(other), angle(other.angle.value), wobble(other.wobble), turnRate(other.turnRate),
      flowSpeed(other.flowSpeed), orientation(other.orientation.value), edges(other.edges),
      flowDir(other.flowDir)
{
    // The edges and the angle callback are tied to one object, so a copy has to bind them to
    // itself. The rotation and side vector are not copied, as ComputeFlowVectors derives them.
    BindEdges();
    angleCallbacks_.Bind(&LW_FlowConstructor::ComputeFlowVectors, angle);
}

void LW_FlowConstructor::BindEdges()
{
    // The kinds double as array indexes, so they must stay consecutive, from Top to Right.
    for (int kind = LW_BoundControl::Top; kind <= LW_BoundControl::Right; ++kind)
        edges[kind].SetKind(kind, *this);
}

void LW_FlowConstructor::ComputeFlowVectors(unsigned degrees)
{
    // Angles run anticlockwise on a screen whose y points down: 270 gives a rotation of 90 degrees
    // and a flow of (0, flowSpeed), straight down. flowDir carries the speed while flowSide has
    // length 1. A change of flowSpeed alone shows only after this runs again.
    D3DXMatrixRotationZ(&flowRotation, (360.0f - static_cast<float>(degrees)) * kPi / 180);
    const D3DXVECTOR4 along(flowSpeed, 0, 0, 0), across(0, 1, 0, 0);
    D3DXVec4Transform(&flowDir, &along, &flowRotation);
    D3DXVec4Transform(&flowSide, &across, &flowRotation);
}

void LW_FlowConstructor::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadUInt(angle.value);
    archive->ReadUInt(wobble.value);
    archive->ReadUInt(turnRate.value);
    archive->ReadFloat(flowSpeed);
    // Version 1 has no orientation, version 2 a yes or no, version 3 the full choice, and version
    // 4 adds the edges. What a record lacks keeps its present value.
    if (version == 2) {
        int turned;
        archive->ReadInt(turned);
        orientation.value = turned != 0 ? AlongFlow : Upright;
    } else if (version >= 3) {
        archive->ReadInt(orientation.value);
    }
    if (version >= 4) {
        for (LW_BoundControl& edge : edges)
            edge.ReadRecord(archive);
    }
    LW_BaseSpriteProp::ReadRecord(archive, archive.ReadHead());
}

void LW_FlowConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 4);
    archive->WriteUInt(angle.value);
    archive->WriteUInt(wobble.value);
    archive->WriteUInt(turnRate.value);
    archive->WriteFloat(flowSpeed);
    archive->WriteInt(orientation.value);
    for (const LW_BoundControl& edge : edges)
        edge.Save(archive);
    LW_BaseSpriteProp::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_FlowConstructor::CreateRenderObject() const
{
    return CreateSpriteArrayObject(*this);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_FlowConstructor::Clone() const
{
    return std::make_unique<LW_FlowConstructor>(*this);
}

void LW_FlowConstructor::ApplyFlowShape(SpriteEntry& sprite) const
{
    sprite.Shape(*this);
    sprite.Colour(*this);
    // The two mirrored orientations depend on the current velocity, so UpdateSprite sets their
    // axes.
    if (orientation.value == AlongFlow) {
        sprite.axisX = Turned({1, 0, 0}, flowRotation);
        sprite.axisY = Turned({0, 1, 0}, flowRotation);
    } else if (orientation.value == Upright) {
        sprite.axisX = {1, 0, 0};
        sprite.axisY = {0, 1, 0};
    }
}

void LW_FlowConstructor::InitSprite(SpriteEntry& sprite)
{
    const float wobbleFactor = RandomSignedFraction();
    const D3DXVECTOR3 place = RandomPointInRect();
    sprite.dir = {1, 1, 0};
    // The z speed is no depth movement; it holds the sprite's sway factor, from -1 to 1.
    sprite.vel = {0, 0, wobbleFactor};
    sprite.pos = place;
    ApplyFlowShape(sprite);
}

void LW_FlowConstructor::UpdateSprite(SpriteEntry& sprite)
{
    // With flowDir (100, 0), flowSide (0, 1), dir (1, 1), a factor of 0.5, a wobble of 20 and a
    // scale of 0.5, the sway is 10 and the velocity (50, 5). Smaller sprites thus move more
    // slowly.
    const float sway = sprite.vel.z * wobble.result;
    const float vx = (flowDir.x * sprite.dir.x + flowSide.x * sway) * sprite.scale;
    const float vy = (flowDir.y * sprite.dir.y + flowSide.y * sway) * sprite.scale;
    if (!sprite.flag) {
        sprite.pos.x += dt * vx;
        sprite.pos.y += dt * vy;
    }
    // The first edge that reports the sprite handled ends the loop. A flagged sprite no longer
    // drifts but is still offered to the edges.
    for (const LW_BoundControl& edge : edges) {
        if (edge.Handle(sprite, *this))
            break;
    }
    spriteFlagged |= sprite.flag;

    if (orientation.value == MirroredInX) {
        sprite.axisX = {std::copysign(1.0f, vx), 0, 0};
        sprite.axisY = {0, 1, 0};
    } else if (orientation.value == MirroredInY) {
        sprite.axisX = {1, 0, 0};
        sprite.axisY = {0, std::copysign(1.0f, vy), 0};
    }

    // A turn rate of 0 never comes due.
    if (total - sprite.timer > 1.0f / turnRate.result) {
        // A turnRate result of 0.5 comes due every 2 seconds, and then a new sway factor is drawn
        // about half the time.
        sprite.timer = total;
        if (std::rand() % 2)
            sprite.vel.z = RandomSignedFraction();
    }
    sprite.Colour(*this);
}

int LW_FlowConstructor::GetSpriteCount() const
{
    // A single sprite is never thinned out. Larger counts follow the visibility, rounded down: 40
    // at 0.26 gives 10.
    if (count.value <= 1)
        return static_cast<int>(count.value);
    return static_cast<int>(
        static_cast<unsigned>(timing.Current().Visibility() * static_cast<float>(count.value)));
}

LW_RainConstructor::LW_RainConstructor()
{
    D3DXMatrixRotationZ(&dropRotation, 4.712389f);
    // Set as the record would: the direction follows in the copy that plays.
    angle.value = 270;
    wobble.value = 0;
    flowSpeed = 2000;
    scaleMin = 0.5f;
    scaleMax = 1;
    orientation.value = AlongFlow;
}

void LW_RainConstructor::ReadRecord(IOF_Archive& archive, int)
{
    LW_FlowConstructor::ReadRecord(archive, archive.ReadHead());
}

void LW_RainConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    LW_FlowConstructor::Save(archive);
}

std::unique_ptr<LW_ParticleSystemCtrl> LW_RainConstructor::Clone() const
{
    return std::make_unique<LW_RainConstructor>(*this);
}

void LW_RainConstructor::InitSprite(SpriteEntry& sprite)
{
    LW_FlowConstructor::InitSprite(sprite);
    sprite.alpha = RandomFraction();
    ApplyFlowShape(sprite);
    if (orientation.value == AlongFlow) {
        // At angle 270 the flow has turned the axes by 90 degrees; the 270 of dropRotation
        // completes the circle, so falling drops stand upright.
        sprite.axisX = Turned(sprite.axisX, dropRotation);
        sprite.axisY = Turned(sprite.axisY, dropRotation);
    }
}

void LW_RainConstructor::UpdateSprite(SpriteEntry& sprite)
{
    const float kept = sprite.alpha;
    // The flow step runs with full alpha. The kept value must return before PingPongAlpha, or the
    // pulse would start from 1 every frame.
    sprite.alpha = 1;
    LW_FlowConstructor::UpdateSprite(sprite);
    sprite.alpha = kept;
    sprite.PingPongAlpha(*this, true);
    sprite.Colour(*this);
}
