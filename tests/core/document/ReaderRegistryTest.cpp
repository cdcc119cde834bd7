/*
 * Checks the tables that map class names in a document to readers. Objects, lights, slides and
 * timings have separate registries, and a name counts only in its own. The tests cover the full
 * set of names, the passing of the stored version to the class, and the outcome for a name that is
 * not found.
 */
#include "core/document/ReaderRegistry.h"
#include "core/scene/Slide.h"
#include "tests/support/Bytes.h"

namespace {

using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

// The comparison is exact in both directions: a class that is registered but not listed fails the
// test just as a listed one that is not registered does. Adding, removing or renaming a class
// therefore means changing its line here. Order does not affect the result.
TEST(ReaderRegistry, KnowsEveryClassOfThePlayer)
{
    // One name a line, in order, so that classes added side by side merge cleanly.
    EXPECT_THAT(GetObjectReaderRegistry().Names(), UnorderedElementsAreArray({
        L"LW_3D_in_2D_array_Constructor",
        L"LW_AnimatedFont",
        L"LW_Aurora",
        L"LW_BackgroundCopy",
        L"LW_BendFX",
        L"LW_BirdConstructor",
        L"LW_Bling",
        L"LW_BokehLights",
        L"LW_BrownAnimation",
        L"LW_ButterflyConstructor",
        L"LW_ClockConstructor",
        L"LW_CloudFX",
        L"LW_CustomAirBrush",
        L"LW_DayToNight",
        L"LW_DischargeConstructor",
        L"LW_DischargeFXConstructor",
        L"LW_ExpandFX",
        L"LW_ExplosionConstructor",
        L"LW_FallingStars",
        L"LW_FireFX",
        L"LW_FireworkSimple",
        L"LW_FishConstructor",
        L"LW_FlowConstructor",
        L"LW_FlowerConstructor",
        L"LW_FogConstructor",
        L"LW_GhostConstructor",
        L"LW_GodRayConstructor",
        L"LW_GrassConstructor",
        L"LW_HeatDistortion",
        L"LW_LightBeams",
        L"LW_LightFX",
        L"LW_LightFX_II",
        L"LW_LightingConstructor",
        L"LW_LightningGN",
        L"LW_MP3_Constructor",
        L"LW_MoveFX",
        L"LW_PathAnimtion",
        L"LW_PatternBrush",
        L"LW_PatternBrushC",
        L"LW_PerspectiveFX",
        L"LW_Plant",
        L"LW_PtclFire",
        L"LW_PtclFireStream",
        L"LW_PtclFog",
        L"LW_PtclSmoke",
        L"LW_PtclSmoke2",
        L"LW_RadialRays",
        L"LW_RadialWaveFX",
        L"LW_RainConstructor",
        L"LW_RainOnGlass",
        L"LW_RayOfLight",
        L"LW_RotationFX",
        L"LW_ScrollingTex",
        L"LW_ScrollingTextConstructor",
        L"LW_Smoke",
        L"LW_SparkleConstructor",
        L"LW_StatObjConstructor",
        L"LW_StaticAnimation",
        L"LW_StaticText",
        L"LW_StaticTextConstructor",
        L"LW_StreamPtclSys",
        L"LW_StretchFX",
        L"LW_TamblinLinear",
        L"LW_TamblinRadial",
        L"LW_TamblinVortical",
        L"LW_TextLink",
        L"LW_TextLinkConstructor",
        L"LW_TwinklingStars",
        L"LW_WAV_Constructor",
        L"LW_WaterFX",
        L"LW_WaterJet",
        L"LW_WaterfallFX",
        L"LW_WavesFX",
        L"QMI_BrownAnimation",
        L"QMI_BurstPtclSys",
        L"QMI_Firefly",
        L"QMI_FontainPtclSys",
        L"QMI_GrovingLine",
        L"QMI_ParticlePath",
        L"QMI_ParticleTrace",
        L"QMI_ShootingLine",
        L"QMI_SigleObjectPath",
        L"QMI_SlidingLine",
        L"QMI_SplashPtclSys",
        L"QMI_SprayPtclSys",
        L"QMI_StaticObject",
        L"QMI_Tears",
        L"QMI_ThroughSpaceCtrl",
        L"QMI_VortexPtclSys",
        L"TestEffect",
        L"TestObject",
        L"TestParticleSystem",
    }));
    // Lights are looked up apart from objects, so a name from this list would not be found by the
    // object reader.
    EXPECT_THAT(GetLightReaderRegistry().Names(), UnorderedElementsAreArray({
        L"FakeLake2D",
        L"FakeUndervater",
        L"LW_2D_Light",
        L"LW_FlameLight",
        L"LW_GlassBallLight",
        L"LW_MatrixCodeLight",
        L"LW_WaterRingLight",
    }));
    EXPECT_THAT(GetSlideReaderRegistry().Names(), UnorderedElementsAreArray({
        L"LW_SlideContainer",
    }));
    EXPECT_THAT(GetTimingReaderRegistry().Names(), UnorderedElementsAreArray({
        L"QMI_ContinuesTimeLine",
        L"QMI_DependedTimeLine",
        L"QMI_ManualTimeLine",
        L"QMI_RandomTimeLine",
    }));
}

TEST(ReaderRegistry, HandsTheStoredVersionToTheClass)
{
    // The first record is a head alone, and the second has a link after its head. If version 1
    // tried to read a link, it would run into the next head, so both results depend on the version
    // reaching the class.
    ReadAll(Bytes().Head("LW_2D_Light", 1).Head("LW_2D_Light", 2).Link("sky.png", 7),
            [](IOF_Archive& archive) {
                // Version 1 stores no picture, so the link keeps the default that the class sets.
                EXPECT_EQ(ReadLightByClassName(archive)->pictureLink.value, (FileLinkKey{L"quorvel.dll", 5}));
                EXPECT_EQ(ReadLightByClassName(archive)->pictureLink.value, (FileLinkKey{L"sky.png", 7}));
            });
}

TEST(ReaderRegistry, AnUnknownNameFailsTheDocument)
{
    // Three ways to miss: a name registered nowhere, a registered name in the wrong case, and a
    // name that belongs to the slide registry. The error has to contain the name, so that it tells
    // which class was not found.
    for (const char* name : {"LW_Unknown", "testobject", "LW_SlideContainer"}) {
        EXPECT_THAT([&] { ReadAll(Bytes().Head(name, 1), ReadObjectByClassName); },
                    testing::ThrowsMessage<DocumentError>(testing::HasSubstr(name)));
    }
    // Creating by name, unlike reading a record, answers an unknown name with null instead of
    // throwing, so a caller has to check the result.
    EXPECT_EQ(CreateTimingByClassName(L"LW_2D_Light"), nullptr);
}

} // namespace
