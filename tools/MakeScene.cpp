// Builds the program's built-in scene from the player's own classes.
#include "tools/scene/SceneBuilder.h"
#include "tools/support/Tool.h"
#include "tools/support/WritingArchive.h"

namespace {

constexpr const char* kUsage =
    "usage: make_scene [--without SLIDE/OBJECT]... [--objects] MEDIA_FOLDER OUTPUT\n"
    "  --objects also prints each object: slide, name, the area it draws in, whether it moves";

void MakeScene(const Arguments& arguments)
{
    std::set<qmi_string> without;
    std::vector<qmi_string> files;
    bool listObjects = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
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
    AddDunes(scene);
    AddForest(scene);
    AddNight(scene);
    AddPond(scene);
    AddTitle(scene);
    scene.AddMusic(L"music.mp3");
    WriteOutput(files[1], Saved(scene.document));

    if (listObjects) {
        for (const SceneObjectEntry& object : scene.Objects())
            std::printf("%s/%s %g %g %g %g %d\n", ToUtf8(object.slide).c_str(), ToUtf8(object.name).c_str(),
                        object.area.x, object.area.y, object.area.width, object.area.height, object.animated);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    return RunTool(argc, argv, MakeScene);
}
