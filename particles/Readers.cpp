#include "core/document/ReaderRegistry.h"
#include "particles/Brownian.h"
#include "particles/LineCtrl.h"
#include "particles/PathParticles.h"
#include "particles/ShootingLine.h"

void RegisterParticleReaders(ReaderRegistries& registries)
{
    registries.objects.Register<QMI_BrownAnimation>();
    registries.objects.Register<QMI_Firefly>();
    registries.objects.Register<QMI_GrovingLine>();
    registries.objects.Register<QMI_ParticlePath>();
    registries.objects.Register<QMI_ParticleTrace>();
    registries.objects.Register<QMI_ShootingLine>();
    registries.objects.Register<QMI_SlidingLine>();
    registries.objects.Register<QMI_Tears>();
}
