/*
 * Adds the effect classes to the reader registries, image effects to one and lights to another.
 * The classes are named only as template arguments, so a new effect needs its header included
 * above as well as a line in the function.
 */
#include "core/document/ReaderRegistry.h"
#include "effects/image/BackgroundCopy.h"
#include "effects/image/BendFX.h"
#include "effects/image/CloudFX.h"
#include "effects/image/DayToNight.h"
#include "effects/image/ExpandFX.h"
#include "effects/image/FireFX.h"
#include "effects/image/HeatDistortion.h"
#include "effects/image/LightFX.h"
#include "effects/image/MoveFX.h"
#include "effects/image/PatternBrush.h"
#include "effects/image/PerspectiveFX.h"
#include "effects/image/RadialWaveFX.h"
#include "effects/image/RotationFX.h"
#include "effects/image/TamblinFX.h"
#include "effects/image/WaterFX.h"
#include "effects/image/WaterfallFX.h"
#include "effects/image/WavesFX.h"
#include "effects/lights/FakeLake2D.h"
#include "effects/lights/FakeUndervater.h"
#include "effects/lights/FlameLight.h"
#include "effects/lights/GlassBallLight.h"
#include "effects/lights/MatrixCodeLight.h"
#include "effects/lights/WaterRingLight.h"

// The registries belong to the caller and are only added to here.
void RegisterEffectReaders(ReaderRegistries& registries)
{
    // No name or factory is passed, so whatever a registry needs must come from the class itself.
    // LW_BackgroundCopy, for example, has a static kClassName, a default constructor and a
    // ReadRecord that takes the archive and a version.
    registries.objects.Register<LW_BackgroundCopy>();
    registries.objects.Register<LW_BendFX>();
    registries.objects.Register<LW_CloudFX>();
    registries.objects.Register<LW_DayToNight>();
    registries.objects.Register<LW_ExpandFX>();
    registries.objects.Register<LW_FireFX>();
    registries.objects.Register<LW_HeatDistortion>();
    registries.objects.Register<LW_LightFX>();
    // Not every class has a header named after it: this one, LW_PatternBrushC, LW_StretchFX and
    // the three Tamblin classes come in through the headers of related effects.
    registries.objects.Register<LW_LightFX_II>();
    registries.objects.Register<LW_MoveFX>();
    registries.objects.Register<LW_PatternBrush>();
    registries.objects.Register<LW_PatternBrushC>();
    registries.objects.Register<LW_PerspectiveFX>();
    registries.objects.Register<LW_RadialWaveFX>();
    registries.objects.Register<LW_RotationFX>();
    registries.objects.Register<LW_StretchFX>();
    registries.objects.Register<LW_TamblinLinear>();
    registries.objects.Register<LW_TamblinRadial>();
    registries.objects.Register<LW_TamblinVortical>();
    registries.objects.Register<LW_WaterFX>();
    registries.objects.Register<LW_WaterfallFX>();
    registries.objects.Register<LW_WavesFX>();
    // The lights go into a registry of their own, so a light added to the objects would be missing
    // from this one.
    registries.lights.Register<FakeLake2D>();
    registries.lights.Register<FakeUndervater>();
    registries.lights.Register<LW_FlameLight>();
    registries.lights.Register<LW_GlassBallLight>();
    registries.lights.Register<LW_MatrixCodeLight>();
    registries.lights.Register<LW_WaterRingLight>();
}
