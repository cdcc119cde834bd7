#include "tests/support/Bytes.h"

#include <bit>

Bytes& Bytes::Hex(std::string_view digits)
{
    std::string packed(digits);
    std::erase(packed, ' ');
    for (size_t i = 0; i < packed.size(); i += 2)
        push_back(static_cast<uint8_t>(std::stoi(packed.substr(i, 2), nullptr, 16)));
    return *this;
}

Bytes& Bytes::Raw(ByteSpan bytes)
{
    std::ranges::copy(bytes, std::back_inserter(*this));
    return *this;
}

Bytes& Bytes::Ascii(std::string_view text)
{
    std::ranges::copy(text, std::back_inserter(*this));
    return *this;
}

Bytes& Bytes::Int(std::initializer_list<int64_t> values, int width)
{
    for (int64_t value : values) {
        for (int i = 0; i < width; ++i)
            push_back(static_cast<uint8_t>(value >> 8 * i));
    }
    return *this;
}

Bytes& Bytes::Float(std::initializer_list<float> values)
{
    for (float value : values)
        Int({std::bit_cast<uint32_t>(value)});
    return *this;
}

Bytes& Bytes::Text(std::string_view text)
{
    Hex("FF FE FF").Int({std::ssize(text)}, 1);
    for (char c : text)
        Int({c}, 2);
    return *this;
}

Bytes& Bytes::DefaultObjectBase()
{
    Head("LW_ABObj_Constructor", 4).Text("").Int({100});
    Head("QMI_RenderObjData", 1).Text(kNullGuidText);
    Head("QMI_SmartTiming", 1).Int({0, 0, 0});
    return Head("QMI_ContinuesTimeLine", 1).Head("QMI_Timing", 1);
}

GuardedBytes::GuardedBytes(ByteSpan bytes)
{
    constexpr size_t kPage = 4096;
    const size_t readable = (bytes.size() / kPage + 1) * kPage;
    block_ = VirtualAlloc(nullptr, readable + kPage, MEM_RESERVE, PAGE_NOACCESS);
    auto* end = static_cast<uint8_t*>(VirtualAlloc(block_, readable, MEM_COMMIT, PAGE_READWRITE)) + readable;
    std::ranges::copy(bytes, end - bytes.size());
    copy_ = {end - bytes.size(), end};
}
