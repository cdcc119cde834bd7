#include "core/render/QuadGeometry.h"
#include "tests/support/Process.h"
#include "tests/support/Scratch.h"
#include "tools/support/Png.h"
#include "tools/support/Tool.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

// Each object of the built-in scene is taken out in turn: its slide must change where it draws and
// nowhere else. Pictures are 1280 x 800, drawn at 320 x 200 so that a quarter of a picture pixel is one
// frame pixel.
constexpr unsigned kWidth = 320, kHeight = 200;
constexpr float kScale = 0.25f;
/// A pixel differs when a channel moves by more than this; the rasterizer varies by a few levels.
constexpr int kLevels = 40;
/// Pixels: at least so many must change where an object draws, and at most so many elsewhere.
constexpr long kLeast = 20, kStray = 8;
/// Into its slide, and a second later.
constexpr float kFirstTime = 3.5f, kSecondTime = 4.5f;

struct SceneObject {
    std::string key;
    float begins = 0;
    RectF area;
    bool animated = false;
    /// A slide's layer, which draws from the objects' random numbers and cannot be left out.
    bool layer = false;
};

std::string Output(const qmi_string& file)
{
    const SharedBytes log = ReadInput(file);
    return std::string(log.data(), log.data() + log.size());
}

/// Lines of "SLIDE/OBJECT", a tab, then the time its slide begins, its area and whether it moves.
std::vector<SceneObject> Parse(const std::string& listing)
{
    std::vector<SceneObject> objects;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        SceneObject object;
        object.key = line.substr(0, tab);
        int animated = 0;
        std::istringstream(line.substr(tab + 1)) >> object.begins >> object.area.x >> object.area.y >>
            object.area.width >> object.area.height >> animated;
        object.animated = animated != 0;
        object.layer = animated == 2;
        objects.push_back(object);
    }
    return objects;
}

bool Differ(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > kLevels)
            return true;
    }
    return false;
}

bool Inside(const RectF& area, unsigned x, unsigned y)
{
    const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
    return fx >= area.x * kScale && fx < (area.x + area.width) * kScale && fy >= area.y * kScale &&
           fy < (area.y + area.height) * kScale;
}

class SceneObjects : public testing::Test {
protected:
    /// Builds the scene without the object (all of it for an empty key) and renders its slide's two times.
    struct Run {
        qmi_string document, frames, log;
        std::unique_ptr<Process> process;
    };

    void Make(const qmi_string& name, const std::string& without, Run& run)
    {
        run.document = folder / (name + L".lwd");
        run.frames = folder / name;
        run.log = folder / (name + L".log");
        qmi_string arguments = L"--objects";
        if (!without.empty())
            arguments += L" --without \"" + Wide(without) + L'"';
        arguments += L" \"" LW_BUILD_DIR L"/res\" \"" + run.document + L'"';
        ASSERT_EQ(Process(LW_BUILD_DIR L"/tools/make_scene.exe", arguments, run.log).AwaitExit(), 0u)
            << Output(run.log);
    }

    void Render(Run& run, float begins)
    {
        wchar_t times[64];
        std::swprintf(times, 64, L"%g %g", begins + kFirstTime, begins + kSecondTime);
        run.process = std::make_unique<Process>(LW_BUILD_DIR L"/tools/render_scene.exe",
                                                L"--size 320x200 --position fit --out \"" + run.frames +
                                                    L"\" \"" + run.document + L"\" " + times,
                                                run.log + L"2");
    }

    static Image Frame(const Run& run, float time)
    {
        wchar_t name[64];
        std::swprintf(name, 64, L"\\frame-%g.png", time);
        return DecodePng(ReadInput(run.frames + name));
    }

    static qmi_string Wide(const std::string& text) { return qmi_string(text.begin(), text.end()); }

    ScratchFolder folder;
};

TEST_F(SceneObjects, EachChangesItsSlideWhereItDrawsAndNowhereElse)
{
    Run whole;
    Make(L"whole", "", whole);
    std::vector<SceneObject> objects = Parse(Output(whole.log)), layers;
    std::ranges::copy_if(objects, std::back_inserter(layers), &SceneObject::layer);
    std::erase_if(objects, [](const SceneObject& object) { return object.layer; });
    ASSERT_GE(objects.size(), 5u) << Output(whole.log);

    std::vector<Run> runs(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        Make(L"without" + std::to_wstring(i), objects[i].key, runs[i]);

    // Each slide once whole, then each object's slide without it, a few at a time.
    std::map<float, Run> wholes;
    for (const SceneObject& object : objects) {
        if (wholes.contains(object.begins))
            continue;
        Run& slide = wholes[object.begins];
        slide.document = whole.document;
        slide.frames = folder / (L"whole" + std::to_wstring(wholes.size()));
        slide.log = slide.frames + L".log";
        Render(slide, object.begins);
    }
    for (size_t start = 0; start < runs.size(); start += 4) {
        for (size_t i = start; i < std::min(start + 4, runs.size()); ++i)
            Render(runs[i], objects[i].begins);
        for (size_t i = start; i < std::min(start + 4, runs.size()); ++i)
            ASSERT_EQ(runs[i].process->AwaitExit(240'000), 0u) << Output(runs[i].log + L"2");
    }
    for (auto& [begins, slide] : wholes)
        ASSERT_EQ(slide.process->AwaitExit(240'000), 0u) << Output(slide.log + L"2");

    for (size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& object = objects[i];
        SCOPED_TRACE(object.key);
        const Run& slide = wholes[object.begins];
        const Image with[] = {Frame(slide, object.begins + kFirstTime),
                              Frame(slide, object.begins + kSecondTime)};
        const Image without[] = {Frame(runs[i], object.begins + kFirstTime),
                                 Frame(runs[i], object.begins + kSecondTime)};
        long inside = 0, stray = 0, moving = 0;
        for (unsigned y = 0; y < kHeight; ++y) {
            for (unsigned x = 0; x < kWidth; ++x) {
                const bool changed = Differ(with[0].At(x, y), without[0].At(x, y));
                if (Inside(object.area, x, y)) {
                    inside += changed;
                    moving += (changed || Differ(with[1].At(x, y), without[1].At(x, y))) &&
                              Differ(with[0].At(x, y), with[1].At(x, y));
                    continue;
                }
                // Objects that move draw from the same random numbers, so taking one away may move another.
                const auto movesThere = [&](const SceneObject& other) {
                    return &other != &object && other.begins == object.begins && other.animated &&
                           Inside(other.area, x, y);
                };
                const bool another =
                    std::ranges::any_of(objects, movesThere) || std::ranges::any_of(layers, movesThere);
                stray += changed && !another;
            }
        }
        EXPECT_GE(inside, kLeast) << "it draws nothing where it should";
        EXPECT_LE(stray, kStray) << "it draws where it should not";
        if (object.animated) {
            EXPECT_GE(moving, kLeast) << "it does not move";
        }
    }
}

} // namespace
