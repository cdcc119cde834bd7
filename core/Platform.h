/*
 * Brings in the Windows and Direct3D 9 headers and fixes the string type of documents.
 */
#pragma once

#include <windows.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>
#include <string>

using qmi_string = std::wstring;
static_assert(sizeof(qmi_string::value_type) == 2, "documents store UTF-16 code units");
