/*
 * Emits particles from a rectangle or a sector, either as a burst that follows the timeline's
 * visibility or, in the spray, at a rate over time. Both forms of Emit end in Spawn, which caps
 * the number, has the chosen emitter place the particles, lets SetUp give them life and velocity,
 * and adds them to the list. Records nest: a derived class writes its own head and fields, then
 * the record of its base.
 */
#include "particles/SplashSystems.h"

#include "core/DrawContext.h"
#include "core/math/Scalar.h"
#include "core/render/PictureLayout.h"
#include "particles/ParticleSystemMech.h"

#include <climits>

void QMI_SplashPtclSys::ReadRecord(IOF_Archive& archive, int version)
{
    ReadMediaQuad(archive, rectEmitter.rectangle);
    archive.ReadVector3(sectorEmitter.point.value);
    archive->ReadUInt(sectorEmitter.radius.value);
    archive->ReadUInt(sectorEmitter.sector.value);
    archive->ReadUInt(sectorEmitter.sector.spread.value);
    archive->ReadInt(emitterKind.value);
    archive->ReadUInt(burstCount.value);
    if (version <= 1) {
        ReadOldTimes(archive);
        ReadBaseRecord(archive);
        // Runs after the base record, so that the envelopes worked out here stand over whatever
        // that record loads.
        UpgradeOldTimes();
        return;
    }
    archive->ReadUInt(lifetime.value);
    archive->ReadUInt(sector.value);
    archive->ReadUInt(sector.spread.value);
    archive->ReadUInt(speed.value);
    ReadBaseRecord(archive);
}

void QMI_SplashPtclSys::ReadOldTimes(IOF_Archive& archive)
{
    archive->ReadUInt(renderData.sizeVariation.value);
    int dropped;
    archive->ReadInt(dropped);
    for (unsigned& time : oldTimes_)
        archive->ReadUInt(time);
    archive->ReadInt(oldShape_);
}

void QMI_SplashPtclSys::UpgradeOldTimes()
{
    // In 64 bits: three stored times may add up past 32.
    const uint64_t total = uint64_t{oldTimes_[0]} + oldTimes_[1] + oldTimes_[2];
    lifetime.value = static_cast<unsigned>(std::min<uint64_t>(total, UINT_MAX));
    // Times that add up to nothing leave no shape to give; the envelope stays plain.
    const unsigned growEnd = total > 0 ? static_cast<unsigned>(oldTimes_[0] * uint64_t{100} / total) : 0;
    // The envelope marks are percentages of the life: times of 200, 500 and 300 give a life of
    // 1000, growth up to 20 and fading from 70.
    const unsigned fadeStart =
        total > 0 ? static_cast<unsigned>((uint64_t{oldTimes_[0]} + oldTimes_[1]) * 100 / total) : 100;
    // A shape of 0 gives the marks to alpha, anything else to size; the other envelope gets 0 and
    // 100 and so stays constant.
    ParticleEnvelope& shaped = oldShape_ == 0 ? renderData.alphaEnvelope : renderData.sizeEnvelope;
    ParticleEnvelope& plain = oldShape_ == 0 ? renderData.sizeEnvelope : renderData.alphaEnvelope;
    shaped.growInEnd.SetValue(growEnd);
    shaped.fadeOutStart.SetValue(fadeStart);
    plain.growInEnd.SetValue(0);
    plain.fadeOutStart.SetValue(100);
    // The old records hold no direction of motion and no speed. A speed of 0 makes the velocity in
    // SetUp zero, whichever way the sector points it.
    sector.spread.value = 360;
    speed.value = 0;
}

void QMI_SplashPtclSys::Save(IOF_Archive& archive) const
{
    WriteSplashRecord(archive);
}

void QMI_SplashPtclSys::WriteSplashRecord(IOF_Archive& archive) const
{
    // Inside this class the name is the splash's own, even when a spray or a fog calls this, so
    // the nested record carries the head its reader expects.
    archive.WriteHead(kClassName, 2);
    WriteMediaQuad(archive, rectEmitter.rectangle);
    archive.WriteVector3(sectorEmitter.point.value);
    archive->WriteUInt(sectorEmitter.radius.value);
    archive->WriteUInt(sectorEmitter.sector.value);
    archive->WriteUInt(sectorEmitter.sector.spread.value);
    archive->WriteInt(emitterKind.value);
    archive->WriteUInt(burstCount.value);
    lifetime.Write(archive);
    archive->WriteUInt(sector.value);
    archive->WriteUInt(sector.spread.value);
    speed.Write(archive);
    WriteRecord(archive);
}

