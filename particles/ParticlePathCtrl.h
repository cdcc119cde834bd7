#pragma once

#include "core/paths/SmartPath.h"
#include "particles/ParticleSystemCtrl.h"

/// A particle system with a path of plain points, walked back and forth.
class QMI_ParticlePathCtrl : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_ParticlePathCtrl";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Places the default path across the view's middle while the object may still be placed, rebuilds
    /// the polyline and puts the walker at its start.
    void Attach(QMI_ParticleSystemMech& runtime) override;

    /// Its walker is `path.walk`.
    SmartPath<DX_SmartPnt> path;
};

/// One sprite going back and forth along the path, turned or mirrored to follow its way.
class QMI_SigleObjectPath : public QMI_ParticlePathCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_SigleObjectPath";
    static constexpr int kVersion = 1;
    enum Orientation { Plain, AlongPath, MirrorLeftwards, MirrorDownwards };

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Reset() override { path.walk = {}; }
    void Attach(QMI_ParticleSystemMech& runtime) override;
    /// Moves the sprite by one step of `speed` and writes its quad.
    void Update(float time) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_SigleObjectPath>(*this);
    }
    ParticleList Emit(float) override { return EmitNone(); }

    /// Pixels a drawn frame, not a second.
    MediaSpeedParam speed{1, 0.1f};
    MediaParamT<int> orientation{Plain};
};
