// What the check of a compiled effect costs beside D3DXCreateEffect's own reading of the same bytes.
#include "bench/Stopwatch.h"
#include "core/resources/EffectCheck.h"
#include "tools/support/HiddenScreen.h"
#include "tools/support/Tool.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Calls in one timed run, whose time is then divided by it: a run of 5 ms gives 100 us a call.
constexpr int kRounds = 50;

// Seconds for one call, and the effect's size. wmain also uses it for the sums over all files.
struct Figures {
    double check = 0;
    double create = 0;
    size_t bytes = 0;
};

Figures Measure(IDirect3DDevice9* device, const SharedBytes& effect)
{
    Figures figures;
    figures.bytes = effect.size();
    figures.check = BestTime([&] {
                        for (int round = 0; round < kRounds; ++round) {
                            // Any result that tests true ends the program, so the figures come
                            // only from effects that pass.
                            if (CheckEffect(effect))
                                std::abort();
                        }
                    }) /
                    kRounds;
    figures.create = BestTime([&] {
                         for (int round = 0; round < kRounds; ++round) {
                             ID3DXEffect* made = nullptr;
                             if (FAILED(D3DXCreateEffect(device, effect.data(), UINT(effect.size()), nullptr,
                                                         nullptr, 0, nullptr, &made, nullptr)))
                                 std::abort();
                             // The release lies inside the timed run, so the creation figure
                             // includes it; without it the 50 effects of a run would pile up.
                             made->Release();
                         }
                     }) /
                     kRounds;
    return figures;
}

} // namespace

int wmain()
{
    const HiddenScreen screen(64, 64);
    Figures total;
    std::printf("%-22s %7s %10s %10s %8s %7s\n", "effect", "bytes", "check us", "create us", "ns/byte",
                "share");
    for (const wchar_t* folder : {LW_BUILD_DIR L"/res/effects", LW_BUILD_DIR L"/tests/fixtures"}) {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            // Looks at the folder's own entries, not those of its subfolders, and compares the
            // extension with case.
            if (file.path().extension() != L".fxo")
                continue;
            const Figures figures = Measure(screen.Device(), ReadInput(file.path().wstring()));
            // A check of 20 us beside a creation of 1,000 us, for 10,000 bytes, prints 2.00 ns a
            // byte and a share of 2.00%.
            std::printf("%-22ls %7zu %10.2f %10.2f %8.2f %6.2f%%\n", file.path().filename().c_str(),
                        figures.bytes, figures.check * 1e6, figures.create * 1e6,
                        figures.check * 1e9 / double(figures.bytes), 100 * figures.check / figures.create);
            total.check += figures.check;
            total.create += figures.create;
            total.bytes += figures.bytes;
        }
    }
    // Ratios of the sums, so a large effect weighs more than a small one; the mean of the rows'
    // shares would differ.
    std::printf("all effects: check %.1f us, D3DXCreateEffect %.1f us, %.2f ns per byte, check %.2f%% of "
                "creating\n",
                total.check * 1e6, total.create * 1e6, total.check * 1e9 / double(total.bytes),
                100 * total.check / total.create);
    return 0;
}
