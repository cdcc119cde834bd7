#pragma once

#include "core/resources/FileData.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

// What the console tools share. Failures are exceptions, which RunTool prints.

using Arguments = std::vector<qmi_string>;

std::string ToUtf8(const qmi_string& text);
SharedBytes ReadInput(const qmi_string& path);
void WriteOutput(const qmi_string& path, ByteSpan bytes);

/// Calls the tool with the arguments after the program name, and returns the exit code.
int RunTool(int argc, wchar_t** argv, void (*tool)(const Arguments& arguments));
