#pragma once

#include "core/Platform.h"

#include <gmock/gmock.h>

constexpr D3DCOLOR kBlack = 0x000000;
constexpr D3DCOLOR kRed = 0xFF0000;
constexpr D3DCOLOR kGreen = 0x00FF00;
constexpr D3DCOLOR kBlue = 0x0000FF;
constexpr D3DCOLOR kYellow = 0xFFFF00;
constexpr D3DCOLOR kWhite = 0xFFFFFF;
constexpr D3DCOLOR kOpaque = 0xFF000000;

/// Red, green and blue within the few levels by which rasterizers differ.
MATCHER_P(IsColour, expected, (testing::Message() << "is about 0x" << std::hex << expected).GetString())
{
    *result_listener << "0x" << std::hex << arg;
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>(arg >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 4)
            return false;
    }
    return true;
}

/// For any vector type, by its x and y.
MATCHER_P2(IsAt, x, y, "")
{
    *result_listener << arg.x << ", " << arg.y;
    return std::abs(arg.x - static_cast<float>(x)) < 0.01f && std::abs(arg.y - static_cast<float>(y)) < 0.01f;
}

inline D3DXVECTOR3 Transformed(const D3DXVECTOR3& point, const D3DXMATRIX& matrix)
{
    D3DXVECTOR3 result;
    return *D3DXVec3TransformCoord(&result, &point, &matrix);
}

/// Whether the condition comes true within the time; the thread's messages are dispatched meanwhile.
template <class Condition>
bool Eventually(Condition condition, DWORD milliseconds = 60'000)
{
    for (const DWORD began = GetTickCount(); !condition(); Sleep(10)) {
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
            DispatchMessageW(&message);
        if (GetTickCount() - began > milliseconds)
            return false;
    }
    return true;
}
