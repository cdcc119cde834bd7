// D3DX takes every offset, size, count and index of a compiled effect as it finds it. This reads the
// effect as D3DX does, in the same order, with every read bounded, and also refuses what D3DX would read
// safely but then use as something else: a state value of the wrong kind is taken for a pointer, a light
// index picks a slot of a fixed array.
#include "core/resources/EffectCheck.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory_resource>
#include <string_view>

namespace {

constexpr uint32_t kEffectTag = 0xFEFF0901;
constexpr uint32_t kNoIndex = 0xFFFFFFFF;
/// An effect is a few kilobytes; counts and sizes stay far from overflowing D3DX's arithmetic below this.
constexpr size_t kMaxEffectBytes = 16 << 20;
constexpr size_t kHeaderBytes = 8;
constexpr int kMaxTypeDepth = 16;
/// A pass's state can hold a sampler; D3DX follows a sampler inside that as deep as it goes.
constexpr int kMaxSamplerDepth = 4;
/// D3DX keeps a pointer for each object in a value: that of the wider build, so both builds agree.
constexpr uint64_t kPointerBytes = 8;

// States by their number in the effect format.
constexpr uint32_t kStateCount = 0xB3;
constexpr uint32_t kProjection = 0x7B, kView = 0x7C, kWorld = 0x7D, kTextureTransform = 0x7E;
constexpr uint32_t kMaterialDiffuse = 0x7F, kMaterialPower = 0x83;
constexpr uint32_t kLightType = 0x84, kLightAmbient = 0x87, kLightDirection = 0x89, kLightPhi = 0x90;
constexpr uint32_t kVertexShaderState = 0x92, kPixelShaderState = 0x93;
constexpr uint32_t kTextureState = 0xA4, kSamplerState = 0xB2;
constexpr uint32_t kLights = 8, kTextureStages = 8, kWorldMatrices = 256;

constexpr const char* kUnnamedParameter = "a parameter without its name";

enum Usage : uint32_t { kBytecode = 0, kParameterName = 1, kArraySelector = 2 };

enum ObjectKind : uint8_t { kUnused, kString, kTexture, kPixelShader, kVertexShader };

[[noreturn]] void Fail(const char* reason, size_t offset)
{
    throw BytecodeFault{reason, offset};
}

bool IsSampler(uint32_t type)
{
    return type >= D3DXPT_SAMPLER && type <= D3DXPT_SAMPLERCUBE;
}

bool IsTexture(uint32_t type)
{
    return type >= D3DXPT_TEXTURE && type <= D3DXPT_TEXTURECUBE;
}

ObjectKind KindOf(uint32_t type)
{
    if (type == D3DXPT_STRING)
        return kString;
    if (IsTexture(type))
        return kTexture;
    return type == D3DXPT_PIXELSHADER ? kPixelShader : kVertexShader;
}

ShaderKind ShaderOf(uint32_t type)
{
    return type == D3DXPT_PIXELSHADER ? ShaderKind::kPixel : ShaderKind::kVertex;
}

struct Type {
    bool IsNumeric() const { return typeClass <= D3DXPC_MATRIX_COLUMNS; }
    bool IsObject() const { return typeClass == D3DXPC_OBJECT; }

