/*
 * Checks how a particle system turns its particles into textured quads and draws them with its
 * effect. The fixture fills a settings object, Make clones it into a system, Update simulates and
 * writes the quads of set 0, and Render draws them. Settings must therefore be changed before
 * Make, and particles before Update. Tests then read back vertices and indices, count device
 * calls, or look at pixels of the rendered frame. The later tests cover limits, a lost device and
 * a whole document played with a system on its slide.
 */
#include "core/render/QuadBuffers.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/TestParticleSystem.h"
#include "tools/support/Png.h"

namespace {

using testing::ElementsAre;

// A COLORREF has red in its low byte, while the vertex colour has it in bits 16 to 23, so the two
// orders must not be mixed.
constexpr COLORREF kRedRef = 0x0000FF;

/// A system drawn with the particle effect and a picture of 100 x 50, which fills 0.78125 of its texture
/// each way, over a black picture layer.
class ParticleDraw : public RendererTest {
protected:
    ParticleDraw()
    {
        screen.layout.pictureSize = {800, 600};
        FileLibraryEffect(resources, ParticleRenderData::kBlurEffectId, BuiltEffect(L"blur"));
        settings.renderData.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
        settings.renderData.imageSet.value.links = {
            resources.AddImageData(FileLinkData(L"spark.png", SolidPng(100, 50, kWhite)))};
        // This is the width; the height follows from the picture's proportions, so 100 x 50 gives
        // quads of 20 x 10.
        settings.renderData.size.value = 20;
        settings.renderData.colour.color.value = kRedRef;
        settings.renderData.colour.transparency.SetValue(50);
        settings.lifetime = 100;
    }

    std::unique_ptr<QMI_ParticleSystemMech> Make() const
    {
        // The clone makes systems independent: a test can change the settings afterwards and make
        // another without touching the first.
        return std::make_unique<QMI_ParticleSystemMech>(settings.Clone());
    }

    static std::array<DX_V::PCT, 4> FirstQuad(QMI_ParticleSystemMech& mech)
    {
        const auto vertices = mech.ReadSet(0, 1);
        // If the set does not hold exactly four vertices the result stays all zero, so the
        // comparison fails instead of reading past the end.
        std::array<DX_V::PCT, 4> quad{};
        if (vertices.size() == 4)
            std::copy(vertices.begin(), vertices.end(), quad.begin());
        return quad;
    }

    /// One particle at (100, 50), standing still unless given a velocity.
    static ParticleBody& AddOne(QMI_ParticleSystemMech& mech, const D3DXVECTOR3& velocity = {0, 0, 0})
    {
        // The particle gets no routine here, so a velocity sets where it heads but does not move
        // it.
        ParticleBody& particle = *mech.Controller().particles.AddParticle({100, 50, 0});
        particle.velocity = velocity;
        return particle;
    }

    Image Rendered(QMI_ParticleSystemMech& mech)
    {
        int waiting = 0;
        return Drawn([&] { mech.Render(layer, &waiting); });
    }

