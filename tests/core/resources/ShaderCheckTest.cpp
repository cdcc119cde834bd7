/*
 * Feeds hand-made shader words, assembled shaders and a lone preshader to the bytecode checks and
 * compares the fault that comes back with the expected one. The hand-made cases give the exact
 * reason, so a shader refused by the wrong rule fails too. The assembled shaders go on through the
 * effect writer, the effect check, D3DX and the device, which shows that the check does not refuse
 * what those accept. Only they need a device.
 */
#include "core/resources/ShaderCheck.h"

#include "core/resources/EffectCheck.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/ShaderWords.h"
#include "tools/effect/EffectWriter.h"

#include <gmock/gmock.h>

namespace {

/// struct { float4 v[2]; } a[65535]: D3DX would make three constants for each of its elements.
Words ExpandingTable()
{
    // Offsets count bytes from the start of this header, and a word is four bytes. Seven header
    // words put the constant at 28, its five words put the structure at 48, then follow the member
    // at 64, the vectors at 72 and the names at 88, with the second name at 92. A word added to a
    // block moves the offsets of the blocks behind it.
    const Words header{28, 88, 0xFFFF0200, 1, 28, 0, 92};
    const Words constant{88, 2, 1, 48, 0};
    // The low half of the third word is the element count, the 1 above it the number of members.
    // Sixteen bits hold no more than 0xFFFF, so these 100 bytes describe the longest array
    // possible.
    const Words structure{5, 1 | 1 << 16, 0xFFFF | 1 << 16, 64};
    const Words member{88, 72};
    const Words vectors{1 | 3 << 16, 1 | 4 << 16, 2, 0};
    const Words names{'a', 'p' | 's' << 8 | '_' << 16 | '2' << 24, '_' | '0' << 8};
    return Joined({header, constant, structure, member, vectors, names});
}

struct ShaderCase {
    const char* name;
    Words words;
    // The kind the check is asked for, which may differ from the one in the first word, as in
    // OtherKind.
    ShaderKind kind;
    /// Null for bytes that pass.
    const char* reason;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const ShaderCase& shader)
{
    return out << shader.name;
}

class ShaderCheck : public testing::TestWithParam<ShaderCase> {};

TEST_P(ShaderCheck, GivesItsReason)
{
    const BytecodeCheck fault = CheckShaderBytecode(AsBytes(GetParam().words), GetParam().kind);
    // A fault is read only when there is one: the first branch puts "accepted" in place of a
    // missing fault, so a shader that passes unexpectedly fails with readable text, and the
    // message streamed in the second is evaluated only after the expectation has failed.
    if (GetParam().reason)
        EXPECT_STREQ(fault ? fault->reason : "accepted", GetParam().reason);
    else
        EXPECT_FALSE(fault) << fault->reason << " at " << fault->offset;
}

constexpr ShaderKind kPixel = ShaderKind::kPixel;
constexpr ShaderKind kVertex = ShaderKind::kVertex;

// Some cases rest on arithmetic. 0x0010FFFE marks a comment in its low half and gives it 16 words
// in the upper one, more than follow. The length 3 in 0x03000001 would take in the end token after
// two operands. 0x0CCCCCCD constants of 20 bytes need 4294967300 bytes, which is 4 in 32 bits, so
// a product of that width would look small enough. The literal 0x3F7FFFFE also ends in FFFE and,
// read as a comment, would claim 16255 words.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ShaderCheck,
    testing::Values(
        ShaderCase{"Plain", Joined({{0xFFFF0200}, kPixelMove, {kShaderEnd}}), kPixel, nullptr},
        ShaderCase{"WithConstantTable",
                   Joined({{0xFFFF0200}, Comment("CTAB", ConstantTable()), kPixelMove, {kShaderEnd}}), kPixel,
                   nullptr},
        ShaderCase{"WithPreshader",
                   Joined({{0xFFFF0200}, Comment("PRES", Preshader()), kPixelMove, {kShaderEnd}}), kPixel,
                   nullptr},
        // vs_1_1: mov r0, v0, with no length in the instruction.
        ShaderCase{"ModelOneWithoutLengths",
                   {0xFFFE0101, 0x00000001, 0x800F0000, 0x90E40000, kShaderEnd},
                   kVertex,
                   nullptr},
        ShaderCase{"MissingEndToken", Joined({{0xFFFF0200}, kPixelMove}), kPixel,
                   "no end token before the shader ends"},
        ShaderCase{"CommentLongerThanTheShader", Joined({{0xFFFF0200, 0x0010FFFE}, kPixelMove, {kShaderEnd}}),
                   kPixel, "a comment longer than the shader"},
        ShaderCase{"InstructionLongerThanItsOperands",
                   {0xFFFF0200, 0x03000001, 0x800F0800, 0xA0E40000, kShaderEnd},
                   kPixel,
                   "an instruction length that disagrees with its operands"},
        ShaderCase{"OperandsPastTheEnd",
                   {0xFFFF0200, 0x02000001, 0x800F0800},
                   kPixel,
                   "an instruction past the end of the shader"},
        ShaderCase{"ModelOneOperandWithoutTopBit",
                   {0xFFFE0101, 0x00000001, 0x800F0000, 0x10E40000, kShaderEnd},
                   kVertex,
                   "an operand token without its top bit"},
        ShaderCase{
            "UnknownInstruction", {0xFFFF0200, 0x00000061, kShaderEnd}, kPixel, "an unknown instruction"},
        ShaderCase{"UnknownModel", {0xFFFF0400, kShaderEnd}, kPixel, "an unknown shader model"},
        ShaderCase{"OtherKind", Joined({{0xFFFF0200}, kPixelMove, {kShaderEnd}}), kVertex,
                   "a shader of the other kind"},
        ShaderCase{"ConstantNameOnePastTheTable",
                   Joined({{0xFFFF0200}, Comment("CTAB", ConstantTable(80)), kPixelMove, {kShaderEnd}}),
                   kPixel, "a constant table name without its end"},
        ShaderCase{
            "ConstantCountWhoseSizeOverflows",
            Joined({{0xFFFF0200}, Comment("CTAB", ConstantTable(64, 0x0CCCCCCD)), kPixelMove, {kShaderEnd}}),
            kPixel, "a constant table block past its end"},
        ShaderCase{
            "BooleanPastItsRegisterFile",
            Joined({{0xFFFF0200}, Comment("CTAB", ConstantTable(64, 1, 16 << 16)), kPixelMove, {kShaderEnd}}),
            kPixel, "a constant past its register file"},
        ShaderCase{"ConstantsThatExpandPastAnyRegisterFile",
                   Joined({{0xFFFF0200}, Comment("CTAB", ExpandingTable()), kPixelMove, {kShaderEnd}}),
                   kPixel, "constant types that expand past any register file"},
        ShaderCase{"PreshaderCountPastItsBlock",
                   Joined({{0xFFFF0200}, Comment("PRES", Preshader(0x7FFFFFFF)), kPixelMove, {kShaderEnd}}),
                   kPixel, "more preshader instructions than their block holds"},
        ShaderCase{"PreshaderRegisterOfNoTable",
                   Joined({{0xFFFF0200}, Comment("PRES", Preshader(1, 3)), kPixelMove, {kShaderEnd}}), kPixel,
                   "an unknown preshader register table"},
        // A literal whose bits look like a comment sends D3DX's search for the constant table astray.
        ShaderCase{"LiteralThatLooksLikeAComment",
                   {0xFFFF0200, 0x05000051, 0xA00F0000, 0x3F7FFFFE, 0, 0, 0, kShaderEnd},
                   kPixel,
                   "a comment search would run past the end"}),
    [](const auto& info) { return std::string(info.param.name); });

