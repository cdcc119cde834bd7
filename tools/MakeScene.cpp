// Builds the program's built-in scene from the player's own classes.
#include "core/document/SceneDocument.h"
#include "core/timing/ManualTimeLine.h"
#include "host/audio/WavSound.h"
#include "tools/support/Tool.h"
#include "tools/support/WritingArchive.h"

namespace {

class SceneBuilder {
public:
    explicit SceneBuilder(qmi_string mediaFolder) : mediaFolder_(std::move(mediaFolder)) {}

    LW_SlideContainer& AddSlide(const qmi_string& name, const qmi_string& picture)
    {
        LW_SlideContainer& slide = *document.root->slides.emplace_back(MakeSafePtr<LW_SlideContainer>());
        slide.name.value = name;
        slide.displayTime.value = 4;
        slide.mainLayer = MakeSafePtr<LW_2D_Light>();
        slide.mainLayer->pictureLink = document.resources->AddImageData(Embed(picture));
        return slide;
    }

    /// Sounds once, a moment after the slide has appeared.
    void AddSound(LW_SlideContainer& slide, const qmi_string& file)
    {
        auto timeline = std::make_unique<QMI_ManualTimeLine>();
        // A sound's timeline runs on from one showing to the next, so its period is the slide's.
        timeline->period.SetValue(
            Truncate(100 * (slide.fadeInTime.value + slide.displayTime.value + slide.fadeOutTime.value)));
        timeline->segments.insert({.start = 1, .end = 1.5f, .fadeInEnd = 1, .fadeOutStart = 1.5f});

        auto sound = std::make_unique<LW_WAV_Constructor>();
        sound->name = file;
        sound->link = document.resources->AddLinkData(Embed(file));
        sound->timing.value = QMI_SmartTiming::Manual;
        sound->timing.SetTimeline(std::move(timeline));
        slide.soundDocs.push_back(std::move(sound));
    }

    void AddMusic(const qmi_string& file)
    {
        LW_AudioFile& music = *document.root->audioFiles.emplace_back(MakeSafePtr<LW_AudioFile>());
        music.name = file;
        music.data = Embed(file);
    }

    SceneDocument document{std::make_unique<LW_DocResManager>(), std::make_unique<LW_SlideShow_Light>()};

private:
    /// Under a path that no machine has, since the player prefers a music file that exists to the embedded
    /// one.
    FileLinkData Embed(const qmi_string& file) const
    {
        return FileLinkData(L"<built-in>\\" + file, ReadInput(mediaFolder_ + L'/' + file));
    }

    qmi_string mediaFolder_;
};

void AddCameraStop(LWM_Camera& camera, float x, float y, unsigned zoomPercent)
{
    camera.path.AddPoint(DX_SmartPnt({x, y, 0}), nullptr)->scale.value = zoomPercent;
}

void MakeScene(const Arguments& arguments)
{
    if (arguments.size() != 2)
        throw std::runtime_error("usage: make_scene MEDIA_FOLDER OUTPUT");
    SceneBuilder scene(arguments[0]);

    scene.AddSound(scene.AddSlide(L"Dunes", L"dunes.png"), L"chime.wav");
    scene.AddSlide(L"Forest", L"forest.png").mainLayer->camera.mode.value = LWM_Camera::RandomMoves;

    LWM_Camera& camera = scene.AddSlide(L"Night", L"night.png").mainLayer->camera;
    camera.mode.value = LWM_Camera::Path;
    camera.SetPathViewSize(1280, 800);
    AddCameraStop(camera, 540, 460, 100);
    AddCameraStop(camera, 780, 320, 115);

    scene.AddMusic(L"music.mp3");
    WriteOutput(arguments[1], Saved(scene.document));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    return RunTool(argc, argv, MakeScene);
}