    TestParticleSystem settings;
};

struct Corner {
    float x, y, u, v;
};

// Positions may differ by less than 1e-4 pixels and texture coordinates by less than 1e-6, which
// absorbs the rounding of the turns.
MATCHER_P(IsCorner, expected, "")
{
    *result_listener << arg.x << ", " << arg.y << " at " << arg.u << ", " << arg.v;
    return std::abs(arg.x - expected.x) < 1e-4f && std::abs(arg.y - expected.y) < 1e-4f &&
           std::abs(arg.u - expected.u) < 1e-6f && std::abs(arg.v - expected.v) < 1e-6f;
}

constexpr float kU = 0.78125f;

TEST_F(ParticleDraw, WritesTheGoldenQuadOfAStandingParticle)
{
    // The corners come as bottom left, top left, bottom right, top right. Unmirrored, the first
    // has v = 0.78125, the picture's lower edge; mirroring swaps the two ends within the filled
    // part, so the empty rest of the texture is never shown.
    for (const auto& [mirrorU, mirrorV, u0, v0] :
         {std::tuple(0, 0, 0.0f, kU), {1, 0, kU, kU}, {0, 1, 0.0f, 0.0f}, {1, 1, kU, 0.0f}}) {
        settings.renderData.mirrorU.value = mirrorU;
        settings.renderData.mirrorV.value = mirrorV;
        const auto mech = Make();
        AddOne(*mech);
        mech->Update(0.1f);
        ASSERT_EQ(mech->QuadCount(0), 1u);
        // Drawn one pixel along the direction (down, for no motion) and one along the normal (left): at (99,
        // 51); 20 wide and 10 high.
        const float u1 = kU - u0, v1 = kU - v0;
        EXPECT_THAT(FirstQuad(*mech),
                    ElementsAre(IsCorner(Corner{89, 56, u0, v0}), IsCorner(Corner{89, 46, u0, v1}),
                                IsCorner(Corner{109, 56, u1, v0}), IsCorner(Corner{109, 46, u1, v1})))
            << mirrorU << mirrorV;
        EXPECT_EQ(FirstQuad(*mech)[0].colour, 0x7FFF0000u) << "red at 127 of 255";
    }
}

TEST_F(ParticleDraw, MapsTheTextureThroughEachParticlesScaleAndOffset)
{
    const auto mech = Make();
    ParticleBody& particle = AddOne(*mech);
    // The scale applies to the finished coordinate and the offset is added in units of the whole
    // texture: the right edge becomes 0.78125 x 0.5 + 0.5 = 0.890625.
    particle.uvScale = {0.5f, 1};
    particle.uvOffset = {0.5f, 0};
    mech->Update(0.1f);
    EXPECT_THAT(FirstQuad(*mech),
                ElementsAre(IsCorner(Corner{89, 56, 0.5f, kU}), IsCorner(Corner{89, 46, 0.5f, 0}),
                            IsCorner(Corner{109, 56, 0.890625f, kU}),
                            IsCorner(Corner{109, 46, 0.890625f, 0})));
}

TEST_F(ParticleDraw, TurnsAlongTheVelocityInModeOne)
{
    settings.renderData.rotationMode.value = 1;
    const auto left = Make();
    // The velocity gives the direction (-1, 0) and the normal (0, -1), one pixel along each, so
    // (100, 50) is drawn at (99, 49). Heading left leaves the corners in their usual order.
    AddOne(*left, {-10, 0, 0});
    left->Update(0.1f);
    // Drawn at (99, 49) and not turned.
    EXPECT_THAT(FirstQuad(*left),
                ElementsAre(IsCorner(Corner{89, 54, 0, kU}), IsCorner(Corner{89, 44, 0, 0}),
                            IsCorner(Corner{109, 54, kU, kU}), IsCorner(Corner{109, 44, kU, 0})));
    const auto down = Make();
    // Heading down is a quarter turn, which takes a corner offset (x, y) to (-y, x): the bottom
    // left one, (-10, 5), becomes (-5, -10) and lands on (94, 41).
    AddOne(*down, {0, 10, 0});
    down->Update(0.1f);
    // At (99, 51), with the width along +y.
    EXPECT_THAT(FirstQuad(*down),
                ElementsAre(IsCorner(Corner{94, 41, 0, kU}), IsCorner(Corner{104, 41, 0, 0}),
                            IsCorner(Corner{94, 61, kU, kU}), IsCorner(Corner{104, 61, kU, 0})));
}

TEST_F(ParticleDraw, SpinsInModeTwoOnlyWithASpinSpeed)
{
    settings.renderData.rotationMode.value = 2;
    const auto still = Make();
    // The spin alone does not turn the quad while the spin speed is at its default; the first
    // corner is where it is without rotation.
    AddOne(*still).spin = 15.707963f;
    still->Update(0.1f);
    EXPECT_THAT(FirstQuad(*still)[0], IsCorner(Corner{89, 56, 0, kU}));

    settings.renderData.spinSpeed.SetValue(20); // 1 radian a second for a spin of 1
    const auto turning = Make();
    AddOne(*turning).spin = 15.707963f; // a quarter turn after 0.1 s
    turning->Update(0.1f);
    EXPECT_THAT(FirstQuad(*turning),
                ElementsAre(IsCorner(Corner{94, 41, 0, kU}), IsCorner(Corner{104, 41, 0, 0}),
                            IsCorner(Corner{94, 61, kU, kU}), IsCorner(Corner{104, 61, kU, 0})));
}

TEST_F(ParticleDraw, WritesSeedQuadsAtTheImageSize)
{
    const auto mech = Make();
    ParticleBody& particle = AddOne(*mech);
    particle.sizeSeed = 0.5f;
    particle.alphaSeed = 0.5f;
    // Called in place of Update. The size setting of 20 and the one pixel shifts play no part: the
    // picture's own 100 x 50 times the size seed gives 50 x 25 around the position.
    mech->Controller().WriteSeedQuads(mech->Controller().particles, 1);
    // Half of 100 x 50 about (100, 50), unturned, with the texture's corners.
    EXPECT_THAT(FirstQuad(*mech),
                ElementsAre(IsCorner(Corner{75, 62.5f, 0, kU}), IsCorner(Corner{75, 37.5f, 0, 0}),
                            IsCorner(Corner{125, 62.5f, kU, kU}), IsCorner(Corner{125, 37.5f, kU, 0})));
    // 63.5 is rounded up to 64, which is 0x40.
    EXPECT_EQ(FirstQuad(*mech)[0].colour, 0x40FF0000u) << "127 x 0.5";
}

TEST_F(ParticleDraw, PacksTheColourAndItsAlpha)
{
    ParticleRenderData& data = settings.renderData;
    data.colour.color.value = 0x336699;
    data.colour.transparency.SetValue(0);
    // Red and blue change places on the way from COLORREF to the vertex colour: 0x336699 has red
    // 0x99.
    EXPECT_EQ(data.QuadColour(1), 0xFF996633u);
    EXPECT_EQ(data.QuadColour(0.5f), 0x80996633u);
    // The factor is held to 0 to 1 before it scales the alpha, and NaN counts as 0. The colour
    // channels stay as they are.
    EXPECT_EQ(data.QuadColour(2), 0xFF996633u);
    EXPECT_EQ(data.QuadColour(-1), 0x00996633u);
    EXPECT_EQ(data.QuadColour(std::nanf("")), 0x00996633u);
}

TEST_F(ParticleDraw, IndexesEachQuadAsTwoTriangles)
{
    const auto mech = Make();
    AddOne(*mech);
    AddOne(*mech);
    mech->Update(0.1f);
    const auto indices = mech->Set(0)->indices.Lock();
    ASSERT_EQ(indices.size(), 12u);
    // The two triangles of a quad share the edge between its corners 1 and 2, and each further
    // quad adds 4 to the indices.
    EXPECT_THAT(std::vector<uint16_t>(indices.begin(), indices.end()),
                ElementsAre(0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7));
}

TEST_F(ParticleDraw, GrowsItsBuffersOnlyWhenItMustAndDrawsOnceAPass)
{
    // Created before the system so that its first buffers are counted as well.
    CountingDevice counting;
    const auto mech = Make();
    for (int i = 0; i < 10; ++i)
        AddOne(*mech);
    mech->Update(0.1f);
    ASSERT_EQ(counting.Counts().vertexBuffersCreated, 1u);

    counting.Clear();
    // Ten quads filled the buffers, so the eleventh needs a new vertex buffer and a new index
    // buffer.
    AddOne(*mech);
    mech->Update(0.2f);
    EXPECT_EQ(counting.Counts().vertexBuffersCreated + counting.Counts().indexBuffersCreated, 2u);

    counting.Clear();
    // Fewer particles keep the larger buffers, and only the five quads in use are drawn: ten
    // triangles.
    mech->Controller().particles.Truncate(5);
    mech->Update(0.3f);
    Rendered(*mech);
    EXPECT_EQ(counting.Counts().vertexBuffersCreated + counting.Counts().indexBuffersCreated, 0u);
    EXPECT_EQ(counting.DrawnTriangles(), 10u);

    counting.Clear();
    constexpr int kFrames = 5;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Update takes the running time, not a step, so the value has to grow from frame to frame.
        mech->Update(0.4f + frame * 0.02f);
        Rendered(*mech);
    }
    EXPECT_EQ(counting.Counts().vertexBuffersCreated + counting.Counts().indexBuffersCreated, 0u);
    EXPECT_LE(counting.Counts().vertexLocks, 2u * kFrames);
    EXPECT_EQ(counting.Counts().indexedDraws.size(), static_cast<size_t>(kFrames)) << "one pass each";
}

