// The device's shader reader and D3DX's constant-table and preshader readers trust their input: they walk
// tokens until an end token and follow every size they meet. This walks the same tokens with bounds, the
// way each of those readers would, and refuses what would lead any of them outside the bytes.
#include "core/resources/ShaderCheck.h"

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kEndToken = 0x0000FFFF;
constexpr uint32_t kCommentOpcode = 0xFFFE;
constexpr uint32_t kParameterBit = 0x80000000;
constexpr uint32_t kRelativeBit = 1u << 13;
constexpr uint32_t kPredicatedBit = 1u << 28;

constexpr uint32_t FourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

constexpr uint32_t kConstantTable = FourCC("CTAB");
constexpr uint32_t kPreshader = FourCC("PRES");
constexpr uint32_t kLiterals = FourCC("CLIT");
constexpr uint32_t kExpressionCode = FourCC("FXLC");

constexpr uint32_t kExpressionVersion = 0x4658; // "FX"

/// Register offsets in a preshader count components. No shader model has this many constants.
constexpr uint32_t kMaxPreshaderComponent = 4 * 8192;
/// Of booleans, integer vectors, float vectors and samplers: the most that a Direct3D 9 shader has.
constexpr std::array<uint32_t, 4> kRegisterFiles{16, 16, 8192, 16};
/// Constants that one table may expand to: more than the registers of any shader.
constexpr uint64_t kMaxConstantExpansion = 1 << 16;
/// Structures nest in constant tables; a real one is a few levels deep.
constexpr int kMaxTypeDepth = 16;

[[noreturn]] void Fail(const char* reason, size_t offset)
{
    throw BytecodeFault{reason, offset};
}

/// 32-bit tokens over bytes that need not be aligned; offsets are of the bytes given to the check.
class Tokens {
public:
    Tokens(ByteSpan bytes, size_t base) : bytes_(bytes), base_(base) {}

    size_t Count() const { return bytes_.size() / sizeof(uint32_t); }
    uint32_t operator[](size_t index) const
    {
        uint32_t word;
        std::memcpy(&word, bytes_.data() + index * sizeof(uint32_t), sizeof word);
        return word;
    }
    size_t Offset(size_t index) const { return base_ + index * sizeof(uint32_t); }
    /// The words from `first` on, `count` of them.
    Tokens Part(size_t first, size_t count) const
    {
        return {bytes_.subspan(first * sizeof(uint32_t), count * sizeof(uint32_t)), Offset(first)};
    }
    ByteSpan Bytes(size_t first, size_t count) const
    {
        return bytes_.subspan(first * sizeof(uint32_t), count * sizeof(uint32_t));
    }

private:
    ByteSpan bytes_;
    size_t base_;
};

uint32_t CommentSize(uint32_t token)
{
    return (token >> 16) & 0x7FFF;
}

bool IsComment(uint32_t token)
{
    return (token & 0xFFFF) == kCommentOpcode;
}

/// The words after the comment token at `index`, which must lie inside the tokens.
uint32_t CheckedCommentSize(const Tokens& tokens, size_t index, const char* tooLong)
{
    const uint32_t token = tokens[index];
    if (token & kParameterBit)
        Fail("a comment token with its top bit set", tokens.Offset(index));
    if (CommentSize(token) >= tokens.Count() - index)
        Fail(tooLong, tokens.Offset(index));
    return CommentSize(token);
}

/// D3DX looks for a comment by stepping a token at a time from after the version and jumping over whatever
/// looks like a comment, until it meets an end token; it must meet one inside the bytes.
void CheckCommentSearch(const Tokens& tokens, size_t version)
{
    size_t index = version + 1;
    while (index < tokens.Count()) {
        const uint32_t token = tokens[index];
        if (token == kEndToken)
            return;
        if (IsComment(token)) {
            // It reads the code after the token whatever the size.
            if (std::max(CommentSize(token), 1u) >= tokens.Count() - index)
                Fail("a comment search would run past the end", tokens.Offset(index));
            index += CommentSize(token);
        }
        ++index;
    }
    Fail("no end token where a comment search ends", tokens.Offset(index));
}

/// Reads a constant table; offsets inside it count from its start.
class ConstantTableReader {
public:
    ConstantTableReader(ByteSpan table, size_t base) : table_(table), base_(base) {}

