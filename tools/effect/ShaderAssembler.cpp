/*
 * Turns shader text into compiled words that D3DX can bind to the effect's parameters. Each $Name
 * is first replaced by a register that the text leaves free, and the choice is recorded in a map
 * by name. D3DX then assembles the result, and the same map becomes a constant table spliced in
 * behind the version word. The order matters: the table can be written only once the text is bound
 * and the assembled version is known.
 */
#include "tools/effect/ShaderAssembler.h"

#include "core/ComRef.h"
#include "tools/effect/WordStream.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace {

struct Binding {
    const EffectParameter* parameter;
    DWORD first;
    DWORD count;
};

/// By name, as constant tables are ordered.
using Bindings = std::map<std::string, Binding>;

char RegisterLetter(const EffectParameter& parameter)
{
    return parameter.type.IsSampler() ? 's' : 'c';
}

// Hands out c and s registers, which are told apart by letter, so c0 and s0 do not clash.
// Registers written out in the text are reserved before a name is bound, since one may first
// appear below a $Name.
class RegisterPool {
public:
    explicit RegisterPool(const std::string& text)
    {
        const std::regex explicitRegister(R"(\b([cs])(\d{1,3})\b)");
        for (std::sregex_iterator match(text.begin(), text.end(), explicitRegister), end; match != end;
             ++match)
            taken_.emplace(match->str(1)[0], std::stoul(match->str(2)));
    }

    Binding Allocate(const EffectParameter& parameter)
    {
        const char letter = RegisterLetter(parameter);
        Binding binding{&parameter, 0,
                        parameter.type.kind == D3DXPC_MATRIX_ROWS ? parameter.type.columns : 1};
        // Finds the lowest run of free registers: a taken one moves the start past it, and the
        // loop's end moves along. With c0 and c2 taken, a run of four starts at 1, then at 3, and
        // becomes c3 to c6.
        for (DWORD index = 0; index < binding.first + binding.count; ++index) {
            if (taken_.contains({letter, index}))
                binding.first = index + 1;
        }
        for (DWORD i = 0; i < binding.count; ++i)
            taken_.emplace(letter, binding.first + i);
        return binding;
    }

private:
    std::set<std::pair<char, DWORD>> taken_;
};

std::string BindParameters(const std::string& text, int firstLine, const Effect& effect, Bindings& bindings)
{
    const std::regex reference(R"(\$(\w+)(?:\[(\d)\])?)");
    RegisterPool registers(text);
    std::string bound;
    auto copied = text.begin();
    for (std::sregex_iterator match(text.begin(), text.end(), reference), end; match != end; ++match) {
        const std::string name = match->str(1);
        const int line = firstLine + std::count(text.begin(), (*match)[0].first, '\n');
        const EffectParameter* parameter = effect.FindParameter(name);
        if (!parameter || parameter->type.type == D3DXPT_TEXTURE)
            throw EffectError(line, "no number or sampler parameter is named " + name);

        // A name used again keeps its first registers, so a parameter gets a single entry in the
        // table.
        if (!bindings.contains(name))
            bindings[name] = registers.Allocate(*parameter);
        // Without an index the reference means the first register. For a matrix of four columns at
        // c3, $Name[2] becomes c5 and $Name[4] throws.
        const DWORD column = (*match)[2].matched ? std::stoul(match->str(2)) : 0;
        if (column >= bindings[name].count)
            throw EffectError(line, name + " has no column " + match->str(2));

        bound.append(copied, (*match)[0].first);
        bound += RegisterLetter(*parameter) + std::to_string(bindings[name].first + column);
        copied = (*match)[0].second;
    }
    return bound.append(copied, text.end());
}

// Joins two 16-bit fields of a D3DX structure into one word, the field that comes first in memory
// in the low half.
DWORD Pack(DWORD low, DWORD high)
{
    return low | high << 16;
}

std::string TargetName(DWORD version)
{
    return (version >> 16 == 0xFFFF ? "ps_" : "vs_") + std::to_string(D3DSHADER_VERSION_MAJOR(version)) +
           '_' + std::to_string(D3DSHADER_VERSION_MINOR(version));
}

/// A D3DXSHADER_CONSTANTTABLE, its D3DXSHADER_CONSTANTINFO entries, then the names and types they point to.
std::vector<DWORD> ConstantTable(const Bindings& bindings, DWORD version)
{
    constexpr DWORD kHeaderSize = sizeof(D3DXSHADER_CONSTANTTABLE);
    // Offsets count bytes from the start of the table, and the tail is appended last, so its start
    // must be known beforehand: 28 + 2 * 20 = 68 for two bindings. An extra word in the header or
    // the entries would put the offsets out.
    const DWORD tailStart = kHeaderSize + bindings.size() * sizeof(D3DXSHADER_CONSTANTINFO);

    WordStream table, tail;
    const DWORD creator = tailStart + tail.AddText("Lumaweave compile_effect");
    const DWORD target = tailStart + tail.AddText(TargetName(version));
    table.Put(kHeaderSize, creator, version, bindings.size(), kHeaderSize, 0, target);

    for (const auto& [name, binding] : bindings) {
        const EffectType& type = binding.parameter->type;
        // A register for each column, so that one dp4 gives one component of vector x matrix.
        const DWORD kind = type.kind == D3DXPC_MATRIX_ROWS ? D3DXPC_MATRIX_COLUMNS : type.kind;
        const DWORD nameOffset = tailStart + tail.AddText(name);
        const DWORD typeOffset =
            tailStart + tail.Put(Pack(kind, type.type), Pack(type.rows, type.columns), Pack(1, 0), 0);
        table.Put(nameOffset, Pack(type.IsSampler() ? D3DXRS_SAMPLER : D3DXRS_FLOAT4, binding.first),
                  Pack(binding.count, 0), typeOffset, 0);
    }
    table.Add(tail.words);
    return table.words;
}

} // namespace

std::vector<DWORD> AssembleShader(const std::string& text, int firstLine, const Effect& effect)
{
    Bindings bindings;
    // The blank lines make the assembler's messages count lines as the effect's file does.
    const std::string source =
        std::string(firstLine - 1, '\n') + BindParameters(text, firstLine, effect, bindings) + '\n';

    ComRef<ID3DXBuffer> code, messages;
    if (FAILED(D3DXAssembleShader(source.data(), source.size(), nullptr, nullptr, 0, code.Put(),
                                  messages.Put())))
        throw EffectError(firstLine,
                          std::string("the shader does not assemble\n") +
                              (messages ? static_cast<const char*>(messages->GetBufferPointer()) : ""));
    const std::span words(static_cast<const DWORD*>(code->GetBufferPointer()),
                          code->GetBufferSize() / sizeof(DWORD));

    // The table travels as a comment right after the version.
    const std::vector<DWORD> table = ConstantTable(bindings, words[0]);
    WordStream shader;
    // The comment's length leaves out its own token but counts the CTAB tag, hence the 1 added to
    // the table's words.
    shader.Put(words[0], D3DSHADER_COMMENT(table.size() + 1), MAKEFOURCC('C', 'T', 'A', 'B'));
    shader.Add(table);
    shader.Add(words.subspan(1));
    return shader.words;
}
