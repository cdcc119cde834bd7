/*
 * Loads, saves, updates and draws texts kept as ready-made images, including ones that scroll
 * through their quad and ones that react to the mouse. A derived record holds its own head and
 * fields, then a nested text record with a head of its own, which ends with the base record.
 * ReloadEffect has to fetch the effect, its handles and the image before anything can be drawn,
 * because PrepareText refuses without an effect or image. UpdateSprite then sets place, colour and
 * texture range, and SetEffectParams draws the batch.
 */
#include "sprites/text/TextConstructors.h"

#include "core/document/DocumentError.h"
#include "core/document/Guid.h"
#include "core/render/PictureLayout.h"
#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "sprites/ParticleGeomArray.h"
#include "sprites/SpriteEntry.h"

#include <cmath>

namespace {

/// A window point, in back-buffer pixels, as a point of the picture under the screen camera. False for a view
/// quad without area.
bool ScreenToPicture(const ViewportInfo& view, const ScreenCamera& camera, float x, float y, D3DXVECTOR2& out)
{
    const auto& corners = view.quad.corners;
    const float left = corners[0].x, right = corners[3].x, top = corners[1].y, bottom = corners[2].y;
    if (right == left || bottom == top)
        return false;
    const float d = camera.viewScale;
    // The point's fraction across the view quad is scaled to the view size, then taken back
    // through the camera. With left 0, right 800, width 800, camera scale 2 and viewScale 4, x =
    // 200 gives 200 * 0.5 = 100 before offset and shift are subtracted.
    out.x = static_cast<float>(view.width) * (x - left) / (right - left) * (camera.scale.x / d) -
            (camera.offset.x / d + camera.viewShift.x);
    out.y = static_cast<float>(view.height) * (y - top) / (bottom - top) * (camera.scale.y / d) -
            (camera.offset.y / d + camera.viewShift.y);
    return true;
}

} // namespace

LW_StaticTextConstructor::LW_StaticTextConstructor()
{
    colour.value = 0x0000FF;
    timing.mode.value = QMI_SmartTiming::FadeOpacity;
    timing.flags |= 1;
    // Gives each new text its own key, so that its image does not share an entry with another's. A
    // version 3 record overwrites the key; older records leave this one in place.
    textKey.id = NewGuid();
}

void LW_StaticTextConstructor::ReadTextRecord(IOF_Archive& archive)
{
    // The nested head carries the text's own version, which is independent of the version of a
    // derived record around it.
    LW_StaticTextConstructor::ReadRecord(archive, archive.ReadHead());
}

void LW_StaticTextConstructor::ReadRecord(IOF_Archive& archive, int version)
{
    if (version < 1 || version > kVersion)
        throw DocumentError("unknown version of a text");
    archive->ReadInt(textParam1.value);
    archive->ReadInt(textParam2.value);
    archive->ReadString(text.value);
    FontData& data = font.value;
    archive->ReadInt(data.height);
    unsigned weight;
    archive->ReadUInt(weight);
    data.weight = static_cast<int>(weight);
    archive->ReadInt(data.italic);
    archive->ReadString(data.face);
    unsigned fadeIn = 0, fadeOut = 0, shown = 0, hidden = 0;
    // Only version 1 stores these four values, with fade-out before shown. They sit ahead of the
    // base record, so leaving them unread would misplace everything after them.
    if (version == 1)
        for (unsigned* value : {&fadeIn, &fadeOut, &shown, &hidden})
            archive->ReadUInt(*value);
    if (version >= 3)
        textKey.Read(archive);
    LW_StatBaseFXCtrl::ReadRecord(archive, archive.ReadHead());

    // Old texts kept their times in milliseconds, and one always shown had none. The base record has set the
    // timing by now.
    if (shown != 0)
        InstallMillisecondTimeline(timing, fadeIn, shown, fadeOut, hidden);
}

