// Builds the program's built-in scene from the player's own classes.
#include "tools/scene/SceneBuilder.h"
#include "tools/support/Tool.h"
#include "tools/support/WritingArchive.h"

namespace {

constexpr const char* kUsage =
    "usage: make_scene [--without SLIDE/OBJECT]... [--objects] MEDIA_FOLDER OUTPUT\n"
    "  --objects also prints a line for each object: SLIDE/OBJECT, a tab, the application time at which its "
    "slide\n"
    "  begins, the area of the picture it draws in (x y width height) and 1 if it moves, else 0;\n"
    "  2 marks a slide's layer that moves by the random numbers it shares with the objects";

void MakeScene(const Arguments& arguments)
{
    std::set<qmi_string> without;
    std::vector<qmi_string> files;
    bool listObjects = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // A --without at the very end has no value to take; it falls through to the last branch
        // and gives the usage message.
        if (arguments[i] == L"--without" && i + 1 < arguments.size())
            without.insert(arguments[++i]);
        else if (arguments[i] == L"--objects")
            listObjects = true;
        else if (!arguments[i].starts_with(L"--"))
            files.push_back(arguments[i]);
        else
            throw std::runtime_error(kUsage);
    }
    if (files.size() != 2)
        throw std::runtime_error(kUsage);

    SceneBuilder scene(files[0], std::move(without));
    // SceneObjectsTest.cpp expects the listing to run from Dunes to Lumaweave, so a slide that is
    // added or moved here needs the same change in that test's list.
    AddDunes(scene);
    AddForest(scene);
    AddStorm(scene);
    AddNight(scene);
    AddReef(scene);
    AddPond(scene);
    AddTitle(scene);
    scene.AddMusic(L"music.mp3");
    WriteOutput(files[1], Saved(scene.document));

    if (listObjects) {
        const auto& slides = scene.document.root->slides;
        const std::vector<float> starts = scene.document.root->FirstRoundStarts();
        for (const SceneObjectEntry& object : scene.Objects()) {
            // An object knows its slide by name only. The slide's position in the document is also
            // its index in starts; a name that is not found gives 0.
            const auto slide = std::ranges::find(slides, object.slide, [](const auto& s) { return s->name.value; });
            const float begins = slide != slides.end() ? starts[slide - slides.begin()] : 0;
            // The first field has the form that --without takes, so a caller can pass it straight
            // back to leave that object out. The layer mark 2 takes precedence over the animated
            // flag.
            std::printf("%s/%s\t%g %g %g %g %g %d\n", ToUtf8(object.slide).c_str(),
                        ToUtf8(object.name).c_str(), begins, object.area.x, object.area.y, object.area.width,
                        object.area.height, object.layer ? 2 : object.animated);
        }
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    return RunTool(argc, argv, MakeScene);
}
