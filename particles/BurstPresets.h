#pragma once

#include "particles/BurstSystems.h"

/// A fountain whose flames speed up along the emission axis instead of falling.
class LW_PtclFire : public QMI_FontainPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"LW_PtclFire";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_PtclFire>(*this);
    }
    /// The fountain's set-up, then the gravity along the axis, whatever the physics bit says.
    void InitParticle(ParticleBody& particle) override;

    // Stored and copied; nothing uses them.
    int fireOption = 0;
    MediaParamT<unsigned> fireValue1{0u};
    MediaParamT<unsigned> fireValue2{0u};
    MediaParamT<unsigned> fireValue3{0u};
};

class LW_PtclFireStream : public QMI_FontainPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"LW_PtclFireStream";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_PtclFireStream>(*this);
    }

    /// Stored and copied; nothing uses it.
    MediaParamT<unsigned> fireStreamValue{0u};
};

/// A fountain in a wind, without gravity or air resistance.
class LW_PtclSmoke : public QMI_FontainPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"LW_PtclSmoke";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_PtclSmoke>(*this);
    }
    /// The wind first; the physics bit goes for good; then the fountain's set-up.
    void InitParticle(ParticleBody& particle) override;

    /// Stored and copied; nothing uses it.
    MediaParamT<unsigned> smokeValue{0u};
    /// Pixels per second across: the value x 10 - 500.
    UINTSclaleTo<float> wind{0, 10.0f, -500.0f};
};

/// Fountains under names of their own.
class LW_WaterJet : public QMI_FontainPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"LW_WaterJet";

    /// Reads the fountain's record under its own head.
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_WaterJet>(*this);
    }
};

class LW_LightBeams : public QMI_FontainPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"LW_LightBeams";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_LightBeams>(*this);
    }
};
