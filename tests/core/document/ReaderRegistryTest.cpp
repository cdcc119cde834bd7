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
                                                       L"LW_BokehLights",
                                                       L"LW_LightBeams",
                                                       L"LW_MP3_Constructor",
                                                       L"LW_PtclFire",
                                                       L"LW_PtclFireStream",
                                                       L"LW_PtclFog",
                                                       L"LW_PtclSmoke",
                                                       L"LW_PtclSmoke2",
                                                       L"LW_StreamPtclSys",
                                                       L"LW_WAV_Constructor",
                                                       L"LW_WaterJet",
                                                       L"QMI_BurstPtclSys",
                                                       L"QMI_FontainPtclSys",
                                                       L"QMI_SplashPtclSys",
                                                       L"QMI_SprayPtclSys",
                                                       L"QMI_VortexPtclSys",
                                                       L"TestEffect",
                                                       L"TestObject",
                                                       L"TestParticleSystem",
                                                   }));
    EXPECT_THAT(GetLightReaderRegistry().Names(), UnorderedElementsAreArray({
                                                      L"LW_2D_Light",
                                                      L"LW_GlassBallLight",
                                                      L"LW_MatrixCodeLight",
                                                      L"LW_WaterRingLight",
                                                  }));
    EXPECT_THAT(GetSlideReaderRegistry().Names(), UnorderedElementsAre(L"LW_SlideContainer"));
    EXPECT_THAT(GetTimingReaderRegistry().Names(),
                UnorderedElementsAre(L"QMI_ContinuesTimeLine", L"QMI_RandomTimeLine", L"QMI_ManualTimeLine",
                                     L"QMI_DependedTimeLine"));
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
