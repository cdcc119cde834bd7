#pragma once

#include "core/params/ShapeParams.h"
#include "core/paths/SmartPath.h"
#include "generators/TexParticleGenerator.h"

// The generators between the textured one and the concrete ones, each with one way of placing itself.
// Those that place themselves by default do so only for an object that is not to keep its GUID: objects
// read from a document keep their stored placement.

/// At a point.
class LW_StaticGenerator : public LW_TexParticleGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_StaticGenerator";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// By default at the middle of the picture.
    void Build(LW_ParticlesObj& object) override;

    MediaParamT<D3DXVECTOR3> position;
};

/// Inside a quadrilateral.
class LW_ParticleRctRgnGenerator : public LW_TexParticleGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_ParticleRctRgnGenerator";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// By default over the whole view.
    void Build(LW_ParticlesObj& object) override;

    MediaQuad region;
};

/// One quadrilateral, drawn as the one quad of layer 0.
class LW_SingleRectGN : public LW_StaticGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_SingleRectGN";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Build(LW_ParticlesObj& object) override;
    /// The region's quad in the colour, mirrored as the flags say.
    void WriteRegionQuad();

    MediaQuad region;
};

/// From a start point to an end point.
class LW_StringGenerator : public LW_TexParticleGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_StringGenerator";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    MediaParamT<D3DXVECTOR3> start;
    MediaParamT<D3DXVECTOR3> end;
};

/// Along a path of points.
class LW_PathGenerator : public LW_TexParticleGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_PathGenerator";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    SmartPath<DX_SmartPnt> path;
};
