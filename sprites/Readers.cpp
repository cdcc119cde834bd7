/*
 * Registers the sprite classes with the object registry, one call for each concrete type. Register
 * gets no arguments, so what it needs to know about a class has to come from the type itself, such
 * as the static kClassName that the sprite classes save at the head of their records.
 */
#include "core/document/ReaderRegistry.h"
#include "sprites/DischargeFX.h"
#include "sprites/Explosion.h"
#include "sprites/FishConstructor.h"
#include "sprites/FlowConstructor.h"
#include "sprites/LightSprites.h"
#include "sprites/LightningConstructor.h"
#include "sprites/StatObjConstructor.h"
#include "sprites/objects3d/Butterfly.h"
#include "sprites/objects3d/Clock.h"
#include "sprites/objects3d/FallingLeaves.h"
#include "sprites/text/StaticText.h"
#include "sprites/text/TextConstructors.h"

void RegisterSpriteReaders(ReaderRegistries& registries)
{
    // The list is in order of class name. A new class needs its header included above and its own
    // line here.
    registries.objects.Register<LW_3D_in_2D_array_Constructor>();
    registries.objects.Register<LW_BirdConstructor>();
    registries.objects.Register<LW_ButterflyConstructor>();
    registries.objects.Register<LW_ClockConstructor>();
    registries.objects.Register<LW_DischargeConstructor>();
    registries.objects.Register<LW_DischargeFXConstructor>();
    registries.objects.Register<LW_ExplosionConstructor>();
    registries.objects.Register<LW_FishConstructor>();
    registries.objects.Register<LW_FlowConstructor>();
    registries.objects.Register<LW_FlowerConstructor>();
    registries.objects.Register<LW_FogConstructor>();
    registries.objects.Register<LW_GhostConstructor>();
    registries.objects.Register<LW_GodRayConstructor>();
    registries.objects.Register<LW_GrassConstructor>();
    registries.objects.Register<LW_LightingConstructor>();
    // Derives from LW_FlowConstructor but has its own kClassName and ReadRecord, so the base's
    // entry does not stand in for it.
    registries.objects.Register<LW_RainConstructor>();
    registries.objects.Register<LW_ScrollingTex>();
    registries.objects.Register<LW_ScrollingTextConstructor>();
    registries.objects.Register<LW_SparkleConstructor>();
    registries.objects.Register<LW_StatObjConstructor>();
    registries.objects.Register<LW_StaticText>();
    registries.objects.Register<LW_StaticTextConstructor>();
    registries.objects.Register<LW_TextLink>();
    registries.objects.Register<LW_TextLinkConstructor>();
}
