#include "core/document/ReaderRegistry.h"
#include "effects/lights/WaterRingLight.h"

void RegisterEffectReaders(ReaderRegistries& registries)
{
    registries.lights.Register<LW_WaterRingLight>();
#include "effects/lights/MatrixCodeLight.h"

void RegisterEffectReaders(ReaderRegistries& registries)
{
    registries.lights.Register<LW_MatrixCodeLight>();
#include "effects/lights/GlassBallLight.h"

void RegisterEffectReaders(ReaderRegistries& registries)
{
    registries.lights.Register<LW_GlassBallLight>();
}
