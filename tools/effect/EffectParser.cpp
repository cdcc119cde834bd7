/*
 * Turns the text of an effect into an Effect in one pass from front to back. Lexer keeps the text
 * and a position in it and hands out words, marks and raw blocks; Parser chooses a method by the
 * leading keyword and fills the effect from them. States look up parameters and shaders among
 * those already read, so a definition must come before its use. A fault found here ends the parse
 * with an EffectError for the line the lexer has reached.
 */
#include "tools/effect/EffectParser.h"

#include "tools/effect/ShaderAssembler.h"
#include "tools/effect/StateTable.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace {

// Rows times columns is the number of initial values a numeric type takes, 16 for float4x4. Object
// types keep the default of 1 by 1, which the parser does not use.
const std::map<std::string, EffectType> kParameterTypes = {
    {"bool", {D3DXPT_BOOL, D3DXPC_SCALAR, 1, 1}},          {"int", {D3DXPT_INT, D3DXPC_SCALAR, 1, 1}},
    {"float", {D3DXPT_FLOAT, D3DXPC_SCALAR, 1, 1}},        {"float2", {D3DXPT_FLOAT, D3DXPC_VECTOR, 1, 2}},
    {"float3", {D3DXPT_FLOAT, D3DXPC_VECTOR, 1, 3}},       {"float4", {D3DXPT_FLOAT, D3DXPC_VECTOR, 1, 4}},
    {"texture", {D3DXPT_TEXTURE, D3DXPC_OBJECT}},          {"sampler", {D3DXPT_SAMPLER2D, D3DXPC_OBJECT}},
    {"float4x4", {D3DXPT_FLOAT, D3DXPC_MATRIX_ROWS, 4, 4}}};

class Lexer {
public:
    explicit Lexer(std::string text) : text_(std::move(text))
    {
        // The line break stays in place so that Line still counts correctly. A comment on a last
        // line without a break is erased to the end of the text, because erase limits the count.
        for (size_t at = text_.find("//"); at != text_.npos; at = text_.find("//", at))
            text_.erase(at, text_.find('\n', at) - at);
    }

    int Line() const { return 1 + std::count(text_.begin(), text_.begin() + at_, '\n'); }
    [[noreturn]] void Fail(const std::string& message) const { throw EffectError(Line(), message); }

    bool AtEnd()
    {
        // Also moves past white space, which Accept and Word rely on. A missing ';' is therefore
        // reported on the line of the next word or mark.
        at_ = std::min(text_.find_first_not_of(" \t\r\n", at_), text_.size());
        return at_ == text_.size();
    }

    bool Accept(char mark)
    {
        const bool found = !AtEnd() && text_[at_] == mark;
        at_ += found;
        return found;
    }

    void Expect(char mark)
    {
        if (!Accept(mark))
            Fail(std::string("expected '") + mark + '\'');
    }

    /// A name or a number.
    std::string Word()
    {
        AtEnd();
        const size_t start = at_;
        // Only white space and the listed marks end a word, so -0.5 is one word and name[0] gives
        // name first. Standing at a mark or at the end gives an empty word, which fails.
        at_ = std::min(text_.find_first_of(" \t\r\n{}[]<>=;,", at_), text_.size());
        if (at_ == start)
            Fail("expected a name or a number");
        return text_.substr(start, at_ - start);
    }

    /// Everything up to the next closing brace.
    std::string Block()
    {
        // Keeps leading white space, so that lines within the block can be counted from where it
        // begins. Braces do not nest: the first closing one ends the block.
        const size_t start = at_;
        at_ = std::min(text_.find('}', at_), text_.size());
        const std::string block = text_.substr(start, at_ - start);
        Expect('}');
        return block;
    }

private:
    std::string text_;
    size_t at_ = 0;
};

class Parser {
public:
    explicit Parser(std::string text) : in_(std::move(text)) {}

    Effect Parse()
    {
        while (!in_.AtEnd()) {
            const std::string keyword = in_.Word();
            if (const auto type = kParameterTypes.find(keyword); type != kParameterTypes.end())
                ParseParameter(type->second);
            else if (keyword == "shader")
                ParseShader();
            else if (keyword == "technique")
                ParseTechnique();
            else
                in_.Fail("expected a parameter, a shader or a technique, not " + keyword);
        }
        if (effect_.techniques.empty())
            in_.Fail("the effect has no technique");
        // Moves the effect out, so a Parser is good for one call.
        return std::move(effect_);
    }

private:
    void ParseParameter(const EffectType& type)
    {
        EffectParameter parameter{in_.Word(), type, {}, {}};
        RequireNew(!effect_.FindParameter(parameter.name), parameter.name);
        if (type.IsSampler()) {
            // A sampler ends with the closing brace of its states and takes no semicolon, unlike
            // the other parameters.
            parameter.samplerStates = ParseStates(true);
        } else {
            if (type.IsNumeric())
                parameter.initial = ParseInitialValue(type.rows * type.columns);
            in_.Expect(';');
        }
        // Added only once it is complete, so a sampler's states cannot refer to the sampler
        // itself.
        effect_.parameters.push_back(std::move(parameter));
    }

