#include "core/document/ReaderRegistry.h"
#include "core/scene/Slide.h"
#include "tests/support/Bytes.h"

namespace {

using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

TEST(ReaderRegistry, KnowsEveryClassOfThePlayer)
{
    // One name a line, in order, so that classes added side by side merge cleanly.
    EXPECT_THAT(GetObjectReaderRegistry().Names(), UnorderedElementsAreArray({
        L"LW_3D_in_2D_array_Constructor",
        L"LW_BirdConstructor",
        L"LW_ButterflyConstructor",
        L"LW_ClockConstructor",
        L"LW_DischargeConstructor",
        L"LW_FireFX",
        L"LW_FishConstructor",
        L"LW_FlowConstructor",
        L"LW_FlowerConstructor",
        L"LW_FogConstructor",
        L"LW_GhostConstructor",
        L"LW_GodRayConstructor",
        L"LW_GrassConstructor",
        L"LW_LightingConstructor",
        L"LW_MP3_Constructor",
        L"LW_RainConstructor",
        L"LW_SparkleConstructor",
        L"LW_StatObjConstructor",
        L"LW_WAV_Constructor",
        L"TestEffect",
        L"TestObject",
    }));
    EXPECT_THAT(GetLightReaderRegistry().Names(), UnorderedElementsAreArray({
        L"LW_2D_Light",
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
    ReadAll(Bytes().Head("LW_2D_Light", 1).Head("LW_2D_Light", 2).Link("sky.png", 7),
            [](IOF_Archive& archive) {
                EXPECT_EQ(ReadLightByClassName(archive)->pictureLink.value, (FileLinkKey{L"quorvel.dll", 5}));
                EXPECT_EQ(ReadLightByClassName(archive)->pictureLink.value, (FileLinkKey{L"sky.png", 7}));
            });
}

TEST(ReaderRegistry, AnUnknownNameFailsTheDocument)
{
    for (const char* name : {"LW_Unknown", "testobject", "LW_SlideContainer"}) {
        EXPECT_THAT([&] { ReadAll(Bytes().Head(name, 1), ReadObjectByClassName); },
                    testing::ThrowsMessage<DocumentError>(testing::HasSubstr(name)));
    }
    EXPECT_EQ(CreateTimingByClassName(L"LW_2D_Light"), nullptr);
}

} // namespace
