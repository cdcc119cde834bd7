#include "effects/image/LineBased.h"

#include <cmath>

namespace {

/// The line through two points, with a normal as long as the distance between them.
D3DXVECTOR3 LineThrough(const D3DXVECTOR2& p0, const D3DXVECTOR2& p1)
{
    return {p0.y - p1.y, p1.x - p0.x, p1.y * p0.x - p1.x * p0.y};
}

float NormalLength(const D3DXVECTOR3& line)
{
    return std::sqrt(line.y * line.y + line.x * line.x);
}

/// (x, y) over the picture, turned to a unit vector; 0 when there is no length.
D3DXVECTOR2 UnitOver(float x, float y, SizeF picture)
{
    D3DXVECTOR2 scaled(picture.width > 0 ? x / picture.width : 0,
                       picture.height > 0 ? y / picture.height : 0);
    const float length = std::sqrt(scaled.x * scaled.x + scaled.y * scaled.y);
    return length > 0 ? scaled / length : D3DXVECTOR2(0, 0);
}

} // namespace

void LW_LineBased::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(lineDirection.value);
    LW_CentralBased::ReadRecord(archive, 1);
}

void LW_LineBased::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kRecordName, 1);
    archive->WriteUInt(lineDirection.value);
    WriteCentreAndBase(archive);
}

void LW_LineBased::LoadEffect(const TextureRef& mask)
{
    LW_CentralBased::LoadEffect(mask);
    UpdateLines();
}

void LW_LineBased::UpdateLines()
{
    ComputeLines(true);
}

void LW_LineBased::UpdateLinesUnscaled()
{
    ComputeLines(false);
}

void LW_LineBased::ComputeLines(bool scaleNormal)
{
    const SizeF picture = PictureSize();
    if (!(picture.width > 0 && picture.height > 0))
        return;

    // The picture's y axis points down, the direction's up.
    const D3DXVECTOR3& c = centre.value;
    const D3DXVECTOR4& d = lineDirection.direction;
    const D3DXVECTOR4& n = lineDirection.normal;
    const D3DXVECTOR2 p0(c.x / picture.width, c.y / picture.height);
    const D3DXVECTOR2 p1((c.x + d.x) / picture.width, (c.y - d.y) / picture.height);
    const D3DXVECTOR2 p2((c.x + n.x) / picture.width, (c.y - n.y) / picture.height);

    const D3DXVECTOR3 along = LineThrough(p0, p1), across = LineThrough(p0, p2);
    const float alongLength = NormalLength(along), acrossLength = NormalLength(across);
    if (!(alongLength > 0 && acrossLength > 0))
        return;
    ln = along / alongLength;
    // Unscaled, Lt is divided by Ln's normal, which has unit length, and so keeps its own length.
    lt = across / (scaleNormal ? acrossLength : NormalLength(ln));
}

void LW_LineBased::SetLineParams(LW_ABRender& renderer)
{
    SetCommonParams(renderer);
    const SizeF picture = PictureSize();
    const D3DXVECTOR3& c = centre.value;
    SetFloats(centreParam_,
              {picture.width > 0 ? c.x / picture.width : 0, picture.height > 0 ? c.y / picture.height : 0});
    SetFloats(lnParam_, {ln.x, ln.y, ln.z});
    SetFloats(ltParam_, {lt.x, lt.y, lt.z});
    const D3DXVECTOR4& d = lineDirection.direction;
    const D3DXVECTOR4& n = lineDirection.normal;
    const D3DXVECTOR2 t = UnitOver(n.x, -n.y, picture), along = UnitOver(d.x, -d.y, picture);
    SetFloats(tParam_, {t.x, t.y});
    SetFloats(nParam_, {along.x, along.y});
}
