#include "core/document/ReaderRegistry.h"
#include "sprites/DischargeFX.h"
#include "sprites/Explosion.h"
#include "sprites/objects3d/Butterfly.h"
#include "sprites/objects3d/Clock.h"
#include "sprites/objects3d/FallingLeaves.h"
#include "sprites/text/StaticText.h"
#include "sprites/text/TextConstructors.h"

void RegisterSpriteReaders(ReaderRegistries& registries)
{
    registries.objects.Register<LW_ButterflyConstructor>();
    registries.objects.Register<LW_ClockConstructor>();
    registries.objects.Register<LW_3D_in_2D_array_Constructor>();
    registries.objects.Register<LW_StaticText>();
    registries.objects.Register<LW_ScrollingTex>();
    registries.objects.Register<LW_TextLink>();
    registries.objects.Register<LW_StaticTextConstructor>();
    registries.objects.Register<LW_ScrollingTextConstructor>();
    registries.objects.Register<LW_TextLinkConstructor>();
    registries.objects.Register<LW_DischargeFXConstructor>();
    registries.objects.Register<LW_ExplosionConstructor>();
}
