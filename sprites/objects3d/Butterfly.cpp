/*
 * Flies a butterfly about the view's rectangle. The body's controller sits on the root of the
 * frame tree and advances the motion in Apply, where it also writes the matrix and flag that the
 * two wing controllers hand to their frames. Speeds, roll and heading move towards targets;
 * KeepInside and Decide set most of these, and ChangeMode switches between flapping and gliding.
 * The body only refers to its constructor object and to the wings, so both must outlive its use of
 * them.
 */
#include "sprites/objects3d/Butterfly.h"

#include "core/resources/ResourceLibrary.h"
#include "sprites/Rotations.h"

#include <cmath>

namespace {

/// The rate's magnitude with the sign that leads from the value to the target.
float Towards(float value, float target, float rate)
{
    // Equal values give a negative rate, which does no harm because Ramp moves only on a
    // difference.
    return target > value ? std::fabs(rate) : -std::fabs(rate);
}

/// Moves the value towards its target without passing it.
void Ramp(float& value, float target, float rate, float dt)
{
    // The rate must already point at the target, since one of the wrong sign makes the value jump
    // there at once. From 99 to 100 at rate 100, a dt of 0.02 gives 101, which is cut to 100.
    if (value != target)
        value += dt * rate;
    if ((rate > 0 && value > target) || (rate < 0 && value < target))
        value = target;
}

} // namespace

void AC_ButterflyWing::Apply(LW_Frame& frame)
{
    // The frame's own scale acts first, then the beat.
    frame.world = frame.local * matrix;
    frame.frontFace = cullFlag;
}

// The heading target starts at the heading, so there is no turn until a new target is set.
AC_Butterfly::AC_Butterfly(LW_ButterflyConstructor& owner, AC_ButterflyWing& first, AC_ButterflyWing& second)
    : ctrl(owner), wing1(first), wing2(second), position(owner.RandomPointInRect()),
      heading(RandomFraction() * 360), headingTarget(heading), tilt(RotationX(10))
{
    callbacks_.Bind(&AC_Butterfly::OnSizeChanged, owner.size);
}

void AC_Butterfly::OnSizeChanged(unsigned size)
{
    // Size is a percentage: 250 gives a factor of 2.5.
    scale = UniformScaling(static_cast<float>(size) / 100);
}

void AC_Butterfly::Apply(LW_Frame& frame)
{
    const float dt = ctrl.dt;
    // The turns below are multiplied on from the left, so a later one acts earlier, in the body's
    // own axes. The position goes on the right and moves the finished pose.
    D3DXMATRIX world = RotationY(heading) * frame.local;

    // More than 5 degrees off its target heading the body banks into the turn; closer than that
    // the roll target stays as it is.
    if (heading - headingTarget < -5)
        rollTarget = 25;
    else if (heading - headingTarget > 5)
        rollTarget = -25;
    if (std::fabs(heading - headingTarget) > 5)
        rollRate = Towards(roll, rollTarget, rollRate);

    // Slow flight pitches the body further: by 9 degrees at speed 40, by 18.75 at -25.
    if (hSpeed < 100)
        world = RotationX((1 - hSpeed / 100) * 15) * world;
    world = tilt * world;
    world = RotationZ(roll) * world;
    // Once the bank is reached it levels out again. The exact comparison works because Ramp
    // assigns the target itself.
    if (roll == rollTarget) {
        rollTarget = 0;
        rollRate = Towards(roll, 0, rollRate);
    }

    // The angle swings between the two limits, faster down than up: 160 * 7 = 1120 degrees per
    // unit of clock time against 700.
    flap += dt * 7 * flapRate;
    if (flap > flapMax)
        flapRate = -160;
    if (flap < flapMin)
        flapRate = 100;
    // The body bobs against the wings: a flap of 30 shifts it by -2, one of -30 by 2.
    world = Translation(0, -flap * 3 / 45, 0) * world;
    const D3DXMATRIX beat = RotationZ(flap);
    wing1.matrix = beat;
    wing2.matrix = beat * mirror;
    wing1.cullFlag = flap > 0;
    wing2.cullFlag = flap < 0;

    // Only the sideways part of the forward speed moves it.
    const D3DXVECTOR3 forward(hSpeed, 0, 0);
    const D3DXMATRIX turn = RotationY(heading);
    D3DXVECTOR3 velocity;
    D3DXVec3TransformCoord(&velocity, &forward, &turn);
    // A heading of 60 degrees leaves half of hSpeed, and 180 turns all of it to the left. A
    // positive vSpeed moves down the view.
    position.x += velocity.x * dt;
    position.y += vSpeed * dt;
    position.z = 0;
    world = world * Translation(position.x, position.y, 0);

    Ramp(vSpeed, vSpeedTarget, vSpeedRate, dt);
    Ramp(roll, rollTarget, rollRate, dt);
    Ramp(heading, headingTarget, headingRate, dt);
    Ramp(hSpeed, hSpeedTarget, hSpeedRate, dt);

    // Runs after the move to judge the new position. It also runs before any decision, so a random
    // target that leads further out is replaced on the next frame.
    KeepInside();
    if (mode != requestedMode)
        ChangeMode();
    else if (ctrl.total - lastDecision > 0.25f)
        Decide();

    frame.world = scale * world;
}

