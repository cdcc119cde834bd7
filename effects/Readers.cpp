#include "core/document/ReaderRegistry.h"
#include "effects/lights/GlassBallLight.h"

void RegisterEffectReaders(ReaderRegistries& registries)
{
    registries.lights.Register<LW_GlassBallLight>();
}
