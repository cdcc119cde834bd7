/*
 * Result codes for the host's own failures. The literal ones have the top bit set, so FAILED
 * catches them like system codes, and the media code is shared with DocumentError.
 */
#pragma once

#include "core/document/DocumentError.h"

constexpr HRESULT kErrNoDirect3D = 0x82000001;
constexpr HRESULT kErrNoCompatibleDevice = 0x82000003;
constexpr HRESULT kErrNoHardwareDevice = 0x82000005;
constexpr HRESULT kErrHardwareIncompatible = 0x82000006;
constexpr HRESULT kErrNoWindow = 0x82000007;
constexpr HRESULT kErrNoWindowedHardware = 0x82000009;
constexpr HRESULT kErrMediaNotFound = DocumentError::code;
constexpr HRESULT kErrResetFailed = 0x8200000C;
constexpr HRESULT kErrDeviceObjects = 0x8200000D;
constexpr HRESULT kErrCreateDevice = 0x8200000E;
constexpr HRESULT kErrNoPreview = 0x8200000F;
