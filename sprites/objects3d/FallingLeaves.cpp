/*
 * Fills the view with drifting, tumbling leaves that share one mesh, each a child frame with its
 * own animator. An update first hands the local time to the animators and then updates the frames:
 * LW_SreamAnim moves the position, and LW_LeafFallAnim adds spin and swing and writes the matrix.
 * The animators hold a reference to the motion settings of the object's own document copy, so a
 * changed setting acts on the next step.
 */
#include "sprites/objects3d/FallingLeaves.h"

#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "sprites/Rotations.h"
#include "sprites/objects3d/Obj3DCtrl.h"

#include <cmath>

namespace {

float ViewWidth()
{
    return static_cast<float>(GetViewportInfo().width);
}

float ViewHeight()
{
    return static_cast<float>(GetViewportInfo().height);
}

float RandomSign()
{
    return std::rand() % 2 ? -1.0f : 1.0f;
}

} // namespace

// The sines are negated because y grows downwards. At 270 degrees the fall direction is (0, 1),
// straight down, and the sway direction is (1, 0), to the right.
void LeafMotionSettings::SetFallAngle(unsigned degrees)
{
    fallAngle = degrees;
    const float fall = Radians(static_cast<float>(degrees));
    const float sway = Radians(static_cast<float>(degrees) + 90);
    fallDirection = {std::cos(fall), -std::sin(fall), 0, 0};
    swayDirection = {std::cos(sway), -std::sin(sway), 0, 0};
}

void LW_3D_in_2D_array_Constructor::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadString(name);
    archive->ReadUInt(count.value);
    archive->ReadLinkData(meshData);
    archive->ReadLinkData(textureData);
    for (auto* value :
         {&motion.leafSize, &motion.fallSpeed, &motion.swayAmount, &motion.swayChange, &motion.spinSpeed})
        archive->ReadUInt(value->value);
    // Only the degrees are stored; going through SetFallAngle rebuilds both direction vectors from
    // them.
    unsigned angle;
    archive->ReadUInt(angle);
    motion.SetFallAngle(angle);
    LW_ABObj_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_3D_in_2D_array_Constructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteString(name);
    archive->WriteUInt(count.value);
    archive->WriteLinkData(meshData);
    archive->WriteLinkData(textureData);
    for (const auto* value :
         {&motion.leafSize, &motion.fallSpeed, &motion.swayAmount, &motion.swayChange, &motion.spinSpeed})
        archive->WriteUInt(value->value);
    archive->WriteUInt(motion.fallAngle);
    LW_ABObj_Constructor::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_3D_in_2D_array_Constructor::CreateRenderObject() const
{
    // The runtime object works on its own copy; the runtime pointer copied along with it is
    // overwritten in the constructor.
    return std::make_unique<LW_3D_in_2D_array>(std::make_unique<LW_3D_in_2D_array_Constructor>(*this));
}

LW_SreamAnim::LW_SreamAnim(const LeafMotionSettings& motion) : settings(motion)
{
    const float x = RandomFraction() * ViewWidth();
    const float y = RandomFraction() * ViewHeight();
    position = Translation(x, y, 0);
    swaySign = RandomFraction() * 2 - 1;
    speedFactor = RandomFraction() * 0.06f + 0.07f;
}

void LW_SreamAnim::Apply(LW_Frame&)
{
    const float t = now;
    // The absolute value keeps leaves moving forwards when the time jumps back, and the cap stops
    // them from leaping after a long pause.
    dt = std::min(std::fabs(t - lastTime), 0.2f);
    lastTime = t;

    // Half a leaf's diameter beyond the edge, so that it is out of sight before it changes sides.
    const float margin = static_cast<float>(settings.leafSize.value) * 0.5f;
    const auto fallSpeed = static_cast<float>(settings.fallSpeed.value);
    // A swayAmount of 50 with swaySign 1 gives 1: the leaf then moves sideways as fast as it
    // falls, a slant of 45 degrees.
    const float sway = swaySign * static_cast<float>(settings.swayAmount.value) * 0.02f;
    // With fallSpeed 50 and speedFactor 0.1 a leaf covers 50 * 0.1 * 50 = 250 pixels in a second.
    const float step = fallSpeed * speedFactor * dt * 50;
    const float dx = step * (settings.fallDirection.x + sway * settings.swayDirection.x);
    const float dy = step * (settings.fallDirection.y + sway * settings.swayDirection.y);

    const float width = ViewWidth(), height = ViewHeight();
    float& x = position._41;
    float& y = position._42;
    // A leaf that re-enters does not move in that step.
    if (dy > 0 && y > height + margin) {
        // Each edge is tested only for motion towards it, so a leaf placed just outside the entry
        // edge is not sent back in the next step. The other coordinate is drawn anew, so leaves do
        // not repeat their tracks.
        y = -margin;
        x = RandomFraction() * width;
    } else if (dy < 0 && y < -margin) {
        x = RandomFraction() * width;
        y = height + margin;
    } else if (dx > 0 && x > width + margin) {
        x = -margin;
        y = RandomFraction() * height;
    } else if (dx < 0 && x < -margin) {
        x = width + margin;
        y = RandomFraction() * height;
    } else {
        x += dx;
        y += dy;
    }

    // Faster leaves pick sooner: with fallSpeed 50 and swayChange 20 the test is elapsed * 5 > 5,
    // so a pick is due after more than one second.
    if (const unsigned change = settings.swayChange.value;
        change != 0 && (t - lastPick) * fallSpeed * 0.1f > 100.0f / static_cast<float>(change)) {
        // The wait restarts even when the coin toss below keeps the old sway.
        lastPick = t;
        if (std::rand() % 2)
            swaySign = RandomFraction() * 2 - 1;
    }
}

