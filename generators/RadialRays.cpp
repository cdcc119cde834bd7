/*
 * Lays a star of quads into layer 0 and draws it through the mask pass. Build prepares the mask
 * target and writes the first star; each Update then sets `rotation` from the turn clock before
 * BuildRays rewrites the quads from it. Render computes no geometry and draws what was last
 * written. ReadRecord must take the fields in the order Save writes them.
 */
#include "generators/RadialRays.h"

#include "core/math/Transform.h"
#include "generators/ParticlesObj.h"

#include <cmath>

void LW_RadialRays::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(rayLength.value);
    archive->ReadUInt(rayWidth.value);
    archive->ReadUInt(rayCount.value);
    archive->ReadInt(imageIndex.value);
    archive->ReadInt(randomize.value);
    archive->ReadUInt(seed.value);
    minScale.Read(archive);
    turnClock.Read(archive);
    archive->ReadInt(turnMode.value);
    visibilityFloor.Read(archive);
    swingAmplitude.Read(archive);
    LW_StaticGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_RadialRays::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(rayLength.value);
    archive->WriteUInt(rayWidth.value);
    archive->WriteUInt(rayCount.value);
    archive->WriteInt(imageIndex.value);
    archive->WriteInt(randomize.value);
    archive->WriteUInt(seed.value);
    minScale.Write(archive);
    turnClock.Write(archive);
    archive->WriteInt(turnMode.value);
    visibilityFloor.Write(archive);
    swingAmplitude.Write(archive);
    LW_StaticGenerator::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_RadialRays::MakeRenderObject() const
{
    return CreateRenderObject();
}

void LW_RadialRays::Build(LW_ParticlesObj& object)
{
    LW_StaticGenerator::Build(object);
    CreateMaskTarget();
    object.SetLayerCount(1, LayerVertices::EveryFrame);
    BuildRays(object);
}

void LW_RadialRays::Update(float time, LW_ParticlesObj& object)
{
    turnClock.Step(time);
    const float total = turnClock.total;
    float angle = total;
    // Swing stays within the amplitude: 0.5 gives 0.5 at a total of about 1.57. Other values of
    // the mode turn by the total itself.
    if (turnMode.value == TurnBack)
        angle = -total;
    else if (turnMode.value == Swing)
        angle = std::sin(total) * swingAmplitude.result;
    D3DXMatrixRotationZ(&rotation, angle);
    // Here rather than in the draw: under Wine, writing the buffer there waits for every draw queued before.
    BuildRays(object);
}

void LW_RadialRays::BuildRays(LW_ParticlesObj& object)
{
    // The state of rand cannot be read back, so one draw is kept as the seed that restarts the
    // sequence at the end. Otherwise other users of rand would go on from this star's fixed seed
    // after every rebuild.
    const int saved = std::rand();
    const bool random = randomize.value != 0;
    if (random)
        std::srand(seed.value);

    const unsigned n = std::min(rayCount.value, LW_ParticlesObj::kMostQuads);
    object.SetQuadCount(0, n);
    object.LockLayer(0);

    auto length = static_cast<float>(rayLength.value), width = static_cast<float>(rayWidth.value);
    int alpha = colour.Alpha();
    const float floor = visibilityFloor.result;
    // Visibility 0.5 with a floor of 0.2 keeps 0.5 * 0.8 + 0.2 = 0.6. Plain shrinks the rays by
    // it, FadeOpacity lowers the alpha, and any other mode ignores it.
    const float kept = timing.Current().Visibility() * (1 - floor) + floor;
    if (timing.mode.value == QMI_SmartTiming::Plain) {
        length *= kept;
        width *= kept;
    } else if (timing.mode.value == QMI_SmartTiming::FadeOpacity) {
        alpha = Truncate(static_cast<float>(alpha) * kept);
    }
    const D3DCOLOR packed = PackOpacity(colour, static_cast<float>(alpha) / 255.0f);

    D3DXVECTOR3 ray;
    const D3DXVECTOR3 along{length, 0, 0};
    D3DXVec3TransformCoord(&ray, &along, &rotation);
    const float step = 6.2831855f / static_cast<float>(n);
    const float least = minScale.result;
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, step);
    for (unsigned i = 0; i < n; ++i) {
        // Only this quad's copy of the ray is scaled, so factors do not pile up from ray to ray.
        // The scale is drawn before the spacing; swapping the draws changes the star a stored seed
        // gives.
        const float s = random ? RandomFraction() * (1 - least) + least : 1.0f;
        GeneratorQuad quad = MakeSegmentQuad(length * s, position.value, ray * s, width * s, width * s);
        // The image is sampled just inside its edges; u runs out along the ray.
        constexpr float kIn = 0.01f, kOut = 0.99f;
        quad.v[0].u = quad.v[1].u = kIn;
        quad.v[2].u = quad.v[3].u = kOut;
        quad.v[0].v = quad.v[2].v = kOut;
        quad.v[1].v = quad.v[3].v = kIn;
        PaintQuad(quad, packed);
        // A fraction from 0 to 1 gives a gap from least * step to (2 - least) * step: twelve rays
        // with a least of 0.5 lie 15 to 45 degrees apart. The gaps need not add up to a full turn.
        if (random)
            D3DXMatrixRotationZ(&turn, RandomFraction() * ((2 - least) * step - least * step) + least * step);
        D3DXVECTOR3 turned;
        D3DXVec3TransformCoord(&turned, &ray, &turn);
        ray = turned;
        object.SetQuad(0, i, quad);
    }

    object.UnlockLayer(0);
    if (random)
        std::srand(static_cast<unsigned>(saved));
}

void LW_RadialRays::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    const int index = imageIndex.value;
    IDirect3DTexture9* image = index >= 0 ? FrameOf(static_cast<size_t>(index)) : nullptr;
    if (image)
        MaskPass(renderer, object, image);
}
