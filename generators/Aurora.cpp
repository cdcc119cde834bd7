/*
 * Draws dabs as rays that sway with three sine waves, for height, alpha and sideways shift. Each
 * update steps the three wave clocks and rewrites the whole layer from the stored dabs, which
 * themselves stay unchanged. The rebuild works on groups of four with SSE, drops to one-by-one
 * arithmetic for a group the fast route refuses, and pads the last group. Render then only has to
 * draw the layer and composite it.
 */
#include "generators/Aurora.h"

#include "core/math/SinCos.h"
#include "core/math/SinCosFour.h"
#include "generators/ParticlesObj.h"

#include <algorithm>

namespace {

// In double precision, rounded to float.
float Sine(float radians)
{
    return SinCos(radians).sine;
}

} // namespace

// The waves come in the order height, alpha, shift, each as speed, amount and length. The fields
// carry no tags, so Save has to write exactly this order.
void LW_Aurora::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(rayLength.value);
    heightWaveSpeed.Read(archive);
    heightWaveAmount.Read(archive);
    heightWaveLength.Read(archive);
    alphaWaveSpeed.Read(archive);
    alphaWaveAmount.Read(archive);
    alphaWaveLength.Read(archive);
    shiftWaveSpeed.Read(archive);
    shiftWaveAmount.Read(archive);
    shiftWaveLength.Read(archive);
    archive->ReadUInt(shiftAngle.value);
    LW_AirBrush::ReadRecord(archive, archive.ReadHead());
}

void LW_Aurora::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(rayLength.value);
    heightWaveSpeed.Write(archive);
    heightWaveAmount.Write(archive);
    heightWaveLength.Write(archive);
    alphaWaveSpeed.Write(archive);
    alphaWaveAmount.Write(archive);
    alphaWaveLength.Write(archive);
    shiftWaveSpeed.Write(archive);
    shiftWaveAmount.Write(archive);
    shiftWaveLength.Write(archive);
    archive->WriteUInt(shiftAngle.value);
    LW_AirBrush::Save(archive);
}

void LW_Aurora::Build(LW_ParticlesObj& object)
{
    // Runs first because the brush's build also sets the layer count, without asking for vertices
    // that change every frame; the call below must have the last word.
    LW_AirBrush::Build(object);
    // Its rays move with the waves: rebuilt every frame.
    object.SetLayerCount(1, LayerVertices::EveryFrame);
}

void LW_Aurora::Update(float time, LW_ParticlesObj&)
{
    heightWaveSpeed.Step(time);
    alphaWaveSpeed.Step(time);
    shiftWaveSpeed.Step(time);
    RebuildAurora();
}

