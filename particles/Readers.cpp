#include "core/document/ReaderRegistry.h"
#include "particles/ParticlePathCtrl.h"
#include "particles/SingleParticle.h"
#include "particles/ThroughSpaceCtrl.h"

void RegisterParticleReaders(ReaderRegistries& registries)
{
    registries.objects.Register<QMI_StaticObject>();
    registries.objects.Register<QMI_SigleObjectPath>();
    registries.objects.Register<QMI_ThroughSpaceCtrl>();
}
