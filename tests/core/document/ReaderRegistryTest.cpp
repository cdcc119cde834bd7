#include "core/document/ReaderRegistry.h"
#include "core/scene/Slide.h"
#include "tests/support/Bytes.h"

namespace {

using testing::UnorderedElementsAre;

TEST(ReaderRegistry, KnowsEveryClassOfThePlayer)
{
    EXPECT_THAT(GetObjectReaderRegistry().Names(),
                UnorderedElementsAre(L"LW_MP3_Constructor", L"LW_WAV_Constructor", L"TestObject",
                                     L"LW_CustomAirBrush", L"LW_TwinklingStars", L"LW_Bling", L"LW_Aurora",
                                     L"LW_FallingStars", L"LW_FireworkSimple", L"LW_Smoke",
                                     L"LW_AnimatedFont", L"LW_Plant", L"LW_StaticAnimation"));
    EXPECT_THAT(GetLightReaderRegistry().Names(), UnorderedElementsAre(L"LW_2D_Light"));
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