/// The models that the compiler writes, from Wine's assembler, with the instructions each model adds.
struct AssembledCase {
    const char* name;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const AssembledCase& shader)
{
    return out << shader.name;
}

// The device fixture already brings testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second testing::Test base.
class AssembledShader : public DeviceTest, public testing::WithParamInterface<AssembledCase> {};

// Wine's assembler writes what the compiler writes for each model; in an effect, D3DX and the device take it.
TEST_P(AssembledShader, PassesAndLoadsInAnEffect)
{
    ComRef<ID3DXBuffer> code, errors;
    const std::string text = GetParam().text;
    ASSERT_HRESULT_SUCCEEDED(
        D3DXAssembleShader(text.c_str(), UINT(text.size()), nullptr, nullptr, 0, code.Put(), errors.Put()));
    const ByteSpan bytes(static_cast<const uint8_t*>(code->GetBufferPointer()), code->GetBufferSize());
    const ShaderKind kind = text.starts_with("ps") ? ShaderKind::kPixel : ShaderKind::kVertex;
    const BytecodeCheck fault = CheckShaderBytecode(bytes, kind);
    EXPECT_FALSE(fault) << fault->reason << " at " << fault->offset;

    Effect source;
    EffectState& state = source.techniques.emplace_back().passes.emplace_back().states.emplace_back();
    state.operation = kind == ShaderKind::kPixel ? 0x93 : 0x92;
    state.type = {kind == ShaderKind::kPixel ? D3DXPT_PIXELSHADER : D3DXPT_VERTEXSHADER, D3DXPC_OBJECT, 0, 0};
    const auto* words = static_cast<const DWORD*>(code->GetBufferPointer());
    // The buffer size is in bytes and the end pointer counts DWORDs, hence the division: 20 bytes
    // give 5 tokens.
    state.shader.assign(words, words + code->GetBufferSize() / sizeof(DWORD));
    const std::vector<uint8_t> effectBytes = WriteEffect(source);
    // A fault here does not stop the test, so D3DX is still asked and a disagreement between the
    // two shows up.
    const BytecodeCheck effectFault = CheckEffect(effectBytes);
    EXPECT_FALSE(effectFault) << effectFault->reason << " at " << effectFault->offset;
    ComRef<ID3DXEffect> effect;
    ASSERT_HRESULT_SUCCEEDED(D3DXCreateEffect(screen.Device(), effectBytes.data(), UINT(effectBytes.size()),
                                              nullptr, nullptr, 0, nullptr, effect.Put(), nullptr));
    UINT passes = 0;
    EXPECT_HRESULT_SUCCEEDED(effect->Begin(&passes, 0));
    // BeginPass applies the states of the pass and so hands the shader to the device; creating the
    // effect does not set it. The calls must nest as Begin, BeginPass, EndPass, End.
    EXPECT_HRESULT_SUCCEEDED(effect->BeginPass(0));
    effect->EndPass();
    effect->End();
}