    void Read()
    {
        // Size, creator, version, constant count, constant info, flags, target.
        if (Word(0) != 28)
            Fail("a constant table header of the wrong size", base_);
        Text(Word(4));
        const uint32_t constants = Word(12);
        const uint32_t info = Word(16);
        Text(Word(24));
        Within(info, uint64_t(constants) * 20);
        budget_ = table_.size() / sizeof(uint32_t) + kMaxConstantExpansion;
        for (uint32_t i = 0; i < constants; ++i) {
            const size_t entry = info + size_t(i) * 20;
            Text(Word(entry));
            const uint32_t registers = Word(entry + 4);
            const uint32_t set = registers & 0xFFFF;
            if (set >= kRegisterFiles.size())
                Fail("an unknown register set", base_ + entry + 4);
            // D3DX keeps the boolean registers in a fixed array.
            if ((registers >> 16) + (Word(entry + 8) & 0xFFFF) > kRegisterFiles[set])
                Fail("a constant past its register file", base_ + entry + 4);
            const uint32_t typeInfo = Word(entry + 12);
            const uint64_t bytes = ReadType(typeInfo, 0).bytes;
            if (const uint32_t defaults = Word(entry + 16); defaults != 0)
                Within(defaults, bytes);
        }
    }

private:
    uint32_t Word(size_t offset) const
    {
        if (offset > table_.size() || table_.size() - offset < sizeof(uint32_t))
            Fail("a constant table entry past its end", base_ + offset);
        uint32_t word;
        std::memcpy(&word, table_.data() + offset, sizeof word);
        return word;
    }
    uint16_t Half(size_t offset, int which) const { return uint16_t(Word(offset) >> (16 * which)); }

    void Within(size_t offset, uint64_t size) const
    {
        if (offset > table_.size() || table_.size() - offset < size)
            Fail("a constant table block past its end", base_ + offset);
    }

    void Text(size_t offset) const
    {
        if (offset >= table_.size() || !std::memchr(table_.data() + offset, 0, table_.size() - offset))
            Fail("a constant table name without its end", base_ + offset);
    }

    struct TypeSize {
        uint64_t bytes;
        /// D3DX makes a constant for each element and member, and again for each element of an array.
        uint64_t constants;
    };

    /// Class, type, rows, columns, elements, members, member info.
    TypeSize ReadType(size_t offset, int depth)
    {
        if (depth > kMaxTypeDepth)
            Fail("constant types nested too deeply", base_ + offset);
        Spend(1, offset);
        Within(offset, 16);
        const uint32_t typeClass = Half(offset, 0);
        if (typeClass > D3DXPC_STRUCT)
            Fail("an unknown constant class", base_ + offset);
        const uint64_t rows = Half(offset + 4, 0);
        const uint64_t columns = Half(offset + 4, 1);
        const uint64_t elements = std::max<uint64_t>(Half(offset + 8, 0), 1);
        const uint32_t members = Half(offset + 8, 1);
        const uint32_t memberInfo = Word(offset + 12);
        TypeSize size{4 * rows * columns, 1};
        if (typeClass == D3DXPC_STRUCT) {
            Within(memberInfo, uint64_t(members) * 8);
            size.bytes = 0;
            for (uint32_t i = 0; i < members; ++i) {
                const size_t member = memberInfo + size_t(i) * 8;
                Text(Word(member));
                const TypeSize memberSize = ReadType(Word(member + 4), depth + 1);
                size.bytes += memberSize.bytes;
                size.constants += memberSize.constants;
            }
        }
        if (elements > 1) {
            Spend(elements * size.constants, offset);
            size.constants *= elements;
        }
        size.bytes *= elements;
        return size;
    }

    void Spend(uint64_t constants, size_t offset)
    {
        if (constants > budget_)
            Fail("constant types that expand past any register file", base_ + offset);
        budget_ -= constants;
    }

    ByteSpan table_;
    size_t base_;
    uint64_t budget_ = 0;
};

void CheckTable(const Tokens& comment)
{
    ConstantTableReader(comment.Bytes(0, comment.Count()), comment.Offset(0)).Read();
}

/// A preshader instruction's operand: a relative flag, the index register when it is set, the register.
size_t ReadOperand(const Tokens& code, size_t index, bool output)
{
    if (index >= code.Count())
        Fail("a preshader instruction past its block", code.Offset(index));
    const uint32_t relative = code[index];
    if (relative > 1 || (relative && output))
        Fail("an unknown preshader addressing mode", code.Offset(index));
    const size_t registers = relative ? 2 : 1;
    if (code.Count() - index - 1 < registers * 2)
        Fail("a preshader instruction past its block", code.Offset(index));
    for (size_t r = 0; r < registers; ++r) {
        const size_t at = index + 1 + r * 2;
        // Immediates, inputs, outputs (float, bool, int) and temporaries.
        constexpr std::array kKnownTable{false, true, true, false, true, true, true, true};
        if (code[at] >= kKnownTable.size() || !kKnownTable[code[at]])
            Fail("an unknown preshader register table", code.Offset(at));
        if (code[at + 1] >= kMaxPreshaderComponent)
            Fail("a preshader register past any shader's", code.Offset(at + 1));
    }
    return index + 1 + registers * 2;
}

