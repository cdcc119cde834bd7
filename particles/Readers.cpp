#include "core/document/ReaderRegistry.h"
#include "particles/RainOnGlass.h"
#include "particles/RayOfLight.h"

void RegisterParticleReaders(ReaderRegistries& registries)
{
    registries.objects.Register<LW_RainOnGlass>();
    registries.objects.Register<LW_RayOfLight>();
}
