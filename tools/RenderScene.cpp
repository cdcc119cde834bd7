// Prints what a scene document holds and draws it at given application times, one PNG file for each.
#include "tools/support/HiddenScreen.h"
#include "tools/support/Png.h"
#include "tools/support/Tool.h"
#include "tools/support/WritingArchive.h"

#include "core/document/ResourceBuffer.h"

#include <filesystem>
#include <set>

namespace {

constexpr const char* kUsage = "usage: render_scene [--size WIDTHxHEIGHT] [--position stretch|fit|fill] "
                               "[--out FOLDER] DOCUMENT [SECONDS...]";

/// Objects advance by 0.2 s at most in one step, so the time between two pictures is played through.
constexpr float kFrameTime = 1.0f / 30;
// One day, 86,400 s, is 2,592,000 steps of kFrameTime. That is below 2^24, so the frame counter
// still converts to float exactly.
constexpr float kLatestTime = 24 * 3600;
/// Before each picture the frames of this last stretch are drawn too, for the layers that step once a drawn
/// frame.
constexpr float kDrawnLead = 1;

// The defaults hold for options that are not given. The set sorts the times, which RenderScene
// needs because it only plays forward; 1 and 1.0 remain two entries, since their texts differ, and
// give two files.
struct Options {
    unsigned width = 800;
    unsigned height = 600;
    PicturePosition position = PicturePosition::Fill;
    qmi_string folder = L".";
    qmi_string document;
    /// With the text that each was given as, which names its file.
    std::set<std::pair<float, qmi_string>> times;
};

void Require(bool condition)
{
    if (!condition)
        throw std::runtime_error(kUsage);
}

Options ParseOptions(const Arguments& arguments)
{
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const qmi_string& word = arguments[i];
        // Guarantees that a word follows each option, so the ++i in the branches below stays
        // within the arguments.
        Require(!word.starts_with(L"--") || i + 1 < arguments.size());
        if (word == L"--size") {
            Require(std::swscanf(arguments[++i].c_str(), L"%ux%u", &options.width, &options.height) == 2);
        } else if (word == L"--position") {
            constexpr std::wstring_view kNames[] = {L"stretch", L"fit", L"fill"};
            const auto name = std::ranges::find(kNames, arguments[++i]);
            Require(name != std::end(kNames));
            // The index in kNames becomes the enumerator, fit giving 1, so the names must keep the
            // order of PicturePosition.
            options.position = static_cast<PicturePosition>(name - kNames);
        } else if (word == L"--out") {
            options.folder = arguments[++i];
        } else if (options.document.empty()) {
            options.document = word;
        } else {
            wchar_t* end;
            const float time = std::wcstof(word.c_str(), &end);
            // The number must fill the whole word, so 3s is refused. NaN fails both comparisons
            // and infinity fails the upper one.
            Require(!word.empty() && *end == 0 && time >= 0 && time <= kLatestTime);
            options.times.emplace(time, word);
        }
    }
    // Checked after the loop because options may also follow the document. Times may be missing;
    // then the graph is printed and nothing is drawn.
    Require(!options.document.empty() && options.width > 0 && options.height > 0);
    return options;
}

/// A record begins with the name that its class is registered under.
std::string ClassNameOf(const LW_IOF_Item& item)
{
    const std::vector<uint8_t> record = Saved(item);
    return ToUtf8(ResourceBuffer(record).ReadString());
}

void PrintObjects(const char* role, const DocumentObjectList& objects)
{
    for (const auto& object : objects)
        std::printf("  %s %s \"%s\"\n", role, ClassNameOf(*object).c_str(), ToUtf8(object->name).c_str());
}

void PrintGraph(const LW_SlideShow_Light& show)
{
    const std::vector<float> starts = show.FirstRoundStarts();
    // Slides are numbered from 1 in the output, hence the number - 1 when reading starts, which
    // runs parallel to the slides.
    for (int number = 1; const auto& slide : show.slides) {
        std::printf("slide %d \"%s\": starts at %g s, fade in %g s, display %g s, fade out %g s\n", number,
                    ToUtf8(slide->name.value).c_str(), starts[number - 1], slide->fadeInTime.value,
                    slide->displayTime.value, slide->fadeOutTime.value);
        ++number;
        std::printf("  layer %s \"%s\"\n", ClassNameOf(*slide->mainLayer).c_str(),
                    ToUtf8(slide->mainLayer->pictureLink.GetPath()).c_str());
        PrintObjects("object", slide->drawnDocs);
        PrintObjects("sound", slide->soundDocs);
    }
    for (const auto& file : show.audioFiles)
        std::printf("music \"%s\"\n", ToUtf8(file->name).c_str());
}

void RenderScene(const Arguments& arguments)
{
    const Options options = ParseOptions(arguments);
    // Declared before the document and therefore destroyed after it.
    const HiddenScreen screen(options.width, options.height);
    const SceneDocument document = LW_SlideShow_Light::LoadFromMemory(ReadInput(options.document));
    LW_SlideShow_Light& show = *document.root;
    PrintGraph(show);

    // Takes the slides' sound objects out before Prepare, so they have no part in the playback.
    // PrintGraph must come earlier, or it would not list them.
    for (const auto& slide : show.slides)
        slide->soundDocs.clear();
    show.Prepare(options.position);
    std::filesystem::create_directories(options.folder);

    int frame = 0;
    for (const auto& [time, text] : options.times) {
        // The frame counter carries on from one picture to the next. For 3 s, frames 0 to 89 are
        // updated and frames 60 to 89, from 2 s on, are drawn too; a following 12 s continues at
        // frame 90.
        for (; static_cast<float>(frame) * kFrameTime < time; ++frame) {
            const float played = static_cast<float>(frame) * kFrameTime;
            show.Update(played);
            if (played >= time - kDrawnLead)
                screen.Render([&] { show.Draw(false); });
        }
        // The requested time need not fall on a frame, so a last, shorter step lands exactly on it
        // before the capture.
        show.Update(time);
        screen.Render([&] { show.Draw(false); });

        // Uses the text as it was typed, so a caller who asked for 4.50 finds frame-4.50.png.
        const qmi_string path = options.folder + L"/frame-" + text + L".png";
        WriteOutput(path, EncodePng(screen.Capture()));
        std::printf("wrote %s\n", ToUtf8(path).c_str());
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    return RunTool(argc, argv, RenderScene);
}
