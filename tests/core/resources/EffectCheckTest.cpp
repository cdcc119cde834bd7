#include "core/resources/EffectCheck.h"

#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/ShaderWords.h"
#include "tools/effect/EffectWriter.h"
#include "tools/effect/StateTable.h"

#include <filesystem>
#include <functional>
#include <random>

namespace {

std::vector<qmi_string> BuiltEffects()
{
    std::vector<qmi_string> paths;
    for (const qmi_string folder : {L"/res/effects/", L"/tests/fixtures/"}) {
        for (const auto& file : std::filesystem::directory_iterator(LW_BUILD_DIR + folder)) {
            if (file.path().extension() == L".fxo")
                paths.push_back(file.path().wstring());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

void SetWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t word)
{
    std::memcpy(bytes.data() + offset, &word, sizeof word);
}

std::vector<uint8_t> Copied(const SharedBytes& bytes)
{
    return {bytes.data(), bytes.data() + bytes.size()};
}

std::string Verdict(const std::vector<uint8_t>& bytes)
{
    const BytecodeCheck fault = CheckEffect(bytes);
    return fault ? fault->reason : "accepted";
}

TEST(EffectCheck, PassesEveryEffectTheBuildMakes)
{
    const std::vector<qmi_string> effects = BuiltEffects();
    ASSERT_FALSE(effects.empty());
    for (const qmi_string& path : effects) {
        const BytecodeCheck fault = CheckEffect(ReadInput(path));
        EXPECT_FALSE(fault) << std::filesystem::path(path).filename() << ": " << fault->reason << " at "
                            << fault->offset;
    }
}

// The probe's header and the start of its structure: the offsets the damage below aims at.
struct Probe {
    Probe() : bytes(Copied(ReadInput(kProbeEffect))) {}

    size_t Structure() const { return 8 + WordAt(bytes, 4); }
    /// Of the first technique's name offset: after the four words of each parameter, which has no
    /// annotations.
    size_t FirstTechnique() const { return Structure() + 16 + 16 * WordAt(bytes, Structure()); }
    /// In the file, of the first parameter's type.
    size_t FirstType() const { return 8 + WordAt(bytes, Structure() + 16); }

    std::vector<uint8_t> bytes;
};

struct Damage {
    const char* name;
    std::function<void(Probe&)> damage;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const Damage& damage)
{
    return out << damage.name;
}

class DamagedEffect : public testing::TestWithParam<Damage> {};

TEST_P(DamagedEffect, IsRefusedWithItsReason)
{
    Probe probe;
    ASSERT_EQ(Verdict(probe.bytes), "accepted");
    GetParam().damage(probe);
    EXPECT_EQ(Verdict(probe.bytes), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Container, DamagedEffect,
    testing::Values(
        Damage{"StructureOnePastTheEnd",
               [](Probe& p) { SetWord(p.bytes, 4, uint32_t(p.bytes.size() - 8 + 1)); },
               "a structure offset past the end"},
        Damage{"TypeOffsetOnePastTheEnd",
               [](Probe& p) { SetWord(p.bytes, p.Structure() + 16, uint32_t(p.bytes.size() - 8 + 1)); },
               "an offset or size past the end"},
        Damage{"ParameterCountOfMoreThanTheWords",
               [](Probe& p) { SetWord(p.bytes, p.Structure(), uint32_t(p.bytes.size() / 4)); },
               "a count larger than the effect can hold"},
        // float4 Colour with as many elements as the effect has words: the count passes, its bytes do not,
        // and in 32 bits 16 x count would wrap.
        Damage{"ElementsWhoseBytesOverflow",
               [](Probe& p) { SetWord(p.bytes, p.FirstType() + 16, uint32_t(p.bytes.size() / 4 - 2)); },
               "an offset or size past the end"},
        Damage{"NameWithoutItsEnd",
               [](Probe& p) {
                   const size_t name = 8 + WordAt(p.bytes, p.FirstType() + 8);
                   SetWord(p.bytes, name, 3); // "Colour" cut short of its terminator
               },
               "a name without its end"},
        // D3DX compares the names of all techniques when one is looked up.
        Damage{"TechniqueWithoutItsName", [](Probe& p) { SetWord(p.bytes, p.FirstTechnique(), 0); },
               "a technique without its name"},
        Damage{"UnknownClass", [](Probe& p) { SetWord(p.bytes, p.FirstType() + 4, 6); },
               "a type of an unknown class"},
        Damage{"ShapeOfFiveColumns", [](Probe& p) { SetWord(p.bytes, p.FirstType() + 20, 5); },
               "a number type of an unknown shape"},
        Damage{"ObjectCountOfNone", [](Probe& p) { SetWord(p.bytes, p.Structure() + 12, 0); },
               "an object id past the objects"},
        Damage{"Truncated", [](Probe& p) { p.bytes.resize(p.bytes.size() - 4); },
               "an offset or size past the end"}),
    [](const auto& info) { return std::string(info.param.name); });

/// One pass of one state; numbers follow the state.
std::vector<uint8_t> OneStateEffect(DWORD operation, DWORD index, EffectType type)
{
    Effect source;
    EffectState& state = source.techniques.emplace_back().passes.emplace_back().states.emplace_back();
    state.operation = operation;
    state.index = index;
    state.type = type;
    return WriteEffect(source);
}

struct StateCase {
    const char* name;
    DWORD operation;
    DWORD index;
    EffectType type;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const StateCase& state)
{
    return out << state.name;
}

class StateValue : public testing::TestWithParam<StateCase> {};

TEST_P(StateValue, IsCheckedForWhatItsStateTakes)
{
    const StateCase& state = GetParam();
    EXPECT_EQ(Verdict(OneStateEffect(state.operation, state.index, state.type)), state.reason);
}

constexpr EffectType kInt{D3DXPT_INT, D3DXPC_SCALAR, 1, 1};
constexpr EffectType kFloat4{D3DXPT_FLOAT, D3DXPC_VECTOR, 1, 4};

// D3DX takes a state's value for what the state needs: a shader or texture pointer, a matrix, a colour; and
// it keeps eight lights in an array.
INSTANTIATE_TEST_SUITE_P(States, StateValue,
                         testing::Values(StateCase{"LightColour", 0x85, 7, kFloat4, "accepted"},
                                         StateCase{"LightPastTheLights", 0x85, 8, kFloat4,
                                                   "a light index past the lights an effect keeps"},
                                         StateCase{"LightColourFromOneNumber", 0x85, 0, kInt,
                                                   "a state value of a kind its state does not take"},
                                         StateCase{"PixelShaderFromANumber", 0x93, 0, kInt,
                                                   "a state value of a kind its state does not take"},
                                         StateCase{"WorldFromAVector", 0x7D, 0, kFloat4,
                                                   "a state value of a kind its state does not take"},
                                         StateCase{"WorldPastItsMatrices",
                                                   0x7D,
                                                   256,
                                                   {D3DXPT_FLOAT, D3DXPC_MATRIX_ROWS, 4, 4},
                                                   "a transform index past its transforms"},
                                         StateCase{"UnknownState", 0xB3, 0, kInt, "an unknown state"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// An effect with what the authoring tool's compiler writes beside what the project's tool does: an
/// annotation with a string, a state that an expression computes, and a shader with a constant table and
/// a preshader.
std::vector<uint8_t> CompilerStyleEffect()
{
    const Words expression = Preshader();
    const Words shader = Joined({{0xFFFF0200},
                                 Comment("CTAB", ConstantTable()),
                                 Comment("PRES", Preshader()),
                                 kPixelMove,
                                 {kShaderEnd}});
    const auto counted = [](const Words& words) { return Joined({{uint32_t(words.size() * 4)}, words}); };
    const uint32_t blobBytes = 168;
    Words file = Joined({
        {0xFEFF0901, blobBytes},
        {0},                                              // 0: no name
        {5, 'T' | 'i' << 8 | 'n' << 16 | 't' << 24, 0},   // 4
        {5, 'N' | 'a' << 8 | 'm' << 16 | 'e' << 24, 0},   // 16
        {D3DXPT_FLOAT, D3DXPC_VECTOR, 4, 0, 0, 4, 1},     // 28: float4 Tint
        {0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000}, // 56
        {D3DXPT_STRING, D3DXPC_OBJECT, 16, 0, 0},         // 72: string Name
        {1},                                              // 92: object 1
        {2, 'T'},                                         // 96
        {2, 'P'},                                         // 104
        {D3DXPT_INT, D3DXPC_SCALAR, 0, 0, 0, 1, 1},       // 112: AlphaRef
        {0},                                              // 140
        {D3DXPT_PIXELSHADER, D3DXPC_OBJECT, 0, 0, 0},     // 144
        {2},                                              // 164: object 2
        {1, 1, 0, 3},                                     // 168: the structure
        {28, 56, 0, 1, 72, 92},                           // Tint and its annotation
        {96, 0, 1, 104, 0, 2, 0x0A, 0, 112, 140, 0x93, 0, 144, 164},
        {1, 2}, // object data, resources
        {1, 5, 't' | 'i' << 8 | 'n' << 16 | 't' << 24, 0},
        {0, 0, 0xFFFFFFFF, 0, 0},
        counted(expression),
        {0, 0, 0xFFFFFFFF, 1, 0},
        counted(shader),
    });
    const ByteSpan bytes = AsBytes(file);
    return {bytes.begin(), bytes.end()};
}

class EffectCheckOnDevice : public DeviceTest {
protected:
    /// Loads the bytes and draws a pass of each technique, which sets every state the pass holds.
    bool LoadsAndApplies(const std::vector<uint8_t>& bytes)
    {
        ComRef<ID3DXEffect> effect;
        if (FAILED(D3DXCreateEffect(screen.Device(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0,
                                    nullptr, effect.Put(), nullptr)))
            return false;
        // The player looks its techniques and parameters up by name.
        effect->GetTechniqueByName("Main");
        effect->GetParameterByName(nullptr, "Picture");
        D3DXEFFECT_DESC desc{};
        effect->GetDesc(&desc);
        for (UINT i = 0; i < desc.Techniques; ++i) {
            UINT passes = 0;
            if (FAILED(effect->SetTechnique(effect->GetTechnique(i))) || FAILED(effect->Begin(&passes, 0)))
                continue;
            if (passes > 0 && SUCCEEDED(effect->BeginPass(0)))
                effect->EndPass();
            effect->End();
        }
        return true;
    }
};

TEST_F(EffectCheckOnDevice, PassesWhatTheCompilerWritesAndD3DXLoadsIt)
{
    const std::vector<uint8_t> bytes = CompilerStyleEffect();
    EXPECT_EQ(Verdict(bytes), "accepted");
    ComRef<ID3DXEffect> effect;
    ASSERT_HRESULT_SUCCEEDED(D3DXCreateEffect(screen.Device(), bytes.data(), UINT(bytes.size()), nullptr,
                                              nullptr, 0, nullptr, effect.Put(), nullptr));
    const char* name = nullptr;
    EXPECT_HRESULT_SUCCEEDED(effect->GetString(effect->GetAnnotationByName("Tint", "Name"), &name));
    EXPECT_STREQ(name, "tint");
    EXPECT_TRUE(LoadsAndApplies(bytes));
}

TEST_F(EffectCheckOnDevice, PassesEveryStateOfThePassTable)
{
    // Each state with a value of the kind it takes; shaders and textures follow parameters.
    Effect source;
    EffectParameter& picture = source.parameters.emplace_back();
    picture.name = "Picture";
    picture.type = {D3DXPT_TEXTURE, D3DXPC_OBJECT, 0, 0};
    EffectPass& pass = source.techniques.emplace_back().passes.emplace_back();
    for (DWORD operation = 0; operation < 0xB2; ++operation) {
        EffectState& state = pass.states.emplace_back();
        state.operation = operation;
        if (operation == 0x92 || operation == 0x93) {
            state.type = {operation == 0x92 ? D3DXPT_VERTEXSHADER : D3DXPT_PIXELSHADER, D3DXPC_OBJECT, 0, 0};
        } else if (operation == 0xA4) {
            state.type = picture.type;
            state.parameter = picture.name;
        } else if (operation >= 0x7B && operation <= 0x7E) {
            state.type = {D3DXPT_FLOAT, D3DXPC_MATRIX_ROWS, 4, 4};
        } else if ((operation >= 0x7F && operation <= 0x82) || (operation >= 0x85 && operation <= 0x89)) {
            state.type = {D3DXPT_FLOAT, D3DXPC_VECTOR, 1, 4};
        } else {
            state.type = {D3DXPT_INT, D3DXPC_SCALAR, 1, 1};
        }
    }
    const std::vector<uint8_t> bytes = WriteEffect(source);
    EXPECT_EQ(Verdict(bytes), "accepted");
    EXPECT_TRUE(LoadsAndApplies(bytes));
}

// Damaged copies of every effect the build makes: each is refused, or loads and draws without harm. That
// the test program lives through the loop is what counts.
TEST_F(EffectCheckOnDevice, DamagedCopiesAreRefusedOrLoadWithoutHarm)
{
    constexpr int kCopies = 300;
    const std::array<uint32_t, 4> hostile{0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    std::mt19937 random(52);
    int accepted = 0, refused = 0;
    // With them, one that has the parts only the authoring tool's compiler writes.
    std::vector<std::pair<qmi_string, std::vector<uint8_t>>> effects{
        {L"compiler-style", CompilerStyleEffect()}};
    for (const qmi_string& path : BuiltEffects())
        effects.emplace_back(std::filesystem::path(path).filename().wstring(), Copied(ReadInput(path)));
    for (const auto& [name, original] : effects) {
        const size_t words = original.size() / 4;
        const size_t structure = (8 + WordAt(original, 4)) / 4;
        int effectAccepted = 0;
        for (int copy = 0; copy < kCopies; ++copy) {
            std::vector<uint8_t> bytes = original;
            const auto anyWord = [&] { return size_t(random() % words); };
            // The structure's words are offsets, sizes, counts and indices.
            const auto structuralWord = [&] { return structure + random() % (words - structure); };
            switch (copy % 4) {
            case 0:
                for (int flips = 1 + random() % 4; flips > 0; --flips)
                    bytes[random() % bytes.size()] ^= uint8_t(1 + random() % 255);
                break;
            case 1:
                SetWord(bytes, 4 * structuralWord(), hostile[random() % hostile.size()]);
                break;
            case 2: {
                const uint32_t size = uint32_t(bytes.size());
                const std::array<uint32_t, 4> sizes{size, size - 8 - 3, size + 4, size * 16};
                SetWord(bytes, 4 * (random() % 2 ? structuralWord() : anyWord()), sizes[random() % 4]);
                break;
            }
            default:
                bytes.resize(4 * (copy / 4 < 8 ? structure + copy / 4 : anyWord()));
                break;
            }
            if (CheckEffect(bytes)) {
                ++refused;
                continue;
            }
            ++accepted;
            ++effectAccepted;
            LoadsAndApplies(bytes);
        }
        // Cut short at every word: whatever the cut leaves must be refused or load.
        int cutsAccepted = 0;
        for (size_t cut = 0; cut < words; ++cut) {
            const std::vector<uint8_t> bytes(original.begin(), original.begin() + 4 * cut);
            if (!CheckEffect(bytes)) {
                ++cutsAccepted;
                LoadsAndApplies(bytes);
            }
        }
        std::printf("%ls: %d of %d damaged copies and %d of %zu cuts accepted\n", name.c_str(),
                    effectAccepted, kCopies, cutsAccepted, words);
    }
    std::printf("damaged effects: %d accepted and loaded, %d refused\n", accepted, refused);
    EXPECT_GT(refused, 0);
}

} // namespace
