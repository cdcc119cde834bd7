/*
 * Translates the names of effect states and of their values into numbers, without regard to case.
 * A state is looked up first; the entry found carries its own list of value words, which the same
 * search then goes through. The lists are kept apart because one word can stand for different
 * numbers: None is 1 for culling but 0 for a filter. The tables are constants with static storage,
 * so pointers and spans into them stay valid.
 */
#include "tools/effect/StateTable.h"

#include <algorithm>

namespace {

constexpr NamedValue kBool[] = {{"False", FALSE}, {"True", TRUE}};
constexpr NamedValue kCull[] = {{"None", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}};
constexpr NamedValue kBlend[] = {{"Zero", D3DBLEND_ZERO},
                                 {"One", D3DBLEND_ONE},
                                 {"SrcColor", D3DBLEND_SRCCOLOR},
                                 {"InvSrcColor", D3DBLEND_INVSRCCOLOR},
                                 {"SrcAlpha", D3DBLEND_SRCALPHA},
                                 {"InvSrcAlpha", D3DBLEND_INVSRCALPHA},
                                 {"DestAlpha", D3DBLEND_DESTALPHA},
                                 {"InvDestAlpha", D3DBLEND_INVDESTALPHA},
                                 {"DestColor", D3DBLEND_DESTCOLOR},
                                 {"InvDestColor", D3DBLEND_INVDESTCOLOR},
                                 {"SrcAlphaSat", D3DBLEND_SRCALPHASAT}};
constexpr NamedValue kBlendOp[] = {{"Add", D3DBLENDOP_ADD},
                                   {"Subtract", D3DBLENDOP_SUBTRACT},
                                   {"RevSubtract", D3DBLENDOP_REVSUBTRACT},
                                   {"Min", D3DBLENDOP_MIN},
                                   {"Max", D3DBLENDOP_MAX}};
constexpr NamedValue kCompare[] = {{"Never", D3DCMP_NEVER},     {"Less", D3DCMP_LESS},
                                   {"Equal", D3DCMP_EQUAL},     {"LessEqual", D3DCMP_LESSEQUAL},
                                   {"Greater", D3DCMP_GREATER}, {"NotEqual", D3DCMP_NOTEQUAL},
                                   {"Always", D3DCMP_ALWAYS},   {"GreaterEqual", D3DCMP_GREATEREQUAL}};
// Shared by ColorOp and AlphaOp. Add is 7 here but 1 in kBlendOp, so the two lists cannot be
// merged.
constexpr NamedValue kTextureOp[] = {
    {"Disable", D3DTOP_DISABLE},   {"SelectArg1", D3DTOP_SELECTARG1}, {"SelectArg2", D3DTOP_SELECTARG2},
    {"Modulate", D3DTOP_MODULATE}, {"Modulate2x", D3DTOP_MODULATE2X}, {"Modulate4x", D3DTOP_MODULATE4X},
    {"Add", D3DTOP_ADD},           {"Subtract", D3DTOP_SUBTRACT}};
constexpr NamedValue kTextureArg[] = {{"Diffuse", D3DTA_DIFFUSE},
                                      {"Current", D3DTA_CURRENT},
                                      {"Texture", D3DTA_TEXTURE},
                                      {"TFactor", D3DTA_TFACTOR}};
constexpr NamedValue kAddress[] = {{"Wrap", D3DTADDRESS_WRAP},
                                   {"Mirror", D3DTADDRESS_MIRROR},
                                   {"Clamp", D3DTADDRESS_CLAMP},
                                   {"Border", D3DTADDRESS_BORDER}};
constexpr NamedValue kFilter[] = {
    {"None", D3DTEXF_NONE}, {"Point", D3DTEXF_POINT}, {"Linear", D3DTEXF_LINEAR}};

// The lowest operation number of a sampler state. BelongsToSampler goes by this bound alone, so a
// state for passes only must have a lower number in kStates.
constexpr DWORD kFirstSamplerOperation = 164;

// The numbers are written out because they have gaps; the order of the rows does not matter, as
// the search goes by name. A row without a list, such as AlphaRef, has no value words, so
// FindValue finds nothing for it. The type stays D3DXPT_INT unless the row names another, as the
// shaders and Texture do.
constexpr StateInfo kStates[] = {
    {"ZEnable", 0, kBool},
    {"ZWriteEnable", 3, kBool},
    {"AlphaTestEnable", 4, kBool},
    {"SrcBlend", 6, kBlend},
    {"DestBlend", 7, kBlend},
    {"CullMode", 8, kCull},
    {"ZFunc", 9, kCompare},
    {"AlphaRef", 10},
    {"AlphaFunc", 11, kCompare},
    {"AlphaBlendEnable", 13, kBool},
    {"TextureFactor", 30},
    {"Lighting", 48, kBool},
    {"ColorWriteEnable", 73},
    {"BlendOp", 75, kBlendOp},
    {"SeparateAlphaBlendEnable", 99, kBool},
    {"SrcBlendAlpha", 100, kBlend},
    {"DestBlendAlpha", 101, kBlend},
    {"BlendOpAlpha", 102, kBlendOp},
    {"ColorOp", 103, kTextureOp},
    {"ColorArg1", 105, kTextureArg},
    {"ColorArg2", 106, kTextureArg},
    {"AlphaOp", 107, kTextureOp},
    {"AlphaArg1", 109, kTextureArg},
    {"AlphaArg2", 110, kTextureArg},
    {"TexCoordIndex", 116},
    {"VertexShader", 146, {}, D3DXPT_VERTEXSHADER},
    {"PixelShader", 147, {}, D3DXPT_PIXELSHADER},
    {"Texture", kFirstSamplerOperation, {}, D3DXPT_TEXTURE},
    {"AddressU", 165, kAddress},
    {"AddressV", 166, kAddress},
    {"BorderColor", 168},
    {"MagFilter", 169, kFilter},
    {"MinFilter", 170, kFilter},
    {"MipFilter", 171, kFilter},
};

template <class Entry>
const Entry* FindByName(std::span<const Entry> entries, std::string_view name)
{
    // The whole name has to match, not just its beginning: Min does not find MinFilter.
    const auto entry = std::ranges::find_if(entries, [&](const Entry& candidate) {
        return std::ranges::equal(candidate.name, name, {}, tolower, tolower);
    });
    return entry == entries.end() ? nullptr : &*entry;
}

} // namespace

std::optional<DWORD> StateInfo::FindValue(std::string_view word) const
{
    // Zero is a valid value, so it must differ from a miss: False gives an optional that holds 0,
    // an unknown word an empty one.
    const NamedValue* entry = FindByName(values, word);
    return entry ? std::optional(entry->value) : std::nullopt;
}

bool StateInfo::BelongsToSampler() const
{
    return operation >= kFirstSamplerOperation;
}

const StateInfo* FindState(std::string_view name)
{
    // The entry type is spelled out because it cannot be deduced for a span from a plain array.
    return FindByName<StateInfo>(kStates, name);
}
