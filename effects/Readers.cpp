#include "core/document/ReaderRegistry.h"
#include "effects/image/FireFX.h"
#include "effects/lights/GlassBallLight.h"
#include "effects/lights/MatrixCodeLight.h"
#include "effects/lights/WaterRingLight.h"

void RegisterEffectReaders(ReaderRegistries& registries)
{
    registries.objects.Register<LW_FireFX>();
    registries.lights.Register<LW_GlassBallLight>();
    registries.lights.Register<LW_MatrixCodeLight>();
    registries.lights.Register<LW_WaterRingLight>();
}