void AC_Butterfly::KeepInside()
{
    if (position.y < ctrl.TopEdge() || position.y > ctrl.BottomEdge()) {
        // Above the top it glides down at 100, below the bottom it flaps up at 190.
        const bool above = position.y < ctrl.TopEdge();
        requestedMode = above ? Gliding : Flying;
        vSpeedTarget = above ? 100.0f : -190.0f;
        vSpeedRate = Towards(vSpeed, vSpeedTarget, vSpeedRate);
    }
    if (position.x < ctrl.LeftEdge() || position.x > ctrl.RightEdge()) {
        // Heading 0 faces right and -180 left, so either way it turns back in.
        headingTarget = position.x < ctrl.LeftEdge() ? 0.0f : -180.0f;
        headingRate = headingTarget > heading ? 350.0f : -350.0f;
        hSpeedTarget = 300;
        hSpeedRate = Towards(hSpeed, 300, hSpeedRate);
    }
}

void AC_Butterfly::ChangeMode()
{
    // Gliding starts only once the wings are past half of flapMin; until then this is called again
    // each frame. The beat then slows to a hundredth, from -160 to -1.6.
    if (requestedMode == Gliding) {
        flapMax = 0;
        if (flap < flapMin * 0.5f) {
            mode = Gliding;
            flapRate = -std::fabs(flapRate) / 100;
        }
    } else {
        flapMax = -flapMin;
        mode = Flying;
        // At speed 150 the rate falls between -160 and 0; at 20 or less it is a full 160.
        flapRate = hSpeed > 20 ? RandomFraction() * (hSpeed / 3 + 110) - 160 : 160;
    }
}

void AC_Butterfly::Decide()
{
    // Two of the five draws reach the default, so a turn comes up twice as often as each other
    // choice, but it waits for flapping flight and the end of the last turn.
    switch (std::rand() % 5) {
    case 0:
        requestedMode = Flying;
        vSpeedTarget = RandomFraction() * 190 - 190;
        vSpeedRate = Towards(vSpeed, vSpeedTarget, vSpeedRate);
        break;
    case 1:
        requestedMode = Gliding;
        vSpeedTarget = RandomFraction() * 50 + 100;
        vSpeedRate = Towards(vSpeed, vSpeedTarget, vSpeedRate);
        break;
    case 2:
        requestedMode = Flying;
        hSpeedTarget = RandomFraction() * 325 - 25;
        hSpeedRate = Towards(hSpeed, hSpeedTarget, hSpeedRate);
        break;
    default:
        if (mode == Flying && heading == headingTarget) {
            const bool facingLeft = std::rand() % 2 == 0;
            const float rate = RandomFraction() * 300 + 50;
            // Left is 180 and right is 0, each give or take 25 degrees.
            const float target = facingLeft ? RandomFraction() * 50 + 155 : RandomFraction() * 50 - 25;
            if (rate != 0)
                headingRate = rate;
            headingTarget = target;
            headingRate = Towards(heading, headingTarget, headingRate);
        }
        break;
    }
    lastDecision = ctrl.total;
}

LW_ButterflyConstructor::LW_ButterflyConstructor()
    : bodyImage(kBodyImageId, kSharedLibrary), bodyMesh(kBodyMeshId, kSharedLibrary)
{
    mesh = LW_MeshFile(kWingMeshId, kSharedLibrary);
    viewFlag = true;
    size.value = 100;
}

void LW_ButterflyConstructor::ReadRecord(IOF_Archive& archive, int version)
{
    ReadImageFileLink(archive, bodyImage);
    ReadFileLink(archive, bodyMesh);
    storedParam1.Read(archive);
    storedParam2.Read(archive);
    // Version 1 has no wing scale, and the current one stays.
    if (version > 1)
        archive->ReadFloat(wingScale);
    LW_3D_Obj_Ctrl::ReadRecord(archive, archive.ReadHead());
}

void LW_ButterflyConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    WriteImageFileLink(archive, bodyImage);
    WriteFileLink(archive, bodyMesh);
    storedParam1.Write(archive);
    storedParam2.Write(archive);
    archive->WriteFloat(wingScale);
    LW_3D_Obj_Ctrl::Save(archive);
}

void LW_ButterflyConstructor::LoadMeshes(std::vector<MeshElement>& elements)
{
    elements.resize(2);
    SetMeshResources(elements[0], bodyMesh, bodyImage);
    SetMeshResources(elements[1], mesh, image);
    elements[1].transparent = true;
}

void LW_ButterflyConstructor::AttachAnimators(const std::vector<FrameTree>& roots,
                                              std::vector<MeshElement>& elements)
{
    AttachBodyAndParts(roots, elements);
}

FrameTree LW_ButterflyConstructor::BuildFrameTree()
{
    FrameTree tree;
    LW_Frame& first = tree.AddChild();
    LW_Frame& second = tree.AddChild();
    auto wing1 = std::make_unique<AC_ButterflyWing>();
    auto wing2 = std::make_unique<AC_ButterflyWing>();
    // The references stay valid when the wings move into their frames below, because moving a
    // unique_ptr leaves the object where it is.
    tree.Root().controller = std::make_unique<AC_Butterfly>(*this, *wing1, *wing2);
    tree.Root().local = UniformScaling(0.5f) * RotationY(90);
    for (LW_Frame* wing : {&first, &second})
        wing->local = UniformScaling(wingScale);
    first.controller = std::move(wing1);
    second.controller = std::move(wing2);
    return tree;
}

std::unique_ptr<LW_3D_Obj_Ctrl> LW_ButterflyConstructor::Clone() const
{
    return std::make_unique<LW_ButterflyConstructor>(*this);
}