void LW_Aurora::RebuildAurora()
{
    if (!renderObject)
        return;
    renderObject->SetQuadCount(0, static_cast<unsigned>(strokeParticles.size()));
    if (!renderObject->LockLayer(0))
        return;
    D3DXMATRIX turn;
    // The cast through int lets the unsigned value hold negative angles: 4294967206 is taken as
    // -90 degrees.
    D3DXMatrixRotationZ(&turn, static_cast<float>(static_cast<int>(shiftAngle.value)) * D3DX_PI / 180.0f);
    const D3DXVECTOR3 x{1, 0, 0};
    D3DXVECTOR3 across;
    // The direction of the sideways shift is the x axis turned about z; at 90 degrees the rays
    // shift along y.
    D3DXVec3TransformCoord(&across, &x, &turn);
    const float width = static_cast<float>(brushSize.value), height = static_cast<float>(rayLength.value);
    // The dab's quad, its place shifted along the wave.
    const auto quadOf = [&](const GeneratorParticle& dab, float rise, float fade, float shift) {
        // Each wave swings its value around the unwaved one. With size 2, a ray length of 100 and
        // a height amount of 0.5, the height runs from 2 * 0.5 * 100 = 100 at a sine of -1 to 2 *
        // 1.5 * 100 = 300 at a sine of 1.
        return LW_ParticlesObj::RotatedQuad{dab.position + across * shiftWaveAmount.result * shift,
                                            dab.Angle(), dab.Size() * width,
                                            dab.Size() * ((1 + heightWaveAmount.result * rise) * height),
                                            dab.Alpha() * (1 + alphaWaveAmount.result * fade)};
    };
    // Four dabs at a time, lane by lane the arithmetic of quadOf and Sine, the three waves' sines together;
    // the last few one by one.
    const ColourPacking pack(colour);
    const __m128 one = _mm_set1_ps(1.0f), widthLanes = _mm_set1_ps(width), heightLanes = _mm_set1_ps(height);
    const __m128 rises = _mm_set1_ps(heightWaveAmount.result), fades = _mm_set1_ps(alphaWaveAmount.result);
    // The shift's axis as the vector product makes it, before the wave scales it.
    const D3DXVECTOR3 shiftAxis = across * shiftWaveAmount.result;
    // Both arrays keep the order rise, fade, shift, which fixes what wave[0], wave[1] and wave[2]
    // mean below.
    const UINTSclaleTo<float>* const lengths[3] = {&heightWaveLength, &alphaWaveLength, &shiftWaveLength};
    const MediaSpeedParam* const speeds[3] = {&heightWaveSpeed, &alphaWaveSpeed, &shiftWaveSpeed};
    const auto count = static_cast<unsigned>(strokeParticles.size());
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        const GeneratorParticle* dabs[4] = {&strokeParticles[i], &strokeParticles[i + 1],
                                            &strokeParticles[i + 2], &strokeParticles[i + 3]};
        const auto lanes = [&](auto get) {
            return _mm_setr_ps(get(*dabs[0]), get(*dabs[1]), get(*dabs[2]), get(*dabs[3]));
        };
        // Life is the dab's place along the waves here, not an age; nothing in this class steps
        // it.
        const __m128 place = lanes([](const GeneratorParticle& dab) { return dab.Life(); });
        // Rise, fade and shift.
        __m128 wave[3], cosine;
        // One refused wave is enough to send all four dabs down the one-by-one route, so the lanes
        // below never mix good sines with unusable ones.
        bool laned = true;
        for (int k = 0; k < 3; ++k)
            laned &= SinCosFour(
                _mm_add_ps(_mm_div_ps(place, _mm_set1_ps(lengths[k]->result)), _mm_set1_ps(speeds[k]->total)),
                wave[k], cosine);
        if (laned) {
            const __m128 size = lanes([](const GeneratorParticle& dab) { return dab.Size(); });
            LW_ParticlesObj::RotatedQuadLanes quads;
            // k runs over x, y and z, reading the position and the shift axis as three consecutive
            // floats; wave[2] is the shift's sine.
            for (int k = 0; k < 3; ++k)
                quads.centre[k] =
                    _mm_add_ps(lanes([k](const GeneratorParticle& dab) { return (&dab.position.x)[k]; }),
                               _mm_mul_ps(_mm_set1_ps((&shiftAxis.x)[k]), wave[2]));
            quads.angle = lanes([](const GeneratorParticle& dab) { return dab.Angle(); });
            quads.width = _mm_mul_ps(size, widthLanes);
            quads.height =
                _mm_mul_ps(size, _mm_mul_ps(_mm_add_ps(one, _mm_mul_ps(rises, wave[0])), heightLanes));
            quads.alpha = _mm_mul_ps(lanes([](const GeneratorParticle& dab) { return dab.Alpha(); }),
                                     _mm_add_ps(one, _mm_mul_ps(fades, wave[1])));
            // The layer may refuse the lanes as well. Control then falls through and the same four
            // quads, starting at index i, are written by the code below.
            if (renderObject->SetRotatedQuadLanes(i, quads, pack))
                continue;
        }
        LW_ParticlesObj::RotatedQuad each[4];
        for (unsigned j = 0; j < 4; ++j) {
            const float at = dabs[j]->Life();
            each[j] = quadOf(*dabs[j], Sine(at / heightWaveLength.result + heightWaveSpeed.total),
                             Sine(at / alphaWaveLength.result + alphaWaveSpeed.total),
                             Sine(at / shiftWaveLength.result + shiftWaveSpeed.total));
        }
        renderObject->SetRotatedQuads(i, each, colour);
    }
    // The last few, one group that the layer's count ends.
    if (i < count) {
        LW_ParticlesObj::RotatedQuad tail[4];
        for (unsigned j = 0; j < 4; ++j) {
            // Repeats the last dab to fill the group of four: with 6 dabs, i is 4 and the group
            // holds dabs 4, 5, 5 and 5. Clamping the index keeps the read inside the list.
            const GeneratorParticle& dab = strokeParticles[std::min(i + j, count - 1)];
            const float place = dab.Life();
            tail[j] = quadOf(dab, Sine(place / heightWaveLength.result + heightWaveSpeed.total),
                             Sine(place / alphaWaveLength.result + alphaWaveSpeed.total),
                             Sine(place / shiftWaveLength.result + shiftWaveSpeed.total));
        }
        renderObject->SetRotatedQuads(i, tail, colour);
    }
    renderObject->UnlockLayer(0);
}

void LW_Aurora::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    // The passes need both a brush image and an effect; NeedsBackground asks the same question, so
    // no background is requested for a draw that will not happen.
    if (!CanDraw())
        return;
    JoinPass(0, renderer, object);
    CompositePass(renderer);
}

// Writes no quads, because Update rewrites the layer anyway. When the list gives no dab, the ray
// is dropped.
void LW_Aurora::AddParticle(const D3DXVECTOR3& position, float a, float b, float c, float d)
{
    GeneratorParticle* dab = strokeParticles.Add(position);
    if (!dab)
        return;
    dab->Size() = a;
    dab->Alpha() = b;
    dab->Angle() = c;
    dab->Life() = d;
}

std::unique_ptr<LW_ABObj> LW_Aurora::MakeRenderObject() const
{
    return CreateRenderObject();
}
