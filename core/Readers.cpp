/*
 * Fills the light, slide and timing registries with the core classes and leaves the object
 * registry untouched. Each class is filed under its own kClassName, so a duplicate name would
 * replace the earlier entry.
 */
#include "core/document/ReaderRegistry.h"
#include "core/scene/Slide.h"
#include "core/timing/ContinuesTimeLine.h"
#include "core/timing/DependedTimeLine.h"
#include "core/timing/ManualTimeLine.h"
#include "core/timing/RandomTimeLine.h"

void RegisterCoreReaders(ReaderRegistries& registries)
{
    registries.lights.Register<LW_2D_Light>();
    registries.slides.Register<LW_SlideContainer>();
    registries.timings.Register<QMI_ContinuesTimeLine>();
    registries.timings.Register<QMI_RandomTimeLine>();
    registries.timings.Register<QMI_ManualTimeLine>();
    registries.timings.Register<QMI_DependedTimeLine>();
}