    uint32_t type = 0;
    uint32_t typeClass = 0;
    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t elements = 0;
    /// Of all elements, as D3DX counts them.
    uint64_t bytes = 0;
    uint64_t elementBytes = 0;
    /// Of a structure, the types of its members.
    std::vector<Type> members;
    /// This type and all below it.
    uint64_t nodes = 1;
    bool holdsNumbers = false;
    bool holdsObjects = false;
};

/// What a state's value is, its own or that of the parameter it names.
struct ValueKind {
    uint32_t type;
    uint32_t typeClass;
    uint32_t elements;
    uint64_t bytes;
};

struct State {
    uint32_t operation;
    uint32_t index;
    ValueKind value;
    /// Where D3DX files the state's data: the value's object, or 0 for a number.
    uint32_t object;
};

struct Range {
    size_t first;
    size_t count;
};

struct Parameter {
    std::string_view name;
    ValueKind value;
    /// Its samplers, one for each element, in `samplers_`.
    size_t firstSampler;
};

/// Numbers that a state needs: D3DX copies a matrix, colour or vector out of the value.
uint64_t BytesNeeded(uint32_t operation)
{
    if (operation >= kProjection && operation <= kTextureTransform)
        return 64;
    if ((operation >= kMaterialDiffuse && operation < kMaterialPower) ||
        (operation > kLightType && operation <= kLightAmbient))
        return 16;
    if (operation > kLightAmbient && operation <= kLightDirection)
        return 12;
    return 4;
}

void CheckStateValue(uint32_t operation, uint32_t index, const ValueKind& value, size_t at)
{
    if (operation >= kLightType && operation <= kLightPhi && index >= kLights)
        Fail("a light index past the lights an effect keeps", at);
    if (((operation == kProjection || operation == kView) && index != 0) ||
        (operation == kTextureTransform && index >= kTextureStages) ||
        (operation == kWorld && index >= kWorldMatrices))
        Fail("a transform index past its transforms", at);

    const auto isObject = [&](bool (*fits)(uint32_t)) {
        return value.typeClass == D3DXPC_OBJECT && value.elements == 0 && fits(value.type);
    };
    bool fits;
    switch (operation) {
    case kVertexShaderState:
        fits = isObject([](uint32_t type) { return type == D3DXPT_VERTEXSHADER; });
        break;
    case kPixelShaderState:
        fits = isObject([](uint32_t type) { return type == D3DXPT_PIXELSHADER; });
        break;
    case kTextureState:
        fits = isObject(IsTexture);
        break;
    case kSamplerState:
        fits = isObject(IsSampler);
        break;
    default:
        fits = value.typeClass <= D3DXPC_MATRIX_COLUMNS && value.bytes >= BytesNeeded(operation);
        break;
    }
    if (!fits)
        Fail("a state value of a kind its state does not take", at);
}

class EffectReader {
public:
    EffectReader(ByteSpan file, std::pmr::memory_resource& memory)
        : file_(file), objects_(&memory), parameters_(&memory), states_(&memory), samplers_(&memory),
          passes_(&memory), techniques_(&memory), byName_(&memory)
    {
    }

    void Read()
    {
        if (file_.size() < kHeaderBytes)
            Fail("an effect shorter than its header", 0);
        if (file_.size() > kMaxEffectBytes)
            Fail("an effect larger than any effect", 0);
        data_ = file_.subspan(kHeaderBytes);
        budget_ = data_.size();
        uint32_t header[2];
        std::memcpy(header, file_.data(), sizeof header);
        if (header[0] != kEffectTag)
            Fail("no effect tag", 0);
        size_t cursor = header[1];
        if (cursor > data_.size())
            Fail("a structure offset past the end", 4);

        const uint32_t parameters = Count(cursor);
        const uint32_t techniques = Count(cursor);
        Next(cursor);
        objects_.assign(Count(cursor), kUnused);
        for (uint32_t i = 0; i < parameters; ++i)
            ReadParameter(cursor);
        for (uint32_t i = 0; i < techniques; ++i)
            ReadTechnique(cursor);

        const uint32_t objectData = Count(cursor);
        const uint32_t resources = Count(cursor);
        for (uint32_t i = 0; i < objectData; ++i)
            ReadObjectData(cursor);
        for (uint32_t i = 0; i < resources; ++i)
            ReadResource(cursor);
    }

private:
    size_t At(size_t offset) const { return kHeaderBytes + offset; }

    void Need(size_t offset, uint64_t size) const
    {
        if (offset > data_.size() || data_.size() - offset < size)
            Fail("an offset or size past the end", At(offset));
    }

    uint32_t Word(size_t offset) const
    {
        Need(offset, sizeof(uint32_t));
        uint32_t word;
        std::memcpy(&word, data_.data() + offset, sizeof word);
        return word;
    }

    uint32_t Next(size_t& cursor) const
    {
        const uint32_t word = Word(cursor);
        cursor += sizeof(uint32_t);
        return word;
    }

    /// Every counted thing takes at least a word, so no count is larger than the words there are.
    uint32_t Count(size_t& cursor) const
    {
        const uint32_t count = Next(cursor);
        if (count > data_.size() / sizeof(uint32_t))
            Fail("a count larger than the effect can hold", At(cursor - sizeof(uint32_t)));
        return count;
    }

    /// Keeps the work proportional to the bytes: offsets can make D3DX read the same type many times.
    void Spend(uint64_t work, size_t offset)
    {
        if (work > budget_)
            Fail("more types and states than the effect can hold", At(offset));
        budget_ -= work;
    }

    /// D3DX copies a name by its size and then takes it as a C string; with no size it keeps none, which its
    /// lookups by name then read. `missing` is the fault for a name that must be there, or null.
    std::string_view Name(size_t offset, const char* missing) const
    {
        const uint32_t size = Word(offset);
        if (size == 0) {
            if (missing)
                Fail(missing, At(offset));
            return {};
        }
        return Text(offset + sizeof(uint32_t), size);
    }

