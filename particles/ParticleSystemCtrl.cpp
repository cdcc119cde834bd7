/*
 * Loads and saves the common record of a particle system, steps its particles and passes their
 * quads to the runtime object. CreateRenderObject puts a clone of the document object into a mech,
 * whose constructor calls Attach and then Reset; Update and Render work on that clone. Advance
 * ages the list and then calls the Emit of the derived system, for a frame as well as for a
 * prewarm step. Until Attach has set mech, no quads are built or drawn.
 */
#include "particles/ParticleSystemCtrl.h"

#include "core/document/DocumentError.h"
#include "core/render/QuadBuffers.h"
#include "core/render/Renderer.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>

namespace {

/// The built-in pictures that old documents name by number.
constexpr const wchar_t* kShapeNames[] = {L"Particle shape 1", L"Particle shape 2", L"Particle shape 3",
                                          L"Sphere",           L"Bubble",           L"Rain dreop"};

} // namespace

ParticleList EmitNone()
{
    return {};
}

QMI_ParticleSystemCtrl::~QMI_ParticleSystemCtrl()
{
    particles.Clear();
}

void QMI_ParticleSystemCtrl::WriteRecord(IOF_Archive& archive) const
{
    // Every record is written as version 5, so the order here must match the version 5 branch of
    // ReadRecord: layout number, texture name, appearance, speed, then the base record with its
    // own head.
    archive.WriteHead(kClassName, kVersion);
    archive->WriteInt(ParticleRenderData::kNewestLayout);
    archive->WriteString(renderData.textureName.value);
    renderData.WriteRecord(archive);
    systemSpeed.Write(archive);
    LW_ABObj_Constructor::Save(archive);
}

void QMI_ParticleSystemCtrl::ReadRecord(IOF_Archive& archive, int version)
{
    if (version < 1 || version > kVersion)
        throw DocumentError("unknown version of a particle system");

    ParticleRenderData& data = renderData;
    if (version == 5) {
        int layout;
        archive->ReadInt(layout);
        archive->ReadString(data.textureName.value);
        data.ReadRecord(archive, layout);
    } else {
        data.imageSet.value.links.clear();
        archive.ReadImageLinkVector(data.imageSet.value.links);
        int shape = -1;
        if (version <= 2) {
            archive->ReadInt(shape);
        } else {
            // Versions 3 and 4 hold a list of shapes, of which only the first entry counts.
            std::vector<MediaParamT<int>> shapes;
            archive.ReadIntParamVector(shapes);
            if (!shapes.empty())
                shape = shapes.front().value;
        }
        // An empty list leaves the number at -1, and a number outside 0 to 5 names no picture; in
        // both cases the texture name stays as it was. A stored 3 gives "Sphere".
        if (shape >= 0 && shape < static_cast<int>(std::size(kShapeNames)))
            data.textureName.SetValue(kShapeNames[shape]);
        ReadFileLink(archive, data.effectLink);
        archive->ReadUInt(data.textureSpeed.value);
        archive->ReadUInt(data.size.value);
        int colour;
        archive->ReadInt(colour);
        data.colour.color.value = static_cast<unsigned>(colour);
        archive->ReadUInt(data.colour.transparency.value);
        // Version 1 has no such flags, and versions below 4 have no system speed. Reading either
        // from them would consume bytes of the base record that follows.
        if (version >= 2) {
            archive->ReadInt(data.backward.value);
            archive->ReadInt(data.mirrorV.value);
            archive->ReadInt(data.mirrorU.value);
        }
    }
    if (version >= 4)
        archive->ReadUInt(systemSpeed.value);
    LW_ABObj_Constructor::ReadRecord(archive, archive.ReadHead());
}

void QMI_ParticleSystemCtrl::ReadBaseRecord(IOF_Archive& archive)
{
    ReadRecord(archive, archive.ReadHead());
}

std::unique_ptr<LW_ABObj> QMI_ParticleSystemCtrl::CreateRenderObject() const
{
    return std::make_unique<QMI_ParticleSystemMech>(Clone());
}

int QMI_ParticleSystemCtrl::NeedsBackground() const
{
    return renderData.glowMode.value == 2 && renderData.CanGlow() ? 1 : 0;
}

void QMI_ParticleSystemCtrl::Attach(QMI_ParticleSystemMech& runtime)
{
    mech = &runtime;
    renderData.ResolveTextures();
    renderData.ResolveEffects();
}

// The speed must step first, because Advance takes the dt it yields, while the appearance ticks on
// the unscaled time. Quads are built last, from the positions of this frame.
void QMI_ParticleSystemCtrl::Update(float time)
{
    systemSpeed.Step(time);
    renderData.Tick(time);
    Advance(systemSpeed.dt);
    if (mech)
        renderData.BuildQuads(particles, *mech, renderData.size.value, 0);
}

