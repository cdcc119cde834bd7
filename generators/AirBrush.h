#pragma once

#include "generators/TexParticleGenerator.h"

/// A picture painted with a brush: the stored dabs, each drawn as a textured, turned quad.
class LW_AirBrush : public LW_TexParticleGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_AirBrush";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Through the mask, with the brush image.
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override;
    /// Not without a brush image to draw with.
    bool NeedsBackground() const override
    {
        return BrushImage() && LW_TexParticleGenerator::NeedsBackground();
    }
    /// The dabs stand still.
    void Update(float, LW_ParticlesObj&) override {}
    /// One layer and the mask target.
    void Build(LW_ParticlesObj& object) override;
    /// Appends a dab at the position; the brushes that derive from this one give the four values a meaning.
    virtual void AddParticle(const D3DXVECTOR3& position, float a, float b, float c, float d);

    /// One quad for each dab, faded by the object's visibility.
    void RebuildQuads();

    /// The side of a dab of size 1, in view units.
    MediaParamT<unsigned> brushSize{0};
    /// Height over width of a dab's quad.
    float aspect = 1.0f;
    /// In painting order. They carry no processes in the document, and they never die.
    GeneratorParticleList strokeParticles;

protected:
    /// The first image's current frame; none without one.
    virtual IDirect3DTexture9* BrushImage() const
    {
        return frames.empty() ? nullptr : frames[0].CurrentFrame();
    }
    /// The visibility of the object's timeline.
    float Visibility() const { return timing.Current().Visibility(); }
};

/// The plain air brush, with an image of its own whose frames it plays.
class LW_CustomAirBrush final : public LW_AirBrush {
public:
    static constexpr const wchar_t* kClassName = L"LW_CustomAirBrush";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Plays the image's frames on the frame clock, one switch at most each time.
    void Update(float time, LW_ParticlesObj& object) override;
    /// Also loads the image and writes the quads, once, at the visibility of that moment.
    void Build(LW_ParticlesObj& object) override;
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_CustomAirBrush>(*this);
    }

    void LoadImage();

    LW_ImageFileLink image;
    MediaSpeedParam frameClock{1, 0.02f};
    TextureFrameSet imageFrames;

private:
    IDirect3DTexture9* BrushImage() const override { return imageFrames.CurrentFrame(); }
};
