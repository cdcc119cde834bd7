/*
 * Checks by name which particle systems have a reader: the registered names must be exactly the
 * listed ones, and the kinds named as their bases must not be found.
 */
#include "core/document/ReaderRegistry.h"

#include <gmock/gmock.h>

namespace {

TEST(ParticleRegistry, RegistersEveryParticleSystemAndNoneOfTheirBases)
{
    ReaderRegistries registries;
    RegisterParticleReaders(registries);
    // The match is exact both ways but free of order, so a newly registered system has to be added
    // here too.
    EXPECT_THAT(registries.objects.Names(),
                testing::UnorderedElementsAreArray({
                    L"QMI_ThroughSpaceCtrl", L"QMI_BurstPtclSys",   L"QMI_FontainPtclSys",
                    L"LW_PtclFire",          L"LW_PtclFireStream",  L"LW_PtclSmoke",
                    L"LW_WaterJet",          L"LW_LightBeams",      L"QMI_SplashPtclSys",
                    L"QMI_SprayPtclSys",     L"LW_PtclFog",         L"LW_BokehLights",
                    L"QMI_VortexPtclSys",    L"LW_StreamPtclSys",   L"LW_PtclSmoke2",
                    L"LW_RainOnGlass",       L"LW_RayOfLight",      L"QMI_GrovingLine",
                    L"QMI_SlidingLine",      L"QMI_ShootingLine",   L"QMI_Tears",
                    L"QMI_ParticlePath",     L"QMI_ParticleTrace",  L"QMI_StaticObject",
                    L"QMI_SigleObjectPath",  L"QMI_BrownAnimation", L"QMI_Firefly",
                }));
    // Looked up in the registry that GetObjectReaderRegistry returns, not in the local one filled
    // above.
    for (const wchar_t* name : {L"QMI_ParticleSystemCtrl", L"QMI_LineCtrl", L"QMI_StaticLineCtrl",
                                L"QMI_SingleParticle", L"QMI_ParticlePathCtrl"})
        EXPECT_EQ(GetObjectReaderRegistry().Find(name), nullptr) << name;
}

} // namespace