    std::vector<float> ParseInitialValue(size_t count)
    {
        // Without a value every component is zero; with one, the count must match exactly, three
        // numbers for a float3.
        if (!in_.Accept('='))
            return std::vector<float>(count);
        std::vector<float> values;
        do
            values.push_back(ToNumber<float>(in_.Word()));
        while (in_.Accept(','));
        if (values.size() != count)
            in_.Fail("expected " + std::to_string(count) + " values");
        return values;
    }

    void ParseShader()
    {
        const std::string name = in_.Word();
        RequireNew(!shaders_.contains(name), name);
        in_.Expect('{');
        // Must be read before Block moves the position on, as the assembler is given the line
        // where its text starts.
        const int line = in_.Line();
        shaders_[name] = AssembleShader(in_.Block(), line, effect_);
    }

    void ParseTechnique()
    {
        EffectTechnique technique{in_.Word(), {}};
        RequireNew(std::ranges::count(effect_.techniques, technique.name, &EffectTechnique::name) == 0,
                   technique.name);
        in_.Expect('{');
        do {
            if (in_.Word() != "pass")
                in_.Fail("expected a pass");
            // Passes have no names in the text; they become P0, P1 and so on. The loop tests at
            // its end, so a technique needs at least one.
            technique.passes.push_back({'P' + std::to_string(technique.passes.size()), ParseStates(false)});
        } while (!in_.Accept('}'));
        effect_.techniques.push_back(std::move(technique));
    }

    std::vector<EffectState> ParseStates(bool inSampler)
    {
        std::vector<EffectState> states;
        // The semicolon is expected after each state, the last one included.
        for (in_.Expect('{'); !in_.Accept('}'); in_.Expect(';')) {
            const std::string name = in_.Word();
            const StateInfo* info = FindState(name);
            // A pass accepts any state in the table, a sampler only those that belong to samplers.
            if (!info || (inSampler && !info->BelongsToSampler()))
                in_.Fail("no state that can stand here is named " + name);

            EffectState& state = states.emplace_back();
            state.operation = info->operation;
            state.type = {info->type, info->type == D3DXPT_INT ? D3DXPC_SCALAR : D3DXPC_OBJECT};
            if (in_.Accept('[')) {
                state.index = ToNumber<DWORD>(in_.Word());
                in_.Expect(']');
            }
            in_.Expect('=');
            ParseStateValue(*info, state);
        }
        return states;
    }

    void ParseStateValue(const StateInfo& info, EffectState& state)
    {
        // Only the parameter's name is stored; value and shader stay empty. Its type must equal
        // the state's, so an int state does not take a float parameter.
        if (in_.Accept('<')) {
            state.parameter = in_.Word();
            const EffectParameter* parameter = effect_.FindParameter(state.parameter);
            if (!parameter || parameter->type.type != info.type)
                in_.Fail("no parameter of this state's type is named " + state.parameter);
            in_.Expect('>');
            return;
        }

        const std::string word = in_.Word();
        if (info.type == D3DXPT_INT) {
            // Named values are tried first, then plain numbers.
            const std::optional<DWORD> named = info.FindValue(word);
            state.value = named ? *named : ToNumber<DWORD>(word);
        } else if (info.type == D3DXPT_TEXTURE) {
            in_.Fail("expected a texture parameter in angle brackets");
        } else if (word != "Null") {
            const auto shader = shaders_.find(word);
            const DWORD version = info.type == D3DXPT_PIXELSHADER ? D3DPS_VERSION(0, 0) : D3DVS_VERSION(0, 0);
            // The high word of the first token tells pixel from vertex shaders. The low word, the
            // shader model, is not compared, so any version matches.
            if (shader == shaders_.end() || HIWORD(shader->second[0]) != HIWORD(version))
                in_.Fail("no shader of this kind is named " + word);
            state.shader = shader->second;
        }
    }

    template <class Number>
    Number ToNumber(const std::string& word) const
    {
        Number number{};
        const char* end = word.data() + word.size();
        std::from_chars_result result = std::from_chars(word.data(), end, number);
        if constexpr (std::is_integral_v<Number>) {
            // from_chars does not read the 0x prefix: for 0x1F the first attempt stops at the x,
            // and this one reads 1F as 31.
            if (word.starts_with("0x"))
                result = std::from_chars(word.data() + 2, end, number, 16);
        }
        // Refuses trailing characters and overflow as well as words that are no number; -1 fails
        // for a DWORD.
        if (result.ec != std::errc() || result.ptr != end)
            in_.Fail(word + " is not a value that can stand here");
        return number;
    }

    void RequireNew(bool isNew, const std::string& name) const
    {
        if (!isNew)
            in_.Fail(name + " is defined twice");
    }

    Lexer in_;
    Effect effect_;
    // Kept apart from the effect: a state that names a shader gets its own copy of the bytecode,
    // and a shader that no state names does not reach the result.
    std::map<std::string, std::vector<DWORD>> shaders_;
};

} // namespace

Effect ParseEffect(std::string text)
{
    return Parser(std::move(text)).Parse();
}