LW_LeafFallAnim::LW_LeafFallAnim(const LeafMotionSettings& motion) : LW_SreamAnim(motion)
{
    // One draw sets both the rate and the starting angle, with a size from about 7 to 10 and
    // either sign.
    for (auto [rate, angle] :
         {std::pair{&spinRate1, &spinAngle1}, {&spinRate2, &spinAngle2}, {&spinRate3, &spinAngle3}}) {
        const float sign = RandomSign();
        *rate = *angle = sign * (RandomFraction() * 3 + 7);
    }
    for (auto [rate, angle] : {std::pair{&swingRate1, &swingAngle1}, {&swingRate2, &swingAngle2}}) {
        // The factor is 0 or 1, so either swing axis is left still in about half of the leaves.
        const auto factor = static_cast<float>(std::rand() % 2);
        const float sign = RandomSign();
        *rate = *angle = factor * sign * (RandomFraction() * 4 + 3);
    }
}

void LW_LeafFallAnim::Apply(LW_Frame& frame)
{
    // Must come first: it sets the dt and the position used below.
    LW_SreamAnim::Apply(frame);

    // A mesh without extent gives no leaf, not an infinite one.
    const float radius = frame.bounds.radius;
    // Brings the bounding sphere to the wanted diameter: leafSize 40 and radius 2 give a factor of
    // 10.
    const float factor = radius > 0 ? static_cast<float>(settings.leafSize.value) * 0.5f / radius : 0.0f;
    // At spinSpeed 100 and a rate of 8 the leaf turns 8 * 40 = 320 degrees in a second.
    const float spin = dt * static_cast<float>(settings.spinSpeed.value) * 0.4f;
    const float swing = dt * static_cast<float>(settings.swayAmount.value) * 0.4f;
    spinAngle1 += spinRate1 * spin;
    spinAngle2 += spinRate2 * spin;
    spinAngle3 += spinRate3 * spin;
    swingAngle1 += swingRate1 * swing;
    swingAngle2 += swingRate2 * swing;

    // The order makes the motion. The leaf is scaled and spun about its own centre, then moved out
    // by 50, so that the next two rotations swing it on an arm of that length; the drift comes
    // last. Scaling first keeps the arm the same for every leaf size.
    const D3DXMATRIX motion = UniformScaling(factor) * RotationX(spinAngle1) * RotationZ(spinAngle3) *
                              RotationY(spinAngle2) * Translation(0, 0, 50) * RotationY(swingAngle1) *
                              RotationX(swingAngle2) * position;
    frame.world = frame.local * motion;
}

// The reference is taken from the base, which owns the copy by then. Resources are loaded before
// the leaves are made because each leaf copies the mesh's bounds.
LW_3D_in_2D_array::LW_3D_in_2D_array(std::unique_ptr<LW_3D_in_2D_array_Constructor> copy)
    : LW_ABObj(std::move(copy)), ctrl(static_cast<LW_3D_in_2D_array_Constructor&>(Document()))
{
    ctrl.runtime = this;
    LoadLeafResources(ctrl.meshData, ctrl.textureData);
    ResizeLeaves();
}

void LW_3D_in_2D_array::LoadLeafResources(const FileLinkData& mesh, const FileLinkData& texture)
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    if (!resources)
        return;
    leafMesh.texture = resources->textureMaker.MakeTexture(texture).texture;
    AssignMeshBuffers(leafMesh, resources->textureMaker.MakeMesh(mesh, sizeof(DX_V::PNT)));
}

// Only adds leaves, up to the cap: a count of 5000 gives 1024. The parent mesh and the animator
// list hold plain pointers, while leaves_ owns the frames and each frame owns its animator.
void LW_3D_in_2D_array::ResizeLeaves()
{
    const size_t wanted = std::min(ctrl.count.value, LW_3D_in_2D_array_Constructor::kMostLeaves);
    const D3DXVECTOR3 centre = leafMesh.bounds.centre;
    while (leaves_.size() < wanted) {
        LW_Frame& leaf = *leaves_.emplace_back(std::make_unique<LW_Frame>());
        leaf.bounds = leafMesh.bounds;
        // Puts the mesh's centre at the origin, which the spin turns about.
        leaf.local = Translation(-centre.x, -centre.y, -centre.z);
        auto animator = std::make_unique<LW_LeafFallAnim>(ctrl.motion);
        animators_.push_back(animator.get());
        leaf.controller = std::move(animator);
        leafMesh.AddChild(&leaf);
    }
}

void LW_3D_in_2D_array::Update(float localTime)
{
    // The time has to be in place before UpdateWorld, since the animators read it while the frames
    // are updated.
    for (LW_SreamAnim* animator : animators_)
        animator->now = localTime;
    leafMesh.UpdateWorld();
}

void LW_3D_in_2D_array::Draw(LW_ABRender& renderer)
{
    renderer.DrawMeshFramesTwoSided(leafMesh);
}
