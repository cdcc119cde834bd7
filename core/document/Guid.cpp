/*
 * Creates GUIDs and converts them to and from their registry text. Parsing walks the text against
 * a fixed pattern, gathers the digits into bytes in text order and then reorders them to match the
 * GUID's layout in memory.
 */
#include "core/document/Guid.h"

#include <objbase.h>

#include <algorithm>

namespace {

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

} // namespace

GUID NewGuid()
{
    GUID guid{};
    CoCreateGuid(&guid);
    return guid;
}

qmi_string GuidToText(const GUID& guid)
{
    wchar_t text[64]{};
    StringFromGUID2(guid, text, std::size(text));
    return text;
}

std::optional<GUID> GuidFromText(std::wstring_view text)
{
    constexpr std::wstring_view form = L"{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    // Equal lengths let the loop below index both strings with one counter.
    if (text.size() != form.size())
        return std::nullopt;

    uint8_t bytes[sizeof(GUID)]{};
    size_t digits = 0;
    for (size_t i = 0; i < form.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (form[i] == L'x' && digit >= 0) {
            // Two digits share a byte, the high one first: for \"A3\" the byte becomes 0x0A and
            // then 0xA3.
            uint8_t& byte = bytes[digits++ / 2];
            byte = static_cast<uint8_t>(byte << 4 | digit);
        } else if (form[i] == L'x' || form[i] != text[i]) {
            return std::nullopt;
        }
    }

    // The first three groups are little-endian numbers in memory.
    std::reverse(bytes, bytes + 4);
    // For the group 0506 the bytes 05 06 become 06 05; the last eight bytes stay in text order.
    std::reverse(bytes + 4, bytes + 6);
    std::reverse(bytes + 6, bytes + 8);
    GUID guid;
    std::memcpy(&guid, bytes, sizeof guid);
    return guid;
}
