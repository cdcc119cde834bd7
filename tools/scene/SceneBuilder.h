#pragma once

#include "core/document/SceneDocument.h"
#include "core/params/ShapeParams.h"
#include "effects/image/ImageEffect.h"
#include "particles/ParticleRenderData.h"

#include <array>
#include <memory>
#include <set>

/// One object of the built-in scene, with where it draws on its slide's picture, for the tests that take
/// it away.
struct SceneObjectEntry {
    qmi_string slide;
    qmi_string name;
    /// In the picture's pixels.
    RectF area;
    /// Whether two moments of its slide differ by it.
    bool animated;
    /// The slide's layer, which cannot be left out.
    bool layer = false;
};

/// Numbers that are the same on every build, for scattering things over a picture.
class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed) {}
    float Next(float low, float high)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    unsigned state_;
};

/// In strip order: top-left, bottom-left, top-right, bottom-right.
void SetCorners(MediaQuad& quad, const std::array<D3DXVECTOR3, 4>& corners);
/// The quad of an upright rectangle in the picture.
void SetRect(MediaQuad& quad, const RectF& area);

/// Builds the built-in scene from the build's media folder: its pictures, sounds, compiled effects
/// (`effects/NAME.fxo`) and the textures and meshes of the objects, all stored in the document.
class SceneBuilder {
public:
    /// The objects named "SLIDE/OBJECT" in `without` are left out.
    SceneBuilder(qmi_string mediaFolder, std::set<qmi_string> without);

    /// Pictures are 1280 x 800.
    LW_SlideContainer& AddSlide(const qmi_string& name, const qmi_string& picture,
                                std::unique_ptr<LW_2D_Light> layer = std::make_unique<LW_2D_Light>());

    /// Adds a drawn object on top of those added before, unless it is left out.
    template <class T>
    T& Add(LW_SlideContainer& slide, const qmi_string& name, const RectF& area, bool animated = true)
    {
        auto object = std::make_unique<T>();
        T& added = *object;
        object->name = name;
        if (Enter(slide, name, area, animated))
            slide.drawnDocs.insert(slide.drawnDocs.begin(), std::move(object));
        else
            spare_.push_back(std::move(object));
        return added;
    }

    /// Notes that the slide's layer moves by random numbers over the whole picture, which it shares with the
    /// objects: taking one of them away changes the layer too.
    void AddRandomLayer(const LW_SlideContainer& slide);

    /// Sounds once, a moment after the slide has appeared.
    void AddSound(LW_SlideContainer& slide, const qmi_string& file);
    void AddMusic(const qmi_string& file);

    /// Stores the compiled effect as the library's effect `id`.
    LW_HLSLEffectFile LibraryEffect(int id, const qmi_string& effect);
    /// Stores the compiled effect under a link of its own.
    LW_HLSLEffectFile Effect(const qmi_string& effect);
    /// Stores the media file as the library's image or mesh `id`.
    LW_ImageFileLink LibraryImage(int id, const qmi_string& file);
    /// Stores the media file under a link of its own.
    LW_ImageFileLink Image(const qmi_string& file);

    /// Limits the effect to where the media image is opaque, stored as its mask.
    void Mask(LW_FX_Constructor& effect, const qmi_string& image);

    /// Particles of the image in the colour (COLORREF), drawn with the build's particle effect.
    void ParticleLook(ParticleRenderData& look, const qmi_string& image, unsigned size, COLORREF colour);

    /// The media file as a document embeds it.
    FileLinkData Media(const qmi_string& file) const;

    const std::vector<SceneObjectEntry>& Objects() const { return objects_; }

    SceneDocument document{std::make_unique<LW_DocResManager>(), std::make_unique<LW_SlideShow_Light>()};

private:
    /// Whether the object stays in.
    bool Enter(const LW_SlideContainer& slide, const qmi_string& name, const RectF& area, bool animated);

    qmi_string mediaFolder_;
    std::set<qmi_string> left_;
    std::vector<SceneObjectEntry> objects_;
    /// What was left out lives on, so that a slide's builder can still set it up.
    std::vector<std::unique_ptr<LW_ABObj_Constructor>> spare_;
};

/// The slides, in the order they play.
void AddDunes(SceneBuilder& scene);
void AddForest(SceneBuilder& scene);
void AddStorm(SceneBuilder& scene);
void AddNight(SceneBuilder& scene);
void AddReef(SceneBuilder& scene);
void AddPond(SceneBuilder& scene);
void AddTitle(SceneBuilder& scene);