bool IsKnownExpressionOpcode(uint32_t opcode, uint32_t inputs)
{
    if (opcode >= 0x100 && opcode <= 0x10C)
        return opcode != 0x102 && inputs == 1;
    if (opcode >= 0x200 && opcode <= 0x208)
        return opcode != 0x207 && inputs == 2;
    switch (opcode) {
    case 0x000:
        return inputs == 0;
    case 0x300:
        return inputs == 3;
    case 0x500: // dot
        return inputs == 2;
    case 0x70E: // dot with swizzles, of three or four components
        return inputs == 6 || inputs == 8;
    default:
        return false;
    }
}

/// The preshader's instructions: their count, then opcode, input count, inputs and output of each.
void CheckExpressionCode(const Tokens& code)
{
    if (code.Count() == 0)
        Fail("a preshader code block without its count", code.Offset(0));
    const uint32_t count = code[0];
    if (count > (code.Count() - 1) / 2)
        Fail("more preshader instructions than their block holds", code.Offset(0));
    size_t index = 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (code.Count() - index < 2)
            Fail("a preshader instruction past its block", code.Offset(index));
        const uint32_t instruction = code[index];
        const uint32_t inputs = code[index + 1];
        const uint32_t opcode = (instruction & 0x7FF00000) >> 20;
        const uint32_t components = instruction & 0xFFFF;
        if (components < 1 || components > 4)
            Fail("a preshader instruction of an unknown width", code.Offset(index));
        if (!IsKnownExpressionOpcode(opcode, inputs))
            Fail("an unknown preshader instruction", code.Offset(index));
        index += 2;
        for (uint32_t input = 0; input <= inputs; ++input)
            index = ReadOperand(code, index, input == inputs);
    }
}

/// The comments of a preshader, from its version to its end token or the end of its words.
void CheckExpressionStream(const Tokens& stream)
{
    if (stream.Count() == 0 || stream[0] >> 16 != kExpressionVersion)
        Fail("a preshader without its version", stream.Offset(0));
    size_t index = 1;
    while (index < stream.Count() && stream[index] != kEndToken) {
        if (!IsComment(stream[index]))
            Fail("a preshader token that is not a comment", stream.Offset(index));
        const uint32_t size = CheckedCommentSize(stream, index, "a comment longer than its preshader");
        if (size > 0) {
            const Tokens body = stream.Part(index + 2, size - 1);
            if (stream[index + 1] == kConstantTable)
                CheckTable(body);
            else if (stream[index + 1] == kExpressionCode)
                CheckExpressionCode(body);
            else if (stream[index + 1] == kLiterals &&
                     (body.Count() == 0 || body[0] > (body.Count() - 1) / 2))
                Fail("more preshader literals than their block holds", body.Offset(0));
        }
        index += size + 1;
    }
}

/// What follows an instruction token.
enum class Operand : uint8_t {
    kRegister, // may carry a relative-address token from shader model 2_0 on
    kValue,    // a literal, or the usage of a declaration
};

struct Layout {
    uint8_t registers = 0;
    uint8_t values = 0;
    bool known = false;
};

/// The operands of each opcode, by the shader's version; unknown opcodes give !known.
Layout OperandsOf(uint32_t opcode, uint32_t major, uint32_t minor, bool pixel)
{
    const auto registers = [](uint8_t count) { return Layout{count, 0, true}; };
    switch (opcode) {
    case 0:      // nop
    case 28:     // ret
    case 29:     // endloop
    case 39:     // endrep
    case 42:     // else
    case 43:     // endif
    case 44:     // break
    case 0xFFFD: // phase
        return registers(0);
    case 25: // call
    case 30: // label
    case 38: // rep
    case 40: // if
    case 65: // texkill
    case 87: // texdepth
    case 96: // breakp
        return registers(1);
    case 1:
    case 6:
    case 7:
    case 14:
    case 15:
    case 16:
    case 19:
    case 35:
    case 36:
    case 46:
    case 67:
    case 68:
    case 69:
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 77:
    case 78:
    case 79:
    case 82:
    case 83:
    case 84:
    case 85:
    case 86:
    case 91:
    case 92:
    case 26:
    case 27:
    case 41:
    case 45:
        return registers(2);
    case 2:
    case 3:
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 17:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 32:
    case 33:
    case 76:
    case 89:
    case 94:
    case 95:
        return registers(3);
    case 4:
    case 18:
    case 34:
    case 80:
    case 88:
    case 90:
        return registers(4);
    case 93: // texldd
        return registers(5);
    case 37: // sincos: two constants with it before shader model 3_0
        return registers(major >= 3 ? 2 : 4);
    case 64: // texcoord, texcrd
        return registers(pixel && major == 1 && minor == 4 ? 2 : 1);
    case 66: // tex, texld
        return registers(major >= 2 ? 3 : (minor == 4 ? 2 : 1));
    case 31: // dcl: usage, register
        return {1, 1, true};
    case 81: // def
    case 48: // defi
        return {1, 4, true};
    case 47: // defb
        return {1, 1, true};
    default:
        return {};
    }
}

