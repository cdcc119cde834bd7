/*
 * Draws text as a textured quad through an effect, with an optional shadow pass, and builds a
 * scrolling text and a clickable link on it. Sequence 0 is the image of the text, sequence 1 an
 * optional image beneath it. Attach looks up the effect's handles, which the drawing methods then
 * use. For scrolling, WriteQuad fixes the length of the way, Reset the starting point, and Update
 * moves a texture shift that Render passes on. A derived class's record holds its own value
 * followed by a complete text record with its own head.
 */
#include "sprites/text/StaticText.h"

#include "core/params/ColorParams.h"
#include "core/render/PictureLayout.h"
#include "core/resources/ResourceLibrary.h"
#include "particles/ParticleSystemMech.h"

namespace {

void ReadColour(IOF_Archive& archive, SmartCOLORREF& colour)
{
    int stored;
    archive->ReadInt(stored);
    // Going through unsigned keeps the 32 bits as they are, even when the stored number is
    // negative.
    colour.value = static_cast<unsigned long>(static_cast<unsigned>(stored));
}

void WriteColour(IOF_Archive& archive, const SmartCOLORREF& colour)
{
    archive->WriteInt(static_cast<int>(colour.value));
}

/// The colour stored directly, its transparency notifying so that the alpha byte follows.
void ReadTransparentColour(IOF_Archive& archive, TransparentColor& colour)
{
    ReadColour(archive, colour.color);
    unsigned percent;
    archive->ReadUInt(percent);
    colour.transparency.SetValue(percent);
}

void WriteTransparentColour(IOF_Archive& archive, const TransparentColor& colour)
{
    WriteColour(archive, colour.color);
    archive->WriteUInt(colour.transparency.value);
}

} // namespace

// The order and the signedness of these reads are the record's format. Write must match them line
// by line, or everything after the difference is read wrongly.
void TextStyle::Read(IOF_Archive& archive)
{
    archive->ReadString(styleText.value);
    archive->ReadString(styleFace.value);
    archive->ReadUInt(styleValue1.value);
    archive->ReadInt(styleValue2.value);
    archive->ReadInt(styleValue3.value);
    ReadColour(archive, styleColour1);
    archive->ReadInt(styleValue4.value);
    archive->ReadInt(styleValue5.value);
    archive->ReadInt(styleValue6.value);
    ReadColour(archive, styleColour2);
    archive->ReadUInt(styleValue7.value);
    archive->ReadUInt(styleValue8.value);
    archive->ReadInt(styleValue9.value);
    ReadColour(archive, styleColour3);
    archive->ReadUInt(styleValue10.value);
}

void TextStyle::Write(IOF_Archive& archive) const
{
    archive->WriteString(styleText.value);
    archive->WriteString(styleFace.value);
    archive->WriteUInt(styleValue1.value);
    archive->WriteInt(styleValue2.value);
    archive->WriteInt(styleValue3.value);
    WriteColour(archive, styleColour1);
    archive->WriteInt(styleValue4.value);
    archive->WriteInt(styleValue5.value);
    archive->WriteInt(styleValue6.value);
    WriteColour(archive, styleColour2);
    archive->WriteUInt(styleValue7.value);
    archive->WriteUInt(styleValue8.value);
    archive->WriteInt(styleValue9.value);
    WriteColour(archive, styleColour3);
    archive->WriteUInt(styleValue10.value);
}

// Expects the text record's head to have been read already, then takes the base record's head
// itself.
void LW_StaticText::ReadTextRecord(IOF_Archive& archive)
{
    textStyle.Read(archive);
    archive->ReadInt(shadowOn.value);
    ReadTransparentColour(archive, shadowColour);
    archive->ReadUInt(shadowDistance.value);
    archive->ReadUInt(shadowAngle.value);
    ReadTransparentColour(archive, colour2);
    ReadTransparentColour(archive, colour3);
    archive->ReadUInt(value4.value);
    archive->ReadUInt(value5.value);
    QMI_StaticObject::ReadRecord(archive, archive.ReadHead());
}

// Writes the base text's class name even when a derived class is saving, so the record inside is
// the same for all of them.
void LW_StaticText::WriteTextRecord(IOF_Archive& archive) const
{
    archive.WriteHead(LW_StaticText::kClassName, kVersion);
    textStyle.Write(archive);
    archive->WriteInt(shadowOn.value);
    WriteTransparentColour(archive, shadowColour);
    archive->WriteUInt(shadowDistance.value);
    archive->WriteUInt(shadowAngle.value);
    WriteTransparentColour(archive, colour2);
    WriteTransparentColour(archive, colour3);
    archive->WriteUInt(value4.value);
    archive->WriteUInt(value5.value);
    QMI_StaticObject::Save(archive);
}

void LW_StaticText::ReadRecord(IOF_Archive& archive, int)
{
    ReadTextRecord(archive);
}

