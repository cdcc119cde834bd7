/*
 * Fills the document that the slide functions build: each media file is read from the media
 * folder, embedded in the document's resources, and the link that comes back is put into a slide,
 * layer or object. A slide has to be added first, since objects, sounds and the records of what is
 * drawn all hang on it. Every object added passes through Enter, which records it and decides
 * whether it is drawn or set aside.
 */
#include "tools/scene/SceneBuilder.h"

#include "core/timing/ManualTimeLine.h"
#include "host/audio/WavSound.h"
#include "tools/support/EffectFiles.h"
#include "tools/support/Tool.h"

void SetCorners(MediaQuad& quad, const std::array<D3DXVECTOR3, 4>& corners)
{
    for (size_t i = 0; i < corners.size(); ++i)
        quad.corners[i].value = corners[i];
}

void SetRect(MediaQuad& quad, const RectF& area)
{
    const float right = area.x + area.width, bottom = area.y + area.height;
    // For {0, 620, 1280, 180} the right edge is 1280 and the bottom 800, and the corners run (0,
    // 620), (0, 800), (1280, 620), (1280, 800).
    SetCorners(quad, {{{area.x, area.y, 0}, {area.x, bottom, 0}, {right, area.y, 0}, {right, bottom, 0}}});
}

SceneBuilder::SceneBuilder(qmi_string mediaFolder, std::set<qmi_string> without)
    : mediaFolder_(std::move(mediaFolder)), left_(std::move(without))
{
}

LW_SlideContainer& SceneBuilder::AddSlide(const qmi_string& name, const qmi_string& picture,
                                          std::unique_ptr<LW_2D_Light> layer)
{
    // The list holds pointers, so the returned reference stays good when later slides make the
    // list grow.
    LW_SlideContainer& slide = *document.root->slides.emplace_back(MakeSafePtr<LW_SlideContainer>());
    slide.name.value = name;
    slide.displayTime.value = 6;
    // The layer must not be null, as its picture is set through it on the next line.
    slide.mainLayer = std::move(layer);
    slide.mainLayer->pictureLink = document.resources->AddImageData(Media(picture));
    return slide;
}

void SceneBuilder::AddSound(LW_SlideContainer& slide, const qmi_string& file)
{
    auto timeline = std::make_unique<QMI_ManualTimeLine>();
    // A sound's timeline runs on from one showing to the next, so its period is the slide's.
    timeline->period.SetValue(
        Truncate(100 * (slide.fadeInTime.value + slide.displayTime.value + slide.fadeOutTime.value)));
    // The fades have no length, so the sound is on in full from 1 to 1.5 seconds.
    timeline->segments.insert({.start = 1, .end = 1.5f, .fadeInEnd = 1, .fadeOutStart = 1.5f});

    auto sound = std::make_unique<LW_WAV_Constructor>();
    sound->name = file;
    sound->link = document.resources->AddLinkData(Media(file));
    sound->timing.value = QMI_SmartTiming::Manual;
    sound->timing.SetTimeline(std::move(timeline));
    slide.soundDocs.push_back(std::move(sound));
}

void SceneBuilder::AddMusic(const qmi_string& file)
{
    LW_AudioFile& music = *document.root->audioFiles.emplace_back(MakeSafePtr<LW_AudioFile>());
    music.name = file;
    music.data = Media(file);
}

LW_HLSLEffectFile SceneBuilder::LibraryEffect(int id, const qmi_string& effect)
{
    return FileLibraryEffect(*document.resources, id, mediaFolder_ + L"/effects/" + effect + L".fxo");
}

LW_HLSLEffectFile SceneBuilder::Effect(const qmi_string& effect)
{
    const qmi_string file = effect + L".fxo";
    const FileLinkData record(L"<built-in>\\" + file, ReadInput(mediaFolder_ + L"/effects/" + file));
    return LW_HLSLEffectFile(document.resources->AddLinkData(record).value);
}

LW_ImageFileLink SceneBuilder::LibraryImage(int id, const qmi_string& file)
{
    return FileLibraryImage(*document.resources, id, ReadInput(mediaFolder_ + L'/' + file));
}

LW_ImageFileLink SceneBuilder::Image(const qmi_string& file)
{
    return document.resources->AddImageData(Media(file));
}

void SceneBuilder::AddRandomLayer(const LW_SlideContainer& slide)
{
    // Goes straight into the list, past Enter, so naming the layer among the things to leave out
    // has no effect.
    objects_.push_back({slide.name.value, L"layer", {0, 0, 1280, 800}, true, true});
}

void SceneBuilder::Mask(LW_FX_Constructor& effect, const qmi_string& image)
{
    effect.maskKey.name = image;
    document.resources->AddGuidImage(effect.maskKey, Media(image).bytes);
}

void SceneBuilder::ParticleLook(ParticleRenderData& look, const qmi_string& image, unsigned size,
                                COLORREF colour)
{
    look.effectLink = Effect(L"particle");
    // The returned link is dropped because this effect is stored under its fixed id.
    LibraryEffect(ParticleRenderData::kBlurEffectId, L"blur");
    // Replaces any images set before; blending, size variation and the rest are left for the
    // caller to set.
    look.imageSet.value.links = {Image(image)};
    look.size.value = size;
    look.colour.color.value = colour;
}

bool SceneBuilder::Enter(const LW_SlideContainer& slide, const qmi_string& name, const RectF& area,
                         bool animated)
{
    // Recorded before the check, so Objects() lists left-out objects too.
    objects_.push_back({slide.name.value, name, area, animated});
    // The match is exact: "Reef/Crab" leaves out the object Crab of the slide Reef.
    return !left_.contains(slide.name.value + L'/' + name);
}

/// Under a path that no machine has, since the player prefers a music file that exists to the embedded one.
FileLinkData SceneBuilder::Media(const qmi_string& file) const
{
    return FileLinkData(L"<built-in>\\" + file, ReadInput(mediaFolder_ + L'/' + file));
}
