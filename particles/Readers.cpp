/*
 * Enters the particle system classes in the registry of document objects, in one function that
 * takes the registries from its caller and keeps no state of its own.
 */
#include "core/document/ReaderRegistry.h"
#include "particles/Brownian.h"
#include "particles/BurstPresets.h"
#include "particles/LineCtrl.h"
#include "particles/ParticlePathCtrl.h"
#include "particles/PathParticles.h"
#include "particles/RainOnGlass.h"
#include "particles/RayOfLight.h"
#include "particles/ShootingLine.h"
#include "particles/SingleParticle.h"
#include "particles/SplashSystems.h"
#include "particles/StreamSystems.h"
#include "particles/ThroughSpaceCtrl.h"
#include "particles/VortexSystem.h"

void RegisterParticleReaders(ReaderRegistries& registries)
{
    // The list is sorted by class name, the LW_ names before the QMI_ ones. A further class needs
    // its header among the includes and a line here; some headers declare several of the classes.
    // A class built on another has a line of its own beside its base, as QMI_Tears and
    // QMI_ShootingLine do, because each saves its record under its own class name.
    registries.objects.Register<LW_BokehLights>();
    registries.objects.Register<LW_LightBeams>();
    registries.objects.Register<LW_PtclFire>();
    registries.objects.Register<LW_PtclFireStream>();
    registries.objects.Register<LW_PtclFog>();
    registries.objects.Register<LW_PtclSmoke>();
    registries.objects.Register<LW_PtclSmoke2>();
    registries.objects.Register<LW_RainOnGlass>();
    registries.objects.Register<LW_RayOfLight>();
    registries.objects.Register<LW_StreamPtclSys>();
    registries.objects.Register<LW_WaterJet>();
    registries.objects.Register<QMI_BrownAnimation>();
    registries.objects.Register<QMI_BurstPtclSys>();
    registries.objects.Register<QMI_Firefly>();
    registries.objects.Register<QMI_FontainPtclSys>();
    registries.objects.Register<QMI_GrovingLine>();
    registries.objects.Register<QMI_ParticlePath>();
    registries.objects.Register<QMI_ParticleTrace>();
    registries.objects.Register<QMI_ShootingLine>();
    registries.objects.Register<QMI_SigleObjectPath>();
    registries.objects.Register<QMI_SlidingLine>();
    registries.objects.Register<QMI_SplashPtclSys>();
    registries.objects.Register<QMI_SprayPtclSys>();
    registries.objects.Register<QMI_StaticObject>();
    registries.objects.Register<QMI_Tears>();
    registries.objects.Register<QMI_ThroughSpaceCtrl>();
    registries.objects.Register<QMI_VortexPtclSys>();
}
