#include "core/document/ReaderRegistry.h"
#include "generators/AirBrush.h"
#include "generators/Aurora.h"
#include "generators/Bling.h"
#include "generators/TwinklingStars.h"

void RegisterGeneratorReaders(ReaderRegistries& registries)
{
    registries.objects.Register<LW_CustomAirBrush>();
    registries.objects.Register<LW_TwinklingStars>();
    registries.objects.Register<LW_Bling>();
    registries.objects.Register<LW_Aurora>();
}
