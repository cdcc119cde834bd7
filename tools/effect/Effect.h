#pragma once

#include "core/Platform.h"

#include <stdexcept>
#include <vector>

/// A fault in the text of an effect.
struct EffectError : std::runtime_error {
    EffectError(int faultyLine, const std::string& message) : runtime_error(message), line(faultyLine) {}

    int line;
};

struct EffectType {
    bool IsNumeric() const { return kind != D3DXPC_OBJECT; }
    bool IsSampler() const { return type == D3DXPT_SAMPLER2D; }

    D3DXPARAMETER_TYPE type = D3DXPT_INT;
    D3DXPARAMETER_CLASS kind = D3DXPC_SCALAR;
    DWORD rows = 1;
    DWORD columns = 1;
};

/// One assignment in a pass or a sampler.
struct EffectState {
    /// The state's number in the effect format.
    DWORD operation = 0;
    /// The texture stage or sampler.
    DWORD index = 0;
    EffectType type;
    /// The bits of a constant.
    DWORD value = 0;
    /// When not empty, the state follows this parameter.
    std::string parameter;
    /// The bytecode of a shader state; empty for none.
    std::vector<DWORD> shader;
};

struct EffectParameter {
    std::string name;
    EffectType type;
    /// Row by row.
    std::vector<float> initial;
    std::vector<EffectState> samplerStates;
};

struct EffectPass {
    std::string name;
    std::vector<EffectState> states;
};

struct EffectTechnique {
    std::string name;
    std::vector<EffectPass> passes;
};

struct Effect {
    /// Null when there is none of that name; case counts.
    const EffectParameter* FindParameter(std::string_view name) const
    {
        for (const EffectParameter& parameter : parameters) {
            if (parameter.name == name)
                return &parameter;
        }
        return nullptr;
    }

    std::vector<EffectParameter> parameters;
    std::vector<EffectTechnique> techniques;
};