void LW_StaticTextConstructor::WriteTextRecord(IOF_Archive& archive) const
{
    // Although const, this changes the resource manager, which receives a copy of the image at the
    // object's size. Without a manager, an image or a copy, the record is still written and names
    // the key alone.
    if (LW_DocResManager* resources = TlsDocResManager.Get(); resources && textTexture)
        if (const TextureRef copy =
                textTexture.MakeResizedCopy(width.value, height.value, textTexture.Desc().Format))
            resources->AddGuidTexture(textKey, copy);

    archive.WriteHead(LW_StaticTextConstructor::kClassName, kVersion);
    archive->WriteInt(textParam1.value);
    archive->WriteInt(textParam2.value);
    archive->WriteString(text.value);
    const FontData& data = font.value;
    archive->WriteInt(data.height);
    archive->WriteUInt(static_cast<unsigned>(data.weight));
    archive->WriteInt(data.italic);
    archive->WriteString(data.face);
    textKey.Write(archive);
    LW_StatBaseFXCtrl::Save(archive);
}

void LW_StaticTextConstructor::Save(IOF_Archive& archive) const
{
    WriteTextRecord(archive);
}

void LW_StaticTextConstructor::ReloadEffect()
{
    LW_StatBaseFXCtrl::ReloadEffect();
    LW_DocResManager* resources = TlsDocResManager.Get();
    textTexture = resources ? resources->GetGuidTexture(textKey) : TextureRef();
    // Handles belong to one effect, so the old ones are dropped even if no new effect is there to
    // fill them.
    handles = {};
    if (ID3DXEffect* e = effect.Get()) {
        handles.texture = e->GetParameterByName(nullptr, "Texture1");
        handles.common = e->GetTechniqueByName("CommonVretexColor");
        handles.scroll = e->GetTechniqueByName("ScrollText");
    }
}

void LW_StaticTextConstructor::UpdateSprite(SpriteEntry& sprite)
{
    sprite.pos = position.value;
    sprite.halfW = static_cast<float>(width.value) * 0.5f;
    sprite.halfH = static_cast<float>(height.value) * 0.5f;
    // The fade travels as vertex alpha and is truncated: an alpha byte of 255 with sprite.alpha
    // 0.5 gives 127.
    sprite.colour = VertexColour(static_cast<uint8_t>(static_cast<int>(AlphaByte() * sprite.alpha)));
}

bool LW_StaticTextConstructor::PrepareText(D3DXHANDLE technique)
{
    ID3DXEffect* e = effect.Get();
    // A text without its image would draw a box in its colour.
    if (!e || !textTexture)
        return false;
    e->SetTechnique(technique);
    e->SetTexture(handles.texture, textTexture.Get());
    return true;
}

bool LW_StaticTextConstructor::SetEffectParams(LW_ABRender& renderer, const ParticleGeomArray& geometry)
{
    if (!PrepareText(handles.common))
        return false;
    IDirect3DDevice9* device = CurrentDevice();
    // Multiplies the image by the vertex colour, in colour and in alpha, so that the tint and fade
    // from UpdateSprite show.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    renderer.DrawQuadBatch(geometry, effect.Get());
    return false;
}

void LW_ScrollingTextConstructor::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadUInt(scrollSpeed.value);
    archive->ReadInt(scrollDirection.value);
    // Version 1 has no divisors; they keep their 0, which UpdateSprite turns into a range of 1.
    if (version >= 2) {
        archive->ReadFloat(vDivisor);
        archive->ReadFloat(uDivisor);
    }
    ReadTextRecord(archive);
}

void LW_ScrollingTextConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    archive->WriteUInt(scrollSpeed.value);
    archive->WriteInt(scrollDirection.value);
    archive->WriteFloat(vDivisor);
    archive->WriteFloat(uDivisor);
    WriteTextRecord(archive);
}

