/*
 * Stores and restores fountain variants, each as its own fields followed by a complete fountain
 * record under a second head. Each read takes its fields in the order the matching save writes
 * them, so the two must change together. Two variants also extend the per-particle set-up that the
 * fountain runs from Spawn.
 */
#include "particles/BurstPresets.h"

void LW_PtclFire::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadInt(fireOption);
    archive->ReadUInt(fireValue1.value);
    archive->ReadUInt(fireValue2.value);
    archive->ReadUInt(fireValue3.value);
    QMI_FontainPtclSys::ReadRecord(archive, archive.ReadHead());
}

void LW_PtclFire::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteInt(fireOption);
    archive->WriteUInt(fireValue1.value);
    archive->WriteUInt(fireValue2.value);
    archive->WriteUInt(fireValue3.value);
    QMI_FontainPtclSys::Save(archive);
}

void LW_PtclFire::InitParticle(ParticleBody& particle)
{
    QMI_FontainPtclSys::InitParticle(particle);
    const float g = renderData.gravity.result;
    // Assigned after the fountain's set-up, so this value is the one that stays. The y is negated
    // as in the burst's own axis: direction (0, 1) with a gravity of 100 gives (0, -100, 0).
    particle.acceleration = D3DXVECTOR3(sector.direction.x, -sector.direction.y, 0) * g;
}

void LW_PtclFireStream::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(fireStreamValue.value);
    QMI_FontainPtclSys::ReadRecord(archive, archive.ReadHead());
}

void LW_PtclFireStream::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(fireStreamValue.value);
    QMI_FontainPtclSys::Save(archive);
}

void LW_PtclSmoke::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(smokeValue.value);
    archive->ReadUInt(wind.value);
    QMI_FontainPtclSys::ReadRecord(archive, archive.ReadHead());
}

void LW_PtclSmoke::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(smokeValue.value);
    wind.Write(archive);
    QMI_FontainPtclSys::Save(archive);
}

void LW_PtclSmoke::InitParticle(ParticleBody& particle)
{
    particle.AddRoutine(
        RoutinePool<IPR_Wind>::Make(D3DXVECTOR3(wind.result, 0, 0), renderData.airResistance.result));
    // The bit is cleared in the block all particles of this system share, and before the
    // fountain's set-up hands that block the particle.
    renderData.renderFlags &= ~ParticleRenderData::Physics;
    QMI_FontainPtclSys::InitParticle(particle);
}

void LW_WaterJet::ReadRecord(IOF_Archive& archive, int)
{
    QMI_FontainPtclSys::ReadRecord(archive, archive.ReadHead());
}

void LW_WaterJet::Save(IOF_Archive& archive) const
{
    // The number differs from the other variants' 1, but ReadRecord ignores it.
    archive.WriteHead(kClassName, 0);
    QMI_FontainPtclSys::Save(archive);
}

void LW_LightBeams::ReadRecord(IOF_Archive& archive, int)
{
    QMI_FontainPtclSys::ReadRecord(archive, archive.ReadHead());
}

void LW_LightBeams::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    QMI_FontainPtclSys::Save(archive);
}