    std::string_view Text(size_t offset, uint64_t size) const
    {
        Need(offset, size);
        const auto* text = reinterpret_cast<const char*>(data_.data() + offset);
        if (size == 0 || !std::memchr(text, 0, size))
            Fail("a name without its end", At(offset));
        return text;
    }

    Type ReadType(size_t& offset, int depth)
    {
        if (depth > kMaxTypeDepth)
            Fail("types nested too deeply", At(offset));
        Spend(1, offset);
        const size_t start = offset;
        Type type;
        type.type = Next(offset);
        type.typeClass = Next(offset);
        Name(Next(offset), depth > 0 || required_ ? kUnnamedParameter : nullptr);
        Name(Next(offset), nullptr);
        type.elements = Count(offset);

        switch (type.typeClass) {
        case D3DXPC_VECTOR:
        case D3DXPC_SCALAR:
        case D3DXPC_MATRIX_ROWS:
        case D3DXPC_MATRIX_COLUMNS: {
            const uint32_t first = Next(offset);
            const uint32_t second = Next(offset);
            type.rows = type.typeClass == D3DXPC_VECTOR ? second : first;
            type.columns = type.typeClass == D3DXPC_VECTOR ? first : second;
            if (type.rows < 1 || type.rows > 4 || type.columns < 1 || type.columns > 4 ||
                type.type < D3DXPT_BOOL || type.type > D3DXPT_FLOAT)
                Fail("a number type of an unknown shape", At(start));
            type.bytes = 4 * type.rows * type.columns;
            type.holdsNumbers = true;
            break;
        }
        case D3DXPC_STRUCT: {
            if (type.type != D3DXPT_VOID)
                Fail("a structure of an unknown type", At(start));
            const uint32_t members = Count(offset);
            for (uint32_t i = 0; i < members; ++i) {
                Type& member = type.members.emplace_back(ReadType(offset, depth + 1));
                type.bytes += member.bytes;
                type.nodes += member.nodes;
                type.holdsNumbers |= member.holdsNumbers;
                type.holdsObjects |= member.holdsObjects || member.IsObject();
                // D3DX reads a structure's objects from the start of its value, over its numbers.
                if (IsSampler(member.type) && member.IsObject())
                    Fail("a sampler inside a structure", At(start));
            }
            if (type.holdsNumbers && type.holdsObjects)
                Fail("a structure of numbers and objects", At(start));
            break;
        }
        case D3DXPC_OBJECT:
            if (type.type < D3DXPT_STRING || type.type > D3DXPT_VERTEXSHADER)
                Fail("an object of an unknown type", At(start));
            type.bytes = IsSampler(type.type) ? 0 : kPointerBytes;
            break;
        default:
            Fail("a type of an unknown class", At(start));
        }
        type.elementBytes = type.bytes;
        if (type.elements > 0) {
            // D3DX reads an array's type again for each element.
            Spend(uint64_t(type.elements) * type.nodes, start);
            type.nodes *= type.elements;
            type.bytes *= type.elements;
        }
        return type;
    }

    Type ReadTypeAt(size_t offset, bool named)
    {
        required_ = named;
        return ReadType(offset, 0);
    }

    void NoteObject(uint32_t id, uint32_t type, size_t at)
    {
        if (id >= objects_.size())
            Fail("an object id past the objects", At(at));
        const ObjectKind kind = KindOf(type);
        if (objects_[id] != kUnused && objects_[id] != kind)
            Fail("one object of two kinds", At(at));
        objects_[id] = kind;
    }

    /// A value as D3DX reads it: numbers are copied whole, objects and samplers read in order.
    void ReadValue(const Type& type, size_t offset)
    {
        if (!type.IsObject())
            Need(offset, type.bytes);
        WalkValue(type, offset);
    }

    void WalkValue(const Type& type, size_t& cursor)
    {
        for (uint32_t element = 0; element < std::max(type.elements, 1u); ++element) {
            if (type.IsNumeric()) {
                Need(cursor, type.elementBytes);
                cursor += type.elementBytes;
            } else if (!type.IsObject()) {
                for (const Type& member : type.members)
                    WalkValue(member, cursor);
            } else if (IsSampler(type.type)) {
                // Its states may hold samplers of their own, which come after it.
                const size_t slot = samplers_.size();
                samplers_.emplace_back();
                if (++samplerDepth_ > kMaxSamplerDepth)
                    Fail("samplers nested too deeply", At(cursor));
                const Range states = ReadStates(cursor, Count(cursor));
                --samplerDepth_;
                samplers_[slot] = states;
            } else {
                NoteObject(Word(cursor), type.type, cursor);
                cursor += sizeof(uint32_t);
            }
        }
    }

