/*
 * Gives console tools their file access, text conversion and outer error handling. File failures
 * become exceptions carrying the path, and RunTool turns those into a line on stderr and exit code
 * 1.
 */
#include "tools/support/Tool.h"

std::string ToUtf8(const qmi_string& text)
{
    // Three bytes per UTF-16 unit is the most UTF-8 needs; a surrogate pair takes four for its two
    // units. The result is then cut to the length written: "é" reserves 3 and keeps 2. Empty text
    // yields 0 and stays empty.
    std::string result(text.size() * 3, '\0');
    result.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), text.size(), result.data(), result.size(),
                                      nullptr, nullptr));
    return result;
}

SharedBytes ReadInput(const qmi_string& path)
{
    const std::optional<SharedBytes> bytes = ReadWholeFile(path);
    if (!bytes)
        throw std::runtime_error("cannot read " + ToUtf8(path));
    return *bytes;
}

void WriteOutput(const qmi_string& path, ByteSpan bytes)
{
    if (!WriteWholeFile(path, bytes))
        throw std::runtime_error("cannot write " + ToUtf8(path));
}

int RunTool(int argc, wchar_t** argv, void (*tool)(const Arguments& arguments))
{
    try {
        tool(Arguments(argv + 1, argv + argc));
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