void LW_StaticText::Save(IOF_Archive& archive) const
{
    WriteTextRecord(archive);
}

void LW_StaticText::Attach(QMI_ParticleSystemMech& runtime)
{
    // Set ahead of the base's Attach; the effect is fetched only after that call.
    renderData.effectLink = LW_HLSLEffectFile(kEffectId, kSharedLibrary);
    QMI_StaticObject::Attach(runtime);
    // Cleared first, so that without an effect no handles of an earlier one remain.
    handles = {};
    if (ID3DXEffect* effect = renderData.effect.Get()) {
        handles.texture = effect->GetParameterByName(nullptr, "Texture");
        handles.shift = effect->GetParameterByName(nullptr, "Shift");
        handles.colour = effect->GetParameterByName(nullptr, "Color");
        handles.main = effect->GetTechniqueByName("Main");
        handles.shadow = effect->GetTechniqueByName("Shadow");
    }
}

// Paints from back to front: the image beneath, then the shadow, then the text. Without an effect
// or a particle system nothing is drawn.
void LW_StaticText::Render(LW_ABRender&, int*)
{
    ID3DXEffect* effect = renderData.effect.Get();
    if (!effect || !mech)
        return;
    // The image beneath the text is the second one; a text without it draws the text alone.
    if (const FrameAnimation* under = Sequence(1)) {
        effect->SetTexture(handles.texture, under->CurrentFrame());
        // An effect parameter keeps its last value, so the zero shift has to be set explicitly.
        const float none[2] = {0, 0};
        effect->SetFloatArray(handles.shift, none, 2);
        mech->DrawSet(effect, handles.main, 0);
    }
    DrawText(0, 0);
}

// Turns a distance in pixels into texture coordinates: distance 8 along direction (1, 0) on a
// texture 256 wide adds 8 / 256 = 0.03125 to x. It starts from the text's own shift, so the shadow
// scrolls along with it. A side of zero length is left out to avoid dividing by it.
D3DXVECTOR2 LW_StaticText::ShadowShift(float sx, float sy) const
{
    const FrameAnimation* text = Sequence(0);
    const float distance = static_cast<float>(shadowDistance.value);
    D3DXVECTOR2 shift(sx, sy);
    if (text && text->textureWidth > 0)
        shift.x += shadowAngle.direction.x * distance / static_cast<float>(text->textureWidth);
    if (text && text->textureHeight > 0)
        shift.y -= shadowAngle.direction.y * distance / static_cast<float>(text->textureHeight);
    return shift;
}

void LW_StaticText::DrawText(float sx, float sy) const
{
    ID3DXEffect* effect = renderData.effect.Get();
    const FrameAnimation* text = Sequence(0);
    if (!effect || !mech || !text)
        return;
    effect->SetTexture(handles.texture, text->CurrentFrame());
    // The shadow is drawn first so that the text covers it.
    if (shadowOn.value != 0) {
        const D3DXVECTOR3 rgb = ColourOf(shadowColour.color.value);
        // The effect takes alpha from 0 to 1: a byte of 128 becomes about 0.5.
        const float colour[4] = {rgb.x, rgb.y, rgb.z, static_cast<float>(shadowColour.Alpha()) / 255};
        effect->SetFloatArray(handles.colour, colour, 4);
        const D3DXVECTOR2 shift = ShadowShift(sx, sy);
        effect->SetFloatArray(handles.shift, &shift.x, 2);
        mech->DrawSet(effect, handles.shadow, 0);
    }
    // The shadow pass left its own shift in the effect, so the text's must be set again.
    const float shift[2] = {sx, sy};
    effect->SetFloatArray(handles.shift, shift, 2);
    mech->DrawSet(effect, handles.main, 0);
}

void LW_ScrollingTex::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadInt(scrollDirection.value);
    // Steps over the head of the enclosed text record, which Save writes after the direction.
    archive.ReadHead();
    ReadTextRecord(archive);
}

void LW_ScrollingTex::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteInt(scrollDirection.value);
    WriteTextRecord(archive);
}

