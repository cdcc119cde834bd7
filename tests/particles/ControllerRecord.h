#pragma once

#include "particles/ParticleRenderData.h"
#include "tests/support/Bytes.h"

/// A default appearance and object base, as the particle-system controller's own writer lays them out.
inline Bytes ControllerRecord()
{
    const ParticleRenderData block;
    return Bytes()
        .Head("QMI_ParticleSystemCtrl", 5)
        .Int({10})
        .Text("")
        .Raw(Written([&](IOF_Archive& a) { block.WriteRecord(a); }))
        .Int({100})
        .DefaultObjectBase();
}