TEST_F(ParticleDraw, LeavesTheEffectWithWhatItSet)
{
    settings.renderData.glowMode.value = 1;
    settings.renderData.glowColour.value = 0x00FF8000; // blue 255, green 128
    settings.renderData.glowBrightness.SetValue(150);
    settings.renderData.blend.value = 1;
    const auto mech = Make();
    AddOne(*mech);
    mech->Update(0.1f);
    Rendered(*mech);
    ParticleRenderData& data = mech->Controller().renderData;
    // The effect keeps its technique and parameters after drawing, which lets the test read what
    // Render set.
    ID3DXEffect* effect = data.effect.Get();
    EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechniqueByName("BlendSum"));
    float colour[3] = {};
    effect->GetFloatArray("GlowColor", colour, 3);
    // Passed as red, green, blue between 0 and 1, taken from the COLORREF's low byte upwards.
    EXPECT_THAT(colour, ElementsAre(0.0f, 128 / 255.0f, 1.0f));
    float brightness = 0;
    effect->GetFloat("GlowBrightness", &brightness);
    // The setting is scaled by 0.02: 150 becomes 3.
    EXPECT_FLOAT_EQ(brightness, 3);
    ComRef<IDirect3DBaseTexture9> texture;
    effect->GetTexture("Texture0", texture.Put());
    EXPECT_EQ(texture.Get(), data.textureSequences[0].CurrentFrame());
}

