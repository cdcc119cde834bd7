#include "core/document/ReaderRegistry.h"
#include "particles/BurstSystems.h"
#include "particles/StreamSystems.h"

void RegisterParticleReaders(ReaderRegistries& registries)
{
    registries.objects.Register<QMI_BurstPtclSys>();
    registries.objects.Register<QMI_FontainPtclSys>();
    registries.objects.Register<LW_StreamPtclSys>();
    registries.objects.Register<LW_PtclSmoke2>();
}
