#include "core/document/ReaderRegistry.h"
#include "particles/RainOnGlass.h"

void RegisterParticleReaders(ReaderRegistries& registries)
{
    registries.objects.Register<LW_RainOnGlass>();
}