// Writes the four vertices with texture coordinates stretched along the scroll axis, so that the
// image keeps its size instead of being fitted to the quad. Directions 0 and 1 are vertical, 2 and
// 3 horizontal.
void LW_ScrollingTex::WriteQuad()
{
    if (!mech || mech->SetCount() == 0)
        return;
    const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(0, 1);
    if (vertices.size() < 4)
        return;
    const FrameAnimation& text = renderData.FirstSequence();
    const D3DXVECTOR3& first = quad.corners[0].value;
    const D3DXVECTOR3& last = quad.corners[3].value;
    float u = text.uScale, v = text.vScale;
    const int direction = scrollDirection.value;
    // An image without size cannot be repeated.
    if ((direction == 0 || direction == 1) && text.imageHeight > 0) {
        // With vScale 0.5, a quad 300 high and an image 100 high, v becomes 0.5 * 3 = 1.5, and
        // scrollSpan takes the same value.
        v *= (last.y - first.y) / static_cast<float>(text.imageHeight);
        scrollSpan = v;
    } else if ((direction == 2 || direction == 3) && text.imageWidth > 0) {
        u *= (last.x - first.x) / static_cast<float>(text.imageWidth);
        scrollSpan = u;
    }
    // The vertices run (0, v), (0, 0), (u, v), (u, 0), while the corners are stored with (0, 0)
    // first and (u, v) last; this table maps one order to the other.
    constexpr int kCornerOf[4] = {1, 0, 3, 2};
    const float us[4] = {0, 0, u, u}, vs[4] = {v, 0, v, 0};
    for (int vertex = 0; vertex < 4; ++vertex) {
        const D3DXVECTOR3& corner = quad.corners[kCornerOf[vertex]].value;
        DX_V::PCT& out = vertices[vertex];
        out.x = corner.x, out.y = corner.y, out.z = corner.z;
        out.u = us[vertex], out.v = vs[vertex];
    }
}

// Puts the shift at the start of its way: directions 0 and 2 begin at the full span and count
// down, 1 and 3 begin one image length below zero and count up.
void LW_ScrollingTex::Reset()
{
    QMI_ParticleSystemCtrl::Reset();
    const FrameAnimation& text = renderData.FirstSequence();
    switch (scrollDirection.value) {
    case 0:
    case 2:
        scrollPos = scrollSpan;
        break;
    case 1:
        scrollPos = -text.vScale;
        break;
    case 3:
        scrollPos = -text.uScale;
        break;
    default:
        break;
    }
}

void LW_ScrollingTex::Update(float time)
{
    // Must run before systemSpeed.dt is used for the shift below.
    systemSpeed.Step(time);
    const QMI_Timing& timeline = timing.Current();
    if (mech && mech->SetCount() != 0) {
        const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(0, 1);
        if (vertices.size() >= 4)
            mech->SetQuadColour(timeline.Visibility(), vertices.data());
    }
    const float cycle = timeline.CycleLength();
    // A cycle without length would divide by zero, and a hidden text goes back to its start so
    // that it reappears from there.
    if (cycle > 0 && timeline.State() != TimingState::Hidden) {
        const FrameAnimation& text = renderData.FirstSequence();
        const float along = Vertical() ? text.vScale : text.uScale;
        // One cycle covers the span plus one image length. With along 0.5, scrollSpan 1.5 and a
        // cycle of 4 the velocity is -0.5, taking the shift from 1.5 to -0.5.
        scrollVel = -(along + scrollSpan) / cycle;
        // Odd directions run the same way backwards.
        if (scrollDirection.value % 2 != 0)
            scrollVel = -scrollVel;
        scrollPos += systemSpeed.dt * scrollVel;
    } else {
        Reset();
    }
}

// Replaces the base's drawing, so the image beneath is not drawn for a scrolling text.
void LW_ScrollingTex::Render(LW_ABRender&, int*)
{
    if (Vertical())
        DrawText(0, scrollPos);
    else
        DrawText(scrollPos, 0);
}

void LW_TextLink::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(linkValue.value);
    // Steps over the enclosed text record's head, as the link's value comes before it.
    archive.ReadHead();
    ReadTextRecord(archive);
}

void LW_TextLink::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(linkValue.value);
    WriteTextRecord(archive);
}

// The corners are in picture coordinates, so the screen point is converted first; without a layout
// for this thread nothing is hit. Corner 0 must hold the smaller and corner 3 the larger
// coordinates. Points on the edge count as inside.
bool LW_TextLink::HitTest(float x, float y) const
{
    const PictureLayout* layout = TlsViewLayout.Get();
    if (!layout)
        return false;
    const D3DXVECTOR2 point = layout->ScreenToPicture({x, y});
    const D3DXVECTOR3& first = quad.corners[0].value;
    const D3DXVECTOR3& last = quad.corners[3].value;
    return first.x <= point.x && point.x <= last.x && first.y <= point.y && point.y <= last.y;
}

// Returns 1 only when the pointer is over a link that is not hidden, and shows the hand cursor
// then; otherwise the cursor is left alone.
int LW_TextLink::OnMouseMove(float x, float y)
{
    if (timing.Current().State() == TimingState::Hidden || !HitTest(x, y))
        return 0;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return 1;
}

// Uses the same two conditions as OnMouseMove, so a click counts exactly where the hand cursor is
// shown.
bool LW_TextLink::OnClick(float x, float y)
{
    // A hidden link cannot be pointed at.
    return timing.Current().State() != TimingState::Hidden && HitTest(x, y);
}
