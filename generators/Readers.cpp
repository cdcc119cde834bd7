/*
 * Enters the generator classes in the registry of object readers, one Register call for each
 * class. It does no reading itself and keeps no state beyond what the registry holds.
 */
#include "core/document/ReaderRegistry.h"
#include "generators/AirBrush.h"
#include "generators/AnimatedFont.h"
#include "generators/Aurora.h"
#include "generators/Bling.h"
#include "generators/FallingStars.h"
#include "generators/Firework.h"
#include "generators/Lightning.h"
#include "generators/Plant.h"
#include "generators/RadialRays.h"
#include "generators/Smoke.h"
#include "generators/SpriteAnimations.h"
#include "generators/StaticAnimation.h"
#include "generators/TwinklingStars.h"

// A new generator class needs its own Register call here and its header among the includes above.
// SpriteAnimations.h serves two of the calls, LW_BrownAnimation and LW_PathAnimtion.
void RegisterGeneratorReaders(ReaderRegistries& registries)
{
    registries.objects.Register<LW_CustomAirBrush>();
    registries.objects.Register<LW_TwinklingStars>();
    registries.objects.Register<LW_Bling>();
    registries.objects.Register<LW_Aurora>();
    registries.objects.Register<LW_FallingStars>();
    registries.objects.Register<LW_FireworkSimple>();
    registries.objects.Register<LW_LightningGN>();
    registries.objects.Register<LW_RadialRays>();
    registries.objects.Register<LW_Smoke>();
    registries.objects.Register<LW_AnimatedFont>();
    registries.objects.Register<LW_Plant>();
    registries.objects.Register<LW_StaticAnimation>();
    registries.objects.Register<LW_BrownAnimation>();
    registries.objects.Register<LW_PathAnimtion>();
}
