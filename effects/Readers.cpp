#include "core/document/ReaderRegistry.h"
#include "effects/image/CloudFX.h"
#include "effects/image/FireFX.h"
#include "effects/image/WaterFX.h"
#include "effects/image/WaterfallFX.h"
#include "effects/lights/FakeUndervater.h"
#include "effects/lights/WaterRingLight.h"

void RegisterEffectReaders(ReaderRegistries& registries)
{
    registries.objects.Register<LW_FireFX>();
    registries.objects.Register<LW_CloudFX>();
    registries.objects.Register<LW_WaterFX>();
    registries.objects.Register<LW_WaterfallFX>();
    registries.lights.Register<FakeUndervater>();
    registries.lights.Register<LW_WaterRingLight>();
}