// The number of operands can depend on the model: sincos takes two more constants in vs_2_0 than
// in vs_3_0, and texld has two operands in ps_1_4 but three in ps_2_0. The vertex texts also bring
// in relative addressing, rep and loop blocks and a predicate, which can add tokens to an
// instruction.
INSTANTIATE_TEST_SUITE_P(
    Models, AssembledShader,
    testing::Values(
        AssembledCase{"Vertex11", "vs_1_1\ndcl_position v0\ndef c9, 1, 0, 0.5, 2\nm4x4 oPos, v0, c0\n"
                                  "mov a0.x, c8.x\nmov oD0, c[a0.x + 1]\nexpp r1, c9.x\nmov oT0, r1\n"},
        AssembledCase{"Vertex20", "vs_2_0\ndcl_position v0\ndcl_texcoord0 v1\ndefi i0, 4, 0, 1, 0\n"
                                  "m4x4 oPos, v0, c0\nmov r0, c4\nrep i0\nadd r0, r0, c5\nendrep\n"
                                  "sincos r1.xy, v1.x, c6, c7\nmova a0.x, c8.x\nmov oT0, c[a0.x]\n"
                                  "mov oD0, r0\n"},
        AssembledCase{"Vertex2x",
                      "vs_2_x\ndcl_position v0\ndefb b0, true\nm4x4 oPos, v0, c0\n"
                      "setp_gt p0, c4, c5\n(p0) mov r0, c4\nif b0\nmov r0, c5\nendif\nmov oD0, r0\n"},
        AssembledCase{"Vertex30", "vs_3_0\ndcl_position v0\ndcl_position o0\ndcl_texcoord0 o1\n"
                                  "defi i0, 3, 0, 1, 0\nm4x4 o0, v0, c0\nmov r0, c4\nloop aL, i0\n"
                                  "add r0, r0, c[aL + 5]\nendloop\nsincos r1.xy, r0.x\nmov o1, r1\n"},
        AssembledCase{"Pixel11", "ps_1_1\ndef c1, 1, 0, 0, 1\ntex t0\ntexcoord t1\nmul r0, t0, c0\n"
                                 "lrp r0, c1, r0, t1\n"},
        AssembledCase{"Pixel12", "ps_1_2\ntex t0\ncmp r0, t0, c0, c1\n"},
        AssembledCase{"Pixel13",
                      "ps_1_3\ntex t0\ntexm3x2pad t1, t0_bx2\ntexm3x2tex t2, t0_bx2\nmov r0, t2\n"},
        AssembledCase{"Pixel14", "ps_1_4\ntexld r0, t0\ntexcrd r1.rgb, t1\nphase\ntexld r2, r0\n"
                                 "mul r0, r2, r1\n"},
        AssembledCase{"Pixel20", "ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\ndef c1, 0.5, 0, 0, 1\n"
                                 "mad r0, r0, c1.x, c0\nmov oC0, r0\n"},
        AssembledCase{"Pixel2x", "ps_2_x\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\ndsx r1, r0\nmov oC0, r1\n"},
        AssembledCase{"Pixel30", "ps_3_0\ndcl_texcoord0 v0.xy\ndcl_2d s0\ndefb b0, true\ntexld r0, v0, s0\n"
                                 "if b0\nmul r0, r0, c0\nendif\ntexldl r1, v0, s0\nadd oC0, r0, r1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExpressionCheck, ReadsAPreshaderOnItsOwn)
{
    Words preshader = Preshader();
    EXPECT_FALSE(CheckExpressionBytecode(AsBytes(preshader)));
    // Dropping the last word removes the end token, so the words that just passed now fail.
    preshader.pop_back();
    const BytecodeCheck fault = CheckExpressionBytecode(AsBytes(preshader));
    EXPECT_STREQ(fault ? fault->reason : "accepted", "no end token where a comment search ends");
}

} // namespace