class ShaderReader {
public:
    ShaderReader(const Tokens& tokens, ShaderKind kind) : tokens_(tokens), kind_(kind) {}

    void Read()
    {
        if (tokens_.Count() < 2)
            Fail("a shader shorter than its version and end token", 0);
        ReadVersion(tokens_[0]);
        size_t index = 1;
        while (true) {
            if (index >= tokens_.Count())
                Fail("no end token before the shader ends", tokens_.Offset(index));
            const uint32_t token = tokens_[index];
            if (token == kEndToken)
                break;
            index = IsComment(token) ? ReadComment(index) : ReadInstruction(index);
        }
        CheckCommentSearch(tokens_, 0);
    }

private:
    void ReadVersion(uint32_t version)
    {
        major_ = (version >> 8) & 0xFF;
        minor_ = version & 0xFF;
        const bool pixel = version >> 16 == 0xFFFF;
        if (!pixel && version >> 16 != 0xFFFE)
            Fail("no shader version", 0);
        if (pixel != (kind_ == ShaderKind::kPixel))
            Fail("a shader of the other kind", 0);
        const bool known = (major_ == 1 && minor_ >= 1 && minor_ <= (pixel ? 4u : 1u)) ||
                           (major_ == 2 && minor_ <= 1) || (major_ == 3 && minor_ == 0);
        if (!known)
            Fail("an unknown shader model", 0);
    }

    size_t ReadComment(size_t index)
    {
        const uint32_t size = CheckedCommentSize(tokens_, index, "a comment longer than the shader");
        if (size > 0) {
            const Tokens body = tokens_.Part(index + 2, size - 1);
            if (tokens_[index + 1] == kConstantTable) {
                CheckTable(body);
            } else if (tokens_[index + 1] == kPreshader) {
                CheckExpressionStream(body);
                // D3DX looks for the preshader's constant table from its version to an end token, which may
                // lie beyond the block.
                CheckCommentSearch(tokens_, index + 2);
            }
        }
        return index + 1 + size;
    }

    size_t ReadInstruction(size_t index)
    {
        const uint32_t token = tokens_[index];
        if (token & kParameterBit)
            Fail("a parameter token where an instruction belongs", tokens_.Offset(index));
        const uint32_t opcode = token & 0xFFFF;
        const Layout layout = OperandsOf(opcode, major_, minor_, kind_ == ShaderKind::kPixel);
        if (!layout.known)
            Fail("an unknown instruction", tokens_.Offset(index));

        size_t next = index + 1;
        const auto take = [&](bool isRegister) {
            if (next >= tokens_.Count())
                Fail("an instruction past the end of the shader", tokens_.Offset(next));
            const uint32_t operand = tokens_[next++];
            if (isRegister && major_ >= 2 && (operand & kRelativeBit))
                ++next;
            // Shader model 1 has no lengths: readers find the next instruction by the top bit.
            if (major_ == 1 && isRegister && !(operand & kParameterBit))
                Fail("an operand token without its top bit", tokens_.Offset(next - 1));
        };
        const bool declaration = opcode == 31;
        if (declaration)
            take(false);
        for (int i = 0; i < layout.registers; ++i) {
            take(true);
            if (i == 0 && major_ >= 2 && (token & kPredicatedBit))
                take(true);
        }
        for (int i = declaration ? 1 : 0; i < layout.values; ++i)
            take(false);
        if (next > tokens_.Count())
            Fail("an instruction past the end of the shader", tokens_.Offset(index));
        if (major_ >= 2 && ((token >> 24) & 0xF) != next - index - 1)
            Fail("an instruction length that disagrees with its operands", tokens_.Offset(index));
        return next;
    }

    const Tokens& tokens_;
    ShaderKind kind_;
    uint32_t major_ = 0;
    uint32_t minor_ = 0;
};

template <class Read>
BytecodeCheck Checked(Read read)
{
    try {
        read();
    } catch (const BytecodeFault& fault) {
        return fault;
    }
    return std::nullopt;
}

} // namespace

BytecodeCheck CheckShaderBytecode(ByteSpan bytes, ShaderKind kind)
{
    return Checked([&] {
        const Tokens tokens(bytes, 0);
        ShaderReader(tokens, kind).Read();
    });
}

BytecodeCheck CheckExpressionBytecode(ByteSpan bytes)
{
    return Checked([&] {
        const Tokens tokens(bytes, 0);
        CheckExpressionStream(tokens);
        CheckCommentSearch(tokens, 0);
    });
}

BytecodeCheck CheckConstantTable(ByteSpan table)
{
    return Checked([&] { ConstantTableReader(table, 0).Read(); });
}