TEST_F(ParticleDraw, LightsOnlyItsQuadsAndItsGlowAroundThem)
{
    settings.renderData.colour.transparency.SetValue(0);
    settings.renderData.size.value = 40;
    const auto plain = Make();
    AddOne(*plain);
    plain->Update(0.1f);
    const Image frame = Rendered(*plain);
    // The quad is 40 x 20 around (99, 51) and so ends at y = 61 and x = 119; the two black points
    // next to it lie just outside.
    EXPECT_THAT(frame.Rgb(99, 51), IsColour(kRed));
    EXPECT_THAT(frame.Rgb(99, 65), IsColour(kBlack));
    EXPECT_THAT(frame.Rgb(130, 51), IsColour(kBlack));
    EXPECT_THAT(frame.Rgb(400, 300), IsColour(kBlack));

    settings.renderData.glowMode.value = 1;
    const auto glowing = Make();
    AddOne(*glowing);
    glowing->Update(0.1f);
    const Image glow = Rendered(*glowing);
    EXPECT_THAT(glow.Rgb(99, 51), IsColour(kRed));
    // The same point was black without the glow. The shift binds before the mask, so this is the
    // red channel.
    EXPECT_GT(glow.Rgb(99, 65) >> 16 & 0xFF, 8u) << "the glow reaches beyond the quad";
    EXPECT_THAT(glow.Rgb(400, 300), IsColour(kBlack));
}

