#include "core/document/ReaderRegistry.h"
#include "particles/LineCtrl.h"
#include "particles/ShootingLine.h"

void RegisterParticleReaders(ReaderRegistries& registries)
{
    registries.objects.Register<QMI_GrovingLine>();
    registries.objects.Register<QMI_ShootingLine>();
    registries.objects.Register<QMI_SlidingLine>();
    registries.objects.Register<QMI_Tears>();
}