    void ReadAnnotations(size_t& cursor, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i) {
            const Type type = ReadTypeAt(Next(cursor), true);
            ReadValue(type, Next(cursor));
        }
    }

    void ReadParameter(size_t& cursor)
    {
        const size_t typeOffset = Next(cursor);
        const size_t valueOffset = Next(cursor);
        Next(cursor); // flags
        const uint32_t annotations = Count(cursor);

        const Type type = ReadTypeAt(typeOffset, true);
        const size_t firstSampler = samplers_.size();
        ReadValue(type, valueOffset);
        const std::string_view name = Name(Word(typeOffset + 8), kUnnamedParameter);
        parameters_.push_back({name, {type.type, type.typeClass, type.elements, type.bytes}, firstSampler});
        ReadAnnotations(cursor, annotations);
    }

    void ReadTechnique(size_t& cursor)
    {
        Name(Next(cursor), "a technique without its name");
        const uint32_t annotations = Count(cursor);
        const uint32_t passes = Count(cursor);
        ReadAnnotations(cursor, annotations);
        techniques_.push_back({passes_.size(), passes});
        for (uint32_t i = 0; i < passes; ++i) {
            Name(Next(cursor), nullptr);
            const uint32_t passAnnotations = Count(cursor);
            const uint32_t states = Count(cursor);
            ReadAnnotations(cursor, passAnnotations);
            passes_.push_back(ReadStates(cursor, states));
        }
    }

