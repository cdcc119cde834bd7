#include "core/document/ReaderRegistry.h"
#include "particles/LineCtrl.h"

void RegisterParticleReaders(ReaderRegistries& registries)
{
    registries.objects.Register<QMI_GrovingLine>();
    registries.objects.Register<QMI_SlidingLine>();
}
