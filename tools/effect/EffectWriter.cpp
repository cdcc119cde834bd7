// The binary is a tag, a blob of names, types and values, and then the structure, which points into the blob:
// parameters, techniques with their passes and states, and last the data of the objects.
#include "tools/effect/EffectWriter.h"

#include "tools/effect/WordStream.h"

#include <bit>

namespace {

constexpr DWORD kTag = 0xFEFF0901;
constexpr DWORD kNoIndex = 0xFFFFFFFF;

enum ResourceUsage : DWORD { kBytecode = 0, kParameterName = 1 };

class Writer {
public:
    std::vector<uint8_t> Write(const Effect& effect)
    {
        // Offset 0 is the empty name.
        blob_.Put(0);
        for (DWORD i = 0; i < effect.parameters.size(); ++i)
            WriteParameter(effect.parameters[i], i);
        for (DWORD i = 0; i < effect.techniques.size(); ++i)
            WriteTechnique(effect.techniques[i], i);

        WordStream file;
        file.Put(kTag, blob_.Offset());
        file.Add(blob_.words);
        file.Put(effect.parameters.size(), effect.techniques.size(), handleCount_, objectCount_);
        file.Add(structure_.words);
        file.Put(emptyObjects_.size(), resourceCount_);
        for (DWORD object : emptyObjects_)
            file.Put(object, 0);
        file.Add(resources_.words);

        const auto* bytes = reinterpret_cast<const uint8_t*>(file.words.data());
        return {bytes, bytes + file.Offset()};
    }

private:
    /// Where a state is: a technique and its pass, or kNoIndex and a sampler parameter.
    struct Owner {
        DWORD technique, index;
    };

    DWORD WriteType(const EffectType& type, DWORD name)
    {
        const DWORD offset = blob_.Put(type.type, type.kind, name, 0, 0);
        if (type.IsNumeric())
            blob_.Put(type.columns, type.rows);
        return offset;
    }

    void WriteParameter(const EffectParameter& parameter, DWORD index)
    {
        WordStream value;
        if (parameter.type.IsSampler()) {
            value.Put(parameter.samplerStates.size());
            WriteStates(parameter.samplerStates, {kNoIndex, index}, value);
        } else if (!parameter.type.IsNumeric()) {
            value.Put(emptyObjects_.emplace_back(objectCount_++));
        }
        for (float number : parameter.initial)
            value.Put(parameter.type.type == D3DXPT_FLOAT ? std::bit_cast<DWORD>(number)
                                                          : static_cast<DWORD>(static_cast<int>(number)));

        const DWORD type = WriteType(parameter.type, blob_.AddCountedText(parameter.name));
        // No flags and no annotations.
        structure_.Put(type, blob_.Add(value.words), 0, 0);
    }

    void WriteTechnique(const EffectTechnique& technique, DWORD index)
    {
        structure_.Put(blob_.AddCountedText(technique.name), 0, technique.passes.size());
        for (DWORD i = 0; i < technique.passes.size(); ++i) {
            const EffectPass& pass = technique.passes[i];
            structure_.Put(blob_.AddCountedText(pass.name), 0, pass.states.size());
            WriteStates(pass.states, {index, i}, structure_);
        }
    }

    /// The owners are counted in the header too: each pass and each sampler has a state block.
    void WriteStates(const std::vector<EffectState>& states, Owner owner, WordStream& out)
    {
        ++handleCount_;
        for (DWORD i = 0; i < states.size(); ++i) {
            const EffectState& state = states[i];
            const DWORD value = state.type.IsNumeric() ? state.value : objectCount_++;
            out.Put(state.operation, state.index, WriteType(state.type, 0), blob_.Put(value));

            if (!state.parameter.empty()) {
                BeginResource(owner, i, kParameterName);
                resources_.AddCountedText(state.parameter);
            } else if (!state.shader.empty()) {
                BeginResource(owner, i, kBytecode);
                resources_.Put(state.shader.size() * sizeof(DWORD));
                resources_.Add(state.shader);
                ++handleCount_;
            } else if (!state.type.IsNumeric()) {
                emptyObjects_.push_back(value);
            }
        }
    }

    void BeginResource(Owner owner, DWORD state, ResourceUsage usage)
    {
        const DWORD element = owner.technique == kNoIndex ? 0 : kNoIndex;
        resources_.Put(owner.technique, owner.index, element, state, usage);
        ++resourceCount_;
    }

    WordStream blob_;
    WordStream structure_;
    WordStream resources_;
    std::vector<DWORD> emptyObjects_;
    DWORD resourceCount_ = 0;
    DWORD handleCount_ = 0;
    DWORD objectCount_ = 1; // no object has the id 0
};

} // namespace

std::vector<uint8_t> WriteEffect(const Effect& effect)
{
    return Writer().Write(effect);
}
