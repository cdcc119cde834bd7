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
constexpr float kFirstTime = 4.5f, kSecondTime = 5.5f;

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

/// The slides in the order they play: each is a test of its own, so that they run side by side.
const char* const kSlides[] = {"Dunes", "Forest", "Storm", "Night", "Reef", "Pond", "Lumaweave"};
/// Processes of the make and render tools running at once within one slide's test.
constexpr size_t kAtOnce = 4;

class SceneObjects : public testing::TestWithParam<const char*> {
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
        run.process = std::make_unique<Process>(LW_BUILD_DIR L"/tools/make_scene.exe", arguments, run.log);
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

    /// Waits for the runs' processes, which the action starts a few at a time.
    template <class Start>
    static void InTurn(std::vector<Run>& runs, const qmi_string& logSuffix, Start start)
    {
        for (size_t first = 0; first < runs.size(); first += kAtOnce) {
            const size_t last = std::min(first + kAtOnce, runs.size());
            for (size_t i = first; i < last; ++i)
                start(i);
            for (size_t i = first; i < last; ++i)
                ASSERT_EQ(runs[i].process->AwaitExit(240'000), 0u) << Output(runs[i].log + logSuffix);
        }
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

TEST(SceneSlides, AreTheOnesTheObjectTestsTakeInTurn)
{
    ScratchFolder folder;
    const qmi_string log = folder / L"whole.log";
    ASSERT_EQ(Process(LW_BUILD_DIR L"/tools/make_scene.exe",
                      L"--objects \"" LW_BUILD_DIR L"/res\" \"" + (folder / L"whole.lwd") + L'"', log)
                  .AwaitExit(),
              0u)
        << Output(log);
    std::vector<std::string> slides;
    for (const SceneObject& object : Parse(Output(log))) {
        const std::string slide = object.key.substr(0, object.key.find('/'));
        if (slides.empty() || slides.back() != slide)
            slides.push_back(slide);
    }
    EXPECT_EQ(slides, std::vector<std::string>(std::begin(kSlides), std::end(kSlides)));
}

TEST_P(SceneObjects, EachChangesItsSlideWhereItDrawsAndNowhereElse)
{
    std::vector<Run> whole(1);
    Make(L"whole", "", whole[0]);
    ASSERT_EQ(whole[0].process->AwaitExit(), 0u) << Output(whole[0].log);
    const std::string prefix = std::string(GetParam()) + '/';
    std::vector<SceneObject> objects = Parse(Output(whole[0].log)), layers;
    std::erase_if(objects, [&](const SceneObject& object) { return !object.key.starts_with(prefix); });
    std::ranges::copy_if(objects, std::back_inserter(layers), &SceneObject::layer);
    std::erase_if(objects, [](const SceneObject& object) { return object.layer; });
    ASSERT_FALSE(objects.empty()) << Output(whole[0].log);
    const float begins = objects.front().begins;

    std::vector<Run> runs(objects.size());
    InTurn(runs, L"", [&](size_t i) { Make(L"without" + std::to_wstring(i), objects[i].key, runs[i]); });
    // The slide whole, then without each object in turn.
    whole[0].frames = folder / L"whole";
    Render(whole[0], begins);
    InTurn(runs, L"2", [&](size_t i) { Render(runs[i], begins); });
    ASSERT_EQ(whole[0].process->AwaitExit(240'000), 0u) << Output(whole[0].log + L"2");

    const Image with[] = {Frame(whole[0], begins + kFirstTime), Frame(whole[0], begins + kSecondTime)};
    for (size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& object = objects[i];
        SCOPED_TRACE(object.key);
        const Image without[] = {Frame(runs[i], begins + kFirstTime), Frame(runs[i], begins + kSecondTime)};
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
                    return &other != &object && other.animated && Inside(other.area, x, y);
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

INSTANTIATE_TEST_SUITE_P(Slides, SceneObjects, testing::ValuesIn(kSlides),
                         [](const testing::TestParamInfo<const char*>& slide) { return slide.param; });

} // namespace