    /// Operation, index, type and value of each; a sampler in a value files its own states after them.
    Range ReadStates(size_t& cursor, uint32_t count)
    {
        const Range range{states_.size(), count};
        states_.resize(states_.size() + count);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = cursor;
            Spend(1, at);
            const uint32_t operation = Next(cursor);
            const uint32_t index = Next(cursor);
            const Type type = ReadTypeAt(Next(cursor), false);
            const size_t valueOffset = Next(cursor);
            if (operation >= kStateCount)
                Fail("an unknown state", At(at));
            const ValueKind value{type.type, type.typeClass, type.elements, type.bytes};
            CheckStateValue(operation, index, value, At(at));
            const uint32_t object = type.IsObject() && !IsSampler(type.type) ? Word(valueOffset) : 0;
            ReadValue(type, valueOffset);
            states_[range.first + i] = {operation, index, value, object};
        }
        return range;
    }

    /// A size and that many bytes, padded to whole words.
    ByteSpan ReadData(size_t& cursor) const
    {
        const uint32_t size = Next(cursor);
        Need(cursor, size);
        const ByteSpan bytes = data_.subspan(cursor, size);
        cursor += (size_t(size) + 3) & ~size_t(3);
        return bytes;
    }

    void CheckCode(BytecodeCheck fault, const ByteSpan& code) const
    {
        if (fault)
            Fail(fault->reason, At(size_t(code.data() - data_.data())) + fault->offset);
    }

    void ReadObjectData(size_t& cursor)
    {
        const size_t at = cursor;
        const uint32_t id = Next(cursor);
        if (id >= objects_.size() || objects_[id] == kUnused)
            Fail("data for an object that nothing uses", At(at));
        const ByteSpan bytes = ReadData(cursor);
        if (bytes.empty())
            return;
        switch (objects_[id]) {
        case kString:
            Text(size_t(bytes.data() - data_.data()), bytes.size());
            break;
        case kPixelShader:
            CheckCode(CheckShaderBytecode(bytes, ShaderKind::kPixel), bytes);
            break;
        case kVertexShader:
            CheckCode(CheckShaderBytecode(bytes, ShaderKind::kVertex), bytes);
            break;
        default:
            break;
        }
    }

    const State& ResourceState(uint32_t technique, uint32_t index, uint32_t element, uint32_t state,
                               size_t at) const
    {
        Range range;
        if (technique == kNoIndex) {
            if (index >= parameters_.size())
                Fail("a sampler state of a parameter that does not exist", At(at));
            const Parameter& parameter = parameters_[index];
            if (!IsSampler(parameter.value.type) || parameter.value.typeClass != D3DXPC_OBJECT)
                Fail("a sampler state of a parameter that is not a sampler", At(at));
            const uint32_t elements = parameter.value.elements;
            if (elements > 0 && element >= elements)
                Fail("a sampler state of an element that does not exist", At(at));
            range = samplers_[parameter.firstSampler + (elements > 0 ? element : 0)];
        } else {
            if (technique >= techniques_.size() || index >= techniques_[technique].count)
                Fail("a state of a pass that does not exist", At(at));
            range = passes_[techniques_[technique].first + index];
        }
        if (state >= range.count)
            Fail("a state that does not exist", At(at));
        return states_[range.first + state];
    }

    const Parameter& Named(std::string_view name, size_t at)
    {
        if (byName_.empty()) {
            byName_.reserve(parameters_.size());
            for (size_t i = 0; i < parameters_.size(); ++i)
                byName_.emplace_back(parameters_[i].name, i);
            // By name and then index: the first of a name wins, as in D3DX.
            std::sort(byName_.begin(), byName_.end());
        }
        const auto found =
            std::lower_bound(byName_.begin(), byName_.end(), name,
                             [](const auto& entry, std::string_view key) { return entry.first < key; });
        if (found == byName_.end() || found->first != name)
            Fail("a state that names no parameter", At(at));
        return parameters_[found->second];
    }

    void ReadResource(size_t& cursor)
    {
        const size_t at = cursor;
        Spend(1, at);
        const uint32_t technique = Next(cursor);
        const uint32_t index = Next(cursor);
        const uint32_t element = Next(cursor);
        const uint32_t stateIndex = Next(cursor);
        const uint32_t usage = Next(cursor);
        const State& state = ResourceState(technique, index, element, stateIndex, at);
        if (state.object >= objects_.size())
            Fail("no object for a state's data", At(at));

        const ByteSpan bytes = ReadData(cursor);
        const size_t offset = size_t(bytes.data() - data_.data());
        const ValueKind& value = state.value;
        switch (usage) {
        case kBytecode:
            if (value.type == D3DXPT_VERTEXSHADER || value.type == D3DXPT_PIXELSHADER) {
                if (!bytes.empty())
                    CheckCode(CheckShaderBytecode(bytes, ShaderOf(value.type)), bytes);
            } else if (value.typeClass <= D3DXPC_MATRIX_COLUMNS) {
                if (bytes.size() >= sizeof(uint32_t))
                    CheckCode(CheckExpressionBytecode(bytes), bytes);
            } else {
                Fail("code for a state that takes none", At(at));
            }
            break;
        case kParameterName: {
            const Parameter& named = Named(Text(offset, bytes.size()), offset);
            CheckStateValue(state.operation, state.index, named.value, At(at));
            break;
        }
        case kArraySelector: {
            // The name's size, the name, a word, and the expression that picks the element.
            const uint32_t nameEnd = Word(offset);
            if (bytes.size() < 8 || nameEnd <= 4 || nameEnd > bytes.size() - 4)
                Fail("an array selection of the wrong size", At(offset));
            const Parameter& named = Named(Text(offset + 4, nameEnd - 4), offset);
            const ValueKind whole = named.value;
            if (whole.elements == 0 ||
                (state.operation != kVertexShaderState && state.operation != kPixelShaderState))
                Fail("an array selection for a state that takes none", At(at));
            CheckStateValue(state.operation, state.index, {whole.type, whole.typeClass, 0, 0}, At(at));
            const ByteSpan expression = bytes.subspan(nameEnd + 4);
            if (expression.size() >= sizeof(uint32_t))
                CheckCode(CheckExpressionBytecode(expression), expression);
            break;
        }
        default:
            Fail("data of an unknown use", At(at));
        }
    }

    ByteSpan file_;
    /// All offsets count from here.
    ByteSpan data_;
    uint64_t budget_ = 0;
    bool required_ = false;
    int samplerDepth_ = 0;
    std::pmr::vector<ObjectKind> objects_;
    std::pmr::vector<Parameter> parameters_;
    std::pmr::vector<State> states_;
    std::pmr::vector<Range> samplers_;
    std::pmr::vector<Range> passes_;
    std::pmr::vector<Range> techniques_;
    std::pmr::vector<std::pair<std::string_view, size_t>> byName_;
};

} // namespace

BytecodeCheck CheckEffect(ByteSpan bytes)
{
    // The tables of a real effect fit here; a larger one takes what it needs from the heap.
    std::array<std::byte, 24 << 10> space;
    std::pmr::monotonic_buffer_resource memory(space.data(), space.size());
    try {
        EffectReader(bytes, memory).Read();
    } catch (const BytecodeFault& fault) {
        return fault;
    }
    return std::nullopt;
}