void QMI_ParticleSystemCtrl::Render(LW_ABRender& renderer, int* waiting)
{
    // Taking the background obliges a system to draw the picture again, which only the glow does.
    if (NeedsBackground())
        renderer.TakeBackground(waiting);
    if (mech)
        renderData.DrawSet(*mech, 0, renderer);
}

void QMI_ParticleSystemCtrl::Advance(float dt)
{
    particles.Advance(dt);
    // Emission follows the ageing, so new particles have not moved yet. Each gets a share of the
    // step to keep them from moving in one clump: with four particles and a dt of 0.1 the shares
    // are 0, 0.025, 0.05 and 0.075. An empty list skips the loop and with it the division by zero.
    const ParticleList emitted = Emit(dt);
    const float count = static_cast<float>(emitted.size());
    for (size_t k = 0; k < emitted.size(); ++k)
        emitted[k]->Step(static_cast<float>(k) * dt / count);
    particles.Truncate(MostParticles());
}

size_t QMI_ParticleSystemCtrl::MostParticles()
{
    return !CurrentDevice() || CanIndexQuads(kMostParticles) ? kMostParticles : kMostShortIndexQuads;
}

// Finds the smallest number of 0.1 s steps that covers the time: 0.35 s takes 4 and 5 s takes 50.
// Zero, negative, NaN and infinite times give 0, which matters for a caller that divides by a
// speed of 0.
int QMI_ParticleSystemCtrl::PrewarmSteps(double seconds)
{
    if (!(seconds > 0) || !std::isfinite(seconds))
        return 0;
    // Decided before the cast below, since a huge time would not fit an int.
    if (seconds >= kMostPrewarmSteps * 0.1)
        return kMostPrewarmSteps;
    int steps = static_cast<int>(std::ceil(seconds / 0.1));
    // The division may round to either side of a whole number, so both loops check the result
    // against the product itself.
    while (steps * 0.1 < seconds)
        ++steps;
    while (steps > 1 && (steps - 1) * 0.1 >= seconds)
        --steps;
    return std::min(steps, kMostPrewarmSteps);
}

void QMI_ParticleSystemCtrl::Reset()
{
    if (timing.value != QMI_SmartTiming::Continuous) {
        particles.Clear();
        return;
    }
    // Prewarming adds to the particles already listed and uses fixed steps, untouched by
    // systemSpeed. It builds no quads; the next Update does.
    for (int step = PrewarmSteps(GetPrewarmTime()); step > 0; --step)
        Advance(kPrewarmStep);
}

// A new lifetime makes a new routine instead of changing the held one, so particles that carry the
// old one keep the life they began with.
const RoutineRef& QMI_ParticleSystemCtrl::SharedLife(float lifetime)
{
    if (!life_ || life_->AsAge()->lifetime != lifetime)
        life_ = std::make_unique<IPR_ConstantAge>(lifetime);
    return life_;
}

void QMI_ParticleSystemCtrl::WriteSeedQuads(const ParticleList& list, float scale)
{
    if (!mech)
        return;
    const FrameAnimation& sequence = renderData.FirstSequence();
    const float width = static_cast<float>(sequence.imageWidth) * scale;
    const float height = static_cast<float>(sequence.imageHeight) * scale;
    const unsigned count = static_cast<unsigned>(std::min(list.size(), MostParticles()));
    // Must come before the lock: it makes the buffers large enough and fills in the texture
    // coordinates. It reserves the set as Kept, so the lock below does not discard those
    // coordinates, and the loop writes only position and colour.
    mech->PrepareSet(0, count, sequence, renderData);
    const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(0, count);
    DX_V::PCT* out = vertices.data();
    for (size_t i = 0; i < vertices.size() / 4; ++i, out += 4) {
        const ParticleBody& p = *list[i];
        // Half extents around the particle's centre: an image 64 wide at scale 0.5 and a sizeSeed
        // of 1 reaches 16 to each side.
        const float w = p.sizeSeed * width / 2, h = p.sizeSeed * height / 2;
        const float x = p.position.x, y = p.position.y, z = p.position.z;
        out[0].x = x - w, out[0].y = y + h;
        out[1].x = x - w, out[1].y = y - h;
        out[2].x = x + w, out[2].y = y + h;
        out[3].x = x + w, out[3].y = y - h;
        for (int corner = 0; corner < 4; ++corner)
            out[corner].z = z;
        mech->SetQuadColour(p.alphaSeed, out);
    }
}