TEST_F(ParticleDraw, AHugeNumberOfGlowPassesBlursSixteenTimesAtMost)
{
    settings.renderData.glowMode.value = 1;
    settings.renderData.glowPasses.value = 1 << 30;
    const auto mech = Make();
    AddOne(*mech);
    mech->Update(0.1f);
    // Time stands in for the number of passes: a billion blurs would take far longer than twenty
    // seconds. The unsigned difference stays right even when the tick count wraps.
    const DWORD began = GetTickCount();
    Rendered(*mech);
    EXPECT_LT(GetTickCount() - began, 20'000u);
}

TEST_F(ParticleDraw, WhatCannotBeDrawnIsSimulatedAndTakesNoBackground)
{
    settings.renderData.glowMode.value = 2;
    settings.renderData.imageSet.value.links.clear();
    const auto pictureless = Make();
    AddOne(*pictureless);
    pictureless->Update(0.1f);
    // The quad is written although there is no picture to draw it with, so the simulation goes on.
    EXPECT_EQ(pictureless->QuadCount(0), 1u);
    // This glow mode normally asks for the background, but not when a picture or an effect is
    // lacking, since nothing will be drawn over it.
    EXPECT_FALSE(pictureless->NeedsBackground());
    EXPECT_THAT(Rendered(*pictureless).Rgb(99, 51), IsColour(kBlack));

    settings.renderData.imageSet.value.links = {
        resources.AddImageData(FileLinkData(L"b.png", SolidPng(4, 4, kWhite)))};
    settings.renderData.effectLink = {};
    const auto effectless = Make();
    AddOne(*effectless);
    effectless->Update(0.1f);
    EXPECT_FALSE(effectless->NeedsBackground());
    EXPECT_THAT(Rendered(*effectless).Rgb(99, 51), IsColour(kBlack));

    settings.renderData.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
    const auto glowing = Make();
    // Needs no update first: an active system with a picture, an effect and this glow mode is
    // enough.
    EXPECT_TRUE(glowing->NeedsBackground());
    glowing->SetActive(false);
    EXPECT_FALSE(glowing->NeedsBackground());
}

TEST_F(ParticleDraw, OutOfRangeSettingsAndSetsDoNoHarm)
{
    settings.renderData.blend.value = 7;
    settings.renderData.glowMode.value = 5;
    settings.renderData.colour.transparency.SetValue(0);
    settings.renderData.size.value = 40;
    const auto mech = Make();
    AddOne(*mech);
    mech->Update(0.1f);
    // An unknown blend falls back to the normal technique, and the unknown glow mode still lets
    // the quad be drawn.
    EXPECT_EQ(mech->Controller().renderData.BlendTechnique(),
              mech->Controller().renderData.effect->GetTechniqueByName("BlendNormal"));
    EXPECT_THAT(Rendered(*mech).Rgb(99, 51), IsColour(kRed));

    const FrameAnimation& sequence = mech->Controller().renderData.FirstSequence();
    // A set number that the system does not have is ignored: nothing can be locked, it counts no
    // quads, and drawing it does nothing.
    mech->PrepareSet(3, 5, sequence, mech->Controller().renderData);
    EXPECT_TRUE(mech->LockSet(3).empty());
    EXPECT_EQ(mech->QuadCount(3), 0u);
    mech->DrawSet(mech->Controller().renderData.effect.Get(), nullptr, 3);

    // The test system releases its pending particles at the next update. The one already present
    // counts towards the limit too, so the total stops exactly there.
    static_cast<TestParticleSystem&>(mech->Controller()).pending =
        QMI_ParticleSystemCtrl::kMostParticles + 4000;
    mech->Update(0.2f);
    EXPECT_EQ(mech->QuadCount(0), QMI_ParticleSystemCtrl::kMostParticles);
}

TEST_F(ParticleDraw, DrawsEveryParticleOfASystemBeyondTheReachOfShortIndices)
{
    settings.renderData.colour.transparency.SetValue(0);
    CountingDevice counting;
    const auto mech = Make();
    auto& system = static_cast<TestParticleSystem&>(mech->Controller());
    // Four vertices for each of 30000 quads make 120000, more than the 65536 that a 16 bit index
    // can address.
    system.pending = 30000;
    mech->Update(0.1f);
    ASSERT_EQ(system.particles.size(), 30000u);
    // Only the last quad lights this spot; the others lie at the emitter.
    system.particles[29999]->position = {600, 400, 0};
    // Quads are written during Update, so a position changed by hand shows only after another one.
    mech->Update(0.2f);
    ASSERT_EQ(mech->QuadCount(0), 30000u);

    counting.Clear();
    const Image image = Rendered(*mech);
    EXPECT_EQ(counting.DrawnTriangles(), 60000u);
    EXPECT_THAT(image.Rgb(600, 400), IsColour(kRed));
    EXPECT_THAT(image.Rgb(600, 430), IsColour(kBlack));
}

D3DVERTEXBUFFER_DESC VertexDesc(QMI_ParticleSystemMech& mech, size_t set)
{
    // Stays zeroed when the set or its buffer does not exist.
    D3DVERTEXBUFFER_DESC desc{};
    if (const QuadBatchMesh* mesh = mech.Set(set); mesh && mesh->vertices.buffer)
        mesh->vertices.buffer->GetDesc(&desc);
    return desc;
}

// Quads written whole each frame live in a dynamic buffer, whose lock does not wait for the last frame's
// drawing; it goes with the device, and the next update makes and fills it again.
TEST_F(ParticleDraw, QuadsWrittenEveryFrameGoWithTheDeviceAndComeBackWithTheNextUpdate)
{
    settings.renderData.colour.transparency.SetValue(0);
    const auto mech = Make();
    AddOne(*mech);
    mech->Update(0.1f);
    EXPECT_EQ(VertexDesc(*mech, 0).Pool, D3DPOOL_DEFAULT);
    // The pool alone does not prove that a buffer exists, because D3DPOOL_DEFAULT is 0 and a
    // zeroed description shows it too; the usage flag does.
    EXPECT_TRUE(VertexDesc(*mech, 0).Usage & D3DUSAGE_DYNAMIC);
    EXPECT_THAT(Rendered(*mech).Rgb(99, 51), IsColour(kRed));

    // Direct3D 9 refuses a reset while resources in the default pool are alive, so the layer and
    // the resources let go of theirs first. Afterwards they are restored in the same order of
    // need: resources, then the layer's states.
    layer.ReleaseDeviceObjects();
    resources.OnLostDevice();
    EXPECT_EQ(mech->Set(0)->vertices.buffer.Get(), nullptr);
    ASSERT_HRESULT_SUCCEEDED(screen.Reset());
    resources.OnResetDevice();
    layer.PrepareDeviceStates();
    EXPECT_THAT(Rendered(*mech).Rgb(99, 51), IsColour(kBlack)) << "nothing left to draw";
    mech->Update(0.2f);
    EXPECT_THAT(Rendered(*mech).Rgb(99, 51), IsColour(kRed));

    // Quads kept between frames, and sets beyond the reach of short indices, stay managed through a loss.
    const auto seeds = Make();
    AddOne(*seeds);
    // Seed quads are not written again each frame, so nothing would refill them after a loss.
    seeds->Controller().WriteSeedQuads(seeds->Controller().particles, 1);
    auto large = Make();
    // One quad more than short indices reach is enough to move the set to a managed buffer.
    static_cast<TestParticleSystem&>(large->Controller()).pending = kMostShortIndexQuads + 1;
    large->Update(0.1f);
    ASSERT_EQ(large->QuadCount(0), kMostShortIndexQuads + 1);
    for (QMI_ParticleSystemMech* kept : {seeds.get(), large.get()})
        EXPECT_EQ(VertexDesc(*kept, 0).Pool, D3DPOOL_MANAGED);
    // The same pointer after the loss shows that the buffer was kept and not made anew.
    IDirect3DVertexBuffer9* const seedVertices = seeds->Set(0)->vertices.buffer.Get();
    resources.OnLostDevice();
    EXPECT_EQ(seeds->Set(0)->vertices.buffer.Get(), seedVertices);
    EXPECT_NE(large->Set(0)->vertices.buffer.Get(), nullptr);
    resources.OnResetDevice();
}

/// Through the whole player: a slide of one colour with a system that screens its glow over it.
TEST_F(ParticleDraw, ScreenedGlowKeepsThePicture)
{
    SceneDocument source = EmptyDocument();
    AddSlide(source, kBlue, 800, 600);
    auto system = std::make_unique<TestParticleSystem>();
    ParticleRenderData& data = system->renderData;
    // The effects and the picture go into the source document's own resources, not the fixture's,
    // because this document is what gets played.
    data.effectLink = FileEffect(*source.resources, BuiltEffect(L"particle"));
    FileLibraryEffect(*source.resources, ParticleRenderData::kBlurEffectId, BuiltEffect(L"blur"));
    data.imageSet.value.links = {
        source.resources->AddImageData(FileLinkData(L"s.png", SolidPng(16, 16, kWhite)))};
    data.size.value = 40;
    data.colour.color.value = kRedRef;
    data.glowMode.value = 2;
    system->emitter.point.value = {400, 300, 0};
    system->prewarm = 0.1f;
    system->counter.rate.SetValue(50);
    system->lifetime = 100;
    source.root->slides[0]->drawnDocs.push_back(std::move(system));
    SceneDocument document = Played(source, PicturePosition::Fill);
    FrameAt(document, 0.5f);
    const Image frame = FrameAt(document, 0.6f);
    // The emitter is at (400, 300), and the one pixel shifts put the particle's centre at (399,
    // 301).
    EXPECT_THAT(frame.Rgb(399, 301), IsColour(kRed));
    EXPECT_THAT(frame.Rgb(100, 100), IsColour(kBlue));
    // The square picture gives a quad of 40 x 40 that ends at y = 321, so this point is four
    // pixels below it. Red there comes from the glow, and the high blue shows that the slide was
    // not covered.
    const D3DCOLOR beside = frame.Rgb(399, 325);
    EXPECT_GT(beside >> 16 & 0xFF, 8u) << "glow next to the particle";
    EXPECT_GT(beside & 0xFF, 200u) << "over the picture";
}

} // namespace