float LW_ScrollingTextConstructor::OffsetOf(float scroll)
{
    // The fraction keeps the sign of the scroll: 1.25 gives f = 0.25 and offset -0.25, while -0.25
    // gives offset 0.25. A rising scroll thus sweeps from -1 towards 2, a falling one from 1
    // towards -2, and a whole number gives 1.
    const float f = scroll - std::trunc(scroll);
    return f > 0 ? 3 * f - 1 : 3 * f + 1;
}

void LW_ScrollingTextConstructor::UpdateSprite(SpriteEntry& sprite)
{
    LW_StaticTextConstructor::UpdateSprite(sprite);
    if (timing.Current().State() == TimingState::Hidden) {
        // Rewinds while hidden, so that the next showing begins a new sweep instead of resuming
        // midway.
        scrollU = scrollV = 0;
    } else if (scrollSpeed.value != 0) {
        // With dt = 0.02 and a scrollSpeed of 4 the step is 0.005. The check above keeps a speed
        // of 0 from dividing.
        const float step = dt / static_cast<float>(scrollSpeed.value);
        switch (scrollDirection.value) {
        case 0:
            scrollU += step;
            break;
        case 1:
            scrollU -= step;
            break;
        case 2:
            scrollV += step;
            break;
        case 3:
            scrollV -= step;
            break;
        default:
            break;
        }
    }
    // A direction outside 0 to 3 does not move, yet still picks an axis here: v above 3, u below
    // 0.
    if (scrollDirection.value >= 2) {
        offsetU = 0;
        offsetV = OffsetOf(scrollV);
    } else {
        offsetV = 0;
        offsetU = OffsetOf(scrollU);
    }
    // A width of 300 over a uDivisor of 600 shows a u range of 0.5, so half the image's width
    // fills the quad.
    const float uRange = uDivisor != 0 ? static_cast<float>(width.value) / uDivisor : 1;
    const float vRange = vDivisor != 0 ? static_cast<float>(height.value) / vDivisor : 1;
    // The offset moves the range, and with it the text through the quad.
    sprite.uMin = offsetU;
    sprite.uMax = offsetU + uRange;
    sprite.vMin = offsetV;
    sprite.vMax = offsetV + vRange;
}

bool LW_ScrollingTextConstructor::SetEffectParams(LW_ABRender& renderer, const ParticleGeomArray& geometry)
{
    if (PrepareText(handles.scroll))
        renderer.DrawQuadBatch(geometry, effect.Get());
    return false;
}

void LW_TextLinkConstructor::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(linkValue.value);
    ReadTextRecord(archive);
}

void LW_TextLinkConstructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(linkValue.value);
    WriteTextRecord(archive);
}

bool LW_TextLinkConstructor::HitTest(float x, float y) const
{
    const ViewportInfo& view = GetViewportInfo();
    const PictureLayout* layout = TlsViewLayout.Get();
    D3DXVECTOR2 point;
    if (!layout || !ScreenToPicture(view, layout->screenCamera, x * view.xScale, y * view.yScale, point))
        return false;
    // Halving drops the odd unit: a width of 101 at x = 200 is hit from 150 to 250, both ends
    // included, while UpdateSprite draws it 50.5 to each side.
    const float hw = static_cast<float>(width.value >> 1), hh = static_cast<float>(height.value >> 1);
    const D3DXVECTOR3& at = position.value;
    return at.x - hw <= point.x && point.x <= at.x + hw && at.y - hh <= point.y && point.y <= at.y + hh;
}

int LW_TextLinkConstructor::OnMouseMove(float x, float y)
{
    // A hidden text is ruled out before the hit test, and a miss leaves the cursor as it is.
    if (timing.Current().State() == TimingState::Hidden || !HitTest(x, y))
        return 0;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return 1;
}

bool LW_TextLinkConstructor::OnClick(float x, float y)
{
    // A hidden link cannot be pointed at.
    return timing.Current().State() != TimingState::Hidden && HitTest(x, y);
}
