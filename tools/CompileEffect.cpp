// Builds a Direct3D 9 effect binary from the text form that tools/effect/README.md describes.
#include "tools/effect/EffectParser.h"
#include "tools/effect/EffectWriter.h"
#include "tools/support/Tool.h"

namespace {

// Parsing and encoding finish before WriteOutput is entered, so a fault in the text leaves an
// existing output file as it was.
void CompileEffect(const Arguments& arguments)
{
    if (arguments.size() != 2)
        throw std::runtime_error("usage: compile_effect SOURCE OUTPUT");

    const SharedBytes source = ReadInput(arguments[0]);
    try {
        WriteOutput(arguments[1], WriteEffect(ParseEffect({source.data(), source.data() + source.size()})));
    } catch (const EffectError& error) {
        // Gives the form SOURCE:LINE: message, such as glow.txt:12: expected ';'. Other exceptions
        // carry no line and pass through unchanged.
        throw std::runtime_error(ToUtf8(arguments[0]) + ':' + std::to_string(error.line) + ": " +
                                 error.what());
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    return RunTool(argc, argv, CompileEffect);
}