void QMI_SplashPtclSys::Reset()
{
    particles.Clear();
    // The count must go with the particles: left standing, it would hold the burst back until the
    // timeline is next hidden.
    emittedCount = 0;
}

void QMI_SplashPtclSys::Attach(QMI_ParticleSystemMech& runtime)
{
    renderData.renderFlags |= ParticleRenderData::Swings;
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    if (!keepGuid) {
        const SizeF view = TlsViewLayout->pictureSize;
        const D3DXVECTOR3 centre(view.width / 2, view.height / 2, 0);
        rectEmitter.rectangle.SetCenteredRect(view.width, view.height, centre);
        sectorEmitter.point.value = centre;
        // The radius is unsigned, so a negative number has to be stopped at 0 before the cast. A
        // view 1920 wide gives 960.
        sectorEmitter.radius.value = static_cast<unsigned>(std::max(Truncate(view.width * 0.5f), 0));
        sectorEmitter.sector.spread.value = 90;
    }
}

ParticleList QMI_SplashPtclSys::Emit(float)
{
    const QMI_Timing& timeline = timing.Current();
    if (timeline.State() == TimingState::Hidden)
        emittedCount = 0;
    const int count = Truncate(timeline.Visibility() * static_cast<float>(burstCount.value) -
                               static_cast<float>(emittedCount));
    // Adds what was due, not what Spawn finds room for, so particles cut off by a full list are
    // not made up later.
    if (count > 0)
        emittedCount =
            static_cast<int>(std::min<long long>(static_cast<long long>(emittedCount) + count, INT_MAX));
    return Spawn(count);
}

ParticleList QMI_SplashPtclSys::Spawn(int count)
{
    QMI_ImetterGeom& emitter = emitterKind.value != 0 ? static_cast<QMI_ImetterGeom&>(sectorEmitter)
                                                      : static_cast<QMI_ImetterGeom&>(rectEmitter);
    // Negative counts are raised to 0 before the comparison in size_t, where they would turn into
    // huge numbers and fill all the room left.
    ParticleList made = emitter.Generate(static_cast<int>(std::min<size_t>(std::max(count, 0), Room())));
    for (const ParticleRef& particle : made) {
        SetUp(*particle);
        particles.PushBack(particle);
    }
    return made;
}

void QMI_SplashPtclSys::SetUp(ParticleBody& particle)
{
    renderData.InitParticle(particle, SharedLife(lifetime.result));
    particle.AddRoutine(kinematic_);
    particle.velocity = sector.RandomDirection() * speed.result;
}

void QMI_SprayPtclSys::ReadRecord(IOF_Archive& archive, int version)
{
    rateCounter.rate.Read(archive);
    // From version 2 on, a whole splash record with its own head follows. Version 1 goes straight
    // on to the rectangle and the old times; the sector emitter, its choice and the burst count
    // keep the values they have.
    if (version >= 2) {
        QMI_SplashPtclSys::ReadRecord(archive, archive.ReadHead());
        return;
    }
    ReadMediaQuad(archive, rectEmitter.rectangle);
    ReadOldTimes(archive);
    ReadBaseRecord(archive);
    UpgradeOldTimes();
}

void QMI_SprayPtclSys::Save(IOF_Archive& archive) const
{
    WriteSprayRecord(archive);
}

void QMI_SprayPtclSys::WriteSprayRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    rateCounter.rate.Write(archive);
    WriteSplashRecord(archive);
}

ParticleList QMI_SprayPtclSys::Emit(float dt)
{
    // Visibility shortens the time that is counted: at 0.5, a step of 0.04 s counts as 0.02 s.
    return Spawn(rateCounter.Count(timing.Current().Visibility() * dt));
}

LW_PtclFog::LW_PtclFog()
{
    renderData.spinSpeed.SetScale(0.0005f);
    // A stored speed of 250 therefore means 2.5 pixels per second here, and 250 in a plain spray.
    speed.SetScale(0.01f);
    rateCounter.rate.SetScale(0.01f);
}

void LW_PtclFog::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(fogValue.value);
    QMI_SprayPtclSys::ReadRecord(archive, archive.ReadHead());
}

void LW_PtclFog::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(fogValue.value);
    WriteSprayRecord(archive);
}

void LW_BokehLights::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadInt(bokehValue.value);
    // Reading the head moves the archive on to the spray's fields and yields the version that
    // picks their layout.
    QMI_SprayPtclSys::ReadRecord(archive, archive.ReadHead());
}

void LW_BokehLights::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteInt(bokehValue.value);
    WriteSprayRecord(archive);
}
