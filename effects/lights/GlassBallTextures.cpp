/*
 * Computes the texels of three managed textures on the CPU: the slopes of a hemisphere, a circular
 * mask and a vertical blend of two colours. Each builder drops its old texture, creates a new one,
 * then locks and fills its top level row by row. When creation or locking fails the builder
 * returns E_FAIL, and the old texture is gone by then.
 */
#include "core/render/TextureLock.h"
#include "effects/lights/GlassBallLight.h"

#include <cmath>

namespace {

constexpr unsigned kBumpSize = 256;
constexpr unsigned kMaskSize = 1024;
constexpr int kMaskRadiusSquared = 508 * 508;
constexpr unsigned kGradientSize = 256;

/// The height of a hemisphere of radius 128 over the bump map, 0 outside it.
double HemisphereHeight(int row, int column)
{
    const int r = row - 128, c = column - 128;
    const int squared = r * r + c * c;
    return squared <= 16384 ? std::sqrt(16384.0 - squared) : 0.0;
}

/// The slope towards a neighbour as an offset: pi / 2 gives 25600.
int16_t SlopeOffset(double height, double neighbour)
{
    // The arc tangent stays below pi / 2, so the result fits int16_t with room to spare. At the
    // ball's centre the heights 128 and sqrt(16383) differ by about 0.0039, which gives 63.
    return static_cast<int16_t>(std::atan(height - neighbour) * 16297.466);
}

HRESULT CreateManaged(TextureRef& holder, unsigned side, D3DFORMAT format)
{
    holder.Reset();
    return CurrentDevice()->CreateTexture(side, side, 1, 0, format, D3DPOOL_MANAGED, holder.Put(), nullptr);
}

} // namespace

HRESULT LW_GlassBallLight::BuildBumpTexture()
{
    if (FAILED(CreateManaged(bumpMap_, kBumpSize, D3DFMT_V16U16)))
        return E_FAIL;
    const TextureLock<int16_t[2]> texels(bumpMap_.Get());
    if (!texels)
        return E_FAIL;
    for (int row = 0; row < static_cast<int>(kBumpSize); ++row) {
        const auto line = texels.Row(row);
        for (int column = 0; column < static_cast<int>(kBumpSize); ++column) {
            const bool last = column == static_cast<int>(kBumpSize) - 1;
            const double height = HemisphereHeight(row, column);
            // The last column is compared with itself, so both its slopes are 0. The last row
            // needs no such case, because the height at row 256 is computed rather than read and
            // comes out as 0.
            line[column][0] = SlopeOffset(height, last ? height : HemisphereHeight(row, column + 1));
            line[column][1] = SlopeOffset(height, last ? height : HemisphereHeight(row + 1, column));
        }
    }
    return S_OK;
}

HRESULT LW_GlassBallLight::BuildCircleMask()
{
    if (FAILED(CreateManaged(circleMask_, kMaskSize, D3DFMT_A8)))
        return E_FAIL;
    const TextureLock<uint8_t> texels(circleMask_.Get());
    if (!texels)
        return E_FAIL;
    for (int row = 0; row < static_cast<int>(kMaskSize); ++row) {
        const auto line = texels.Row(row);
        for (int column = 0; column < static_cast<int>(kMaskSize); ++column) {
            const int r = row - 512, c = column - 512;
            // In row 512, column 1020 lies exactly on the radius and gets 0, while column 1021
            // gets 255.
            line[column] = r * r + c * c <= kMaskRadiusSquared ? 0 : 255;
        }
    }
    return S_OK;
}

HRESULT LW_GlassBallLight::BuildGradientTexture()
{
    gradient_.Reset();
    if (FAILED(D3DXCreateTexture(CurrentDevice(), kGradientSize, kGradientSize, 0, 0, D3DFMT_A8R8G8B8,
                                 D3DPOOL_MANAGED, gradient_.Put())))
        return E_FAIL;

    const auto channel = [](COLORREF colour, int shift) {
        return static_cast<float>(colour >> shift & 0xFF);
    };
    const COLORREF top = gradientTop.value, bottom = gradientBottom.value;
    {
        // The lock's scope ends with this block, before D3DXFilterTexture works on the same
        // texture.
        const TextureLock<D3DCOLOR> texels(gradient_.Get());
        if (!texels)
            return E_FAIL;
        for (unsigned row = 0; row < kGradientSize; ++row) {
            // Dividing by 255 lets row 255 reach the bottom colour exactly. A channel going from 0
            // to 100 is 25.1 at row 64 and is stored as 25.
            const float share = static_cast<float>(row) / 255;
            D3DCOLOR packed = 0;
            // COLORREF keeps red lowest; the texel keeps it highest.
            for (const auto& [from, to] : {std::pair{0, 16}, {8, 8}, {16, 0}}) {
                const float a = channel(top, from), b = channel(bottom, from);
                packed |= static_cast<D3DCOLOR>(Truncate(a + (b - a) * share)) << to;
            }
            std::ranges::fill(texels.Row(row), packed);
        }
    }
    // The smaller levels are filtered from the top one rather than left undefined.
    D3DXFilterTexture(gradient_.Get(), nullptr, 0, D3DX_DEFAULT);
    return S_OK;
}
