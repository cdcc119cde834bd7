#include "core/document/ReaderRegistry.h"

#include <gmock/gmock.h>

namespace {

TEST(ParticleRegistry, KnowsTheParticleSystemsAndNoneOfTheirBases)
{
    // The particle systems that are built so far; the rest of the family joins this list as it lands.
    for (const wchar_t* name :
         {L"QMI_GrovingLine", L"QMI_SlidingLine", L"QMI_ShootingLine", L"QMI_Tears", L"QMI_ParticlePath",
          L"QMI_ParticleTrace", L"QMI_BrownAnimation", L"QMI_Firefly"})
        EXPECT_NE(GetObjectReaderRegistry().Find(name), nullptr) << name;
    for (const wchar_t* name : {L"QMI_ParticleSystemCtrl", L"QMI_LineCtrl", L"QMI_StaticLineCtrl",
                                L"QMI_SingleParticle", L"QMI_ParticlePathCtrl"})
        EXPECT_EQ(GetObjectReaderRegistry().Find(name), nullptr) << name;
}

} // namespace
