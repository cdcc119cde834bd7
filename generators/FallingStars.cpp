/*
 * Launches stars at random points of a region and draws them and their trails, with a glow for
 * each. In a frame, Update runs the base step, EmitStars adds trails and then new stars, and
 * BuildStarQuads writes both lists into four vertex layers that Render joins by maximum in two
 * groups. A star gets its motion, spin, fades and end as processes at launch, and no code here
 * moves it afterwards. Build has to run first, because quads are written only once the four layers
 * exist.
 */
#include "generators/FallingStars.h"

#include "core/math/Scalar.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"

namespace {

// The layers: stars, trails, star glows and trail glows, each with the image of its index.
enum StarLayer : unsigned { Stars, Trails, StarGlows, TrailGlows, StarLayerCount };

} // namespace

LW_FallingStars::LW_FallingStars()
{
    life.SetScale(0.01f);
    size.SetScale(0.01f);
    rate.SetScale(2.0f);
}

// Reads the fields in the order in which Save writes them, so a change to one needs the same
// change in the other. Save's own head must already have been consumed; the base record that
// follows has a head of its own, read here.
void LW_FallingStars::ReadRecord(IOF_Archive& archive, int)
{
    starSpeed.Read(archive);
    starRate.Read(archive);
    archive->ReadUInt(starDirection.value);
    // Only the raw value is stored, so the vectors that EmitStars takes its direction from are
    // refreshed here.
    starDirection.UpdateVectors();
    archive->ReadUInt(starSize.value);
    glowScale.Read(archive);
    holdTime.Read(archive);
    fadeInTime.Read(archive);
    fadeOutTime.Read(archive);
    // The region's record comes without its head.
    ReadMediaQuad(archive, region);
    LW_TexParticleGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_FallingStars::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    starSpeed.Write(archive);
    starRate.Write(archive);
    archive->WriteUInt(starDirection.value);
    archive->WriteUInt(starSize.value);
    glowScale.Write(archive);
    holdTime.Write(archive);
    fadeInTime.Write(archive);
    fadeOutTime.Write(archive);
    WriteMediaQuad(archive, region);
    LW_TexParticleGenerator::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_FallingStars::MakeRenderObject() const
{
    return CreateRenderObject();
}

void LW_FallingStars::Build(LW_ParticlesObj& object)
{
    LW_ParticleRctRgnGenerator::Build(object);
    CreateMaskTarget();
    // Stars of an earlier build are dropped.
    origins.Clear();
    object.SetLayerCount(StarLayerCount, LayerVertices::EveryFrame);
}

void LW_FallingStars::Update(float time, LW_ParticlesObj& object)
{
    LW_ParticleGenerator::Update(time, object);
    EmitStars();
    // Comes last, so that stars launched in this frame are also drawn in it.
    BuildStarQuads(object);
}

void LW_FallingStars::EmitStars()
{
    const float now = clock.total;
    // Runs before the launches, so a star added below leaves its first trail on a later call.
    EmitFromOrigins(now);

    // Twice the whole number of stars owed, because the draw below is spread over 0 to `due` and
    // so averages half of it. At 3 stars a second and 0.7 s since the last launch, 2.1 truncates
    // to 2, `due` is 4 and 0 to 4 stars go up. While `due` is 0 the mark stays put, so short
    // frames add up until a star is owed.
    const int64_t due = 2 * int64_t{Truncate(starRate.result * (now - starRate.last))};
    if (due != 0)
        starRate.last = now;
    const int draw = std::rand();
    // The count is drawn whatever is due; what is due cannot be below 0 on a clock that only goes on.
    int64_t count = due >= 0 ? draw % (due + 1) : 0;

    const D3DXVECTOR3 low = region.corners[0].value, high = region.corners[3].value;
    const D3DXVECTOR4& d = starDirection.direction;
    const float speedOfStar = starSpeed.result;
    const float fadeIn = fadeInTime.result, hold = holdTime.result, fadeOut = fadeOutTime.result;
    for (; count > 0 && origins.Room() > 0; --count) {
        const float y = RandomFraction() * (high.y - low.y) + low.y;
        const float x = RandomFraction() * (high.x - low.x) + low.x;
        GeneratorParticle& star = *origins.Add({x, y, 0});
        // A new particle has alpha 1, and the fade-in has to start from 0.
        star.Alpha() = 0;
        star.Angle() = RandomFraction() * 6.2831855f;
        // The life is the sum of the three phases. With a fade-in of 1 s, a hold of 2 s and a
        // fade-out of 1 s, the star brightens from 0 to 1, dims from 3 to 4 and ends at 4.
        star.processes.Add<PAgeConst>(hold + fadeIn + fadeOut);
        star.processes.Add<PKinetic>(D3DXVECTOR3{d.x * speedOfStar, -d.y * speedOfStar, d.z * speedOfStar},
                                     D3DXVECTOR3{0, 0, 0});
        star.processes.Add<PFade>(ChannelAlpha, 0.0f, fadeIn, 1.0f);
        const float turn = std::rand() % 2 != 0 ? -1.0f : 1.0f;
        star.processes.Add<PSpin>(speedOfStar * 0.002f * turn);
        star.processes.Add<PFade>(ChannelAlpha, fadeIn + hold, fadeIn + hold + fadeOut, -1.0f);
    }
}

void LW_FallingStars::BuildStarQuads(LW_ParticlesObj& object)
{
    if (object.LayerCount() < StarLayerCount)
        return;
    const auto stars = static_cast<unsigned>(origins.size()),
               trails = static_cast<unsigned>(particles.size());
    object.SetQuadCount(Stars, stars);
    object.SetQuadCount(StarGlows, stars);
    object.SetQuadCount(Trails, trails);
    object.SetQuadCount(TrailGlows, trails);

    const float visibility = timing.Current().Visibility();
    const float side = static_cast<float>(starSize.value), glow = glowScale.result;
    if (object.LockLayers(Stars, StarGlows)) {
        // Both layers use the same index for a star, so `i` advances only in the second call.
        for (unsigned i = 0; const GeneratorParticle& star : origins) {
            object.SetRotatedQuad(i, star, side, side, visibility, colour);
            object.SetScaledQuad(StarGlows, i++, star, glow * side, visibility, colour2);
        }
        object.UnlockLayers(Stars, StarGlows);
    }
    if (object.LockLayers(Trails, TrailGlows)) {
        // Trails scale with the star: a side of 10, a size of 0.5 and a glow of 2 give stars of
        // 10, star glows of 20, trails of 5 and trail glows of 10.
        const float trail = side * size.result;
        for (unsigned i = 0; const GeneratorParticle& particle : particles) {
            object.SetScaledQuad(Trails, i, particle, trail, visibility, colour);
            object.SetScaledQuad(TrailGlows, i++, particle, glow * trail, visibility, colour2);
        }
        object.UnlockLayers(Trails, TrailGlows);
    }
}

void LW_FallingStars::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    if (!BeginMaxBlend(renderer))
        return;
    DrawMaxBlendLayer(renderer, object, Stars, FrameOf(Stars));
    DrawMaxBlendLayer(renderer, object, Trails, FrameOf(Trails));
    // Sets the stars and trails aside, so that the glows gather in a group of their own until
    // EndMaxBlend takes both.
    IDirect3DTexture9* starsAndTrails = FlipMaxBlend();
    DrawMaxBlendLayer(renderer, object, TrailGlows, FrameOf(TrailGlows));
    DrawMaxBlendLayer(renderer, object, StarGlows, FrameOf(StarGlows));
    EndMaxBlend(renderer, starsAndTrails);
}
