/*
 * Keeps painted dabs in a list and turns them into one layer of rotated quads that Render draws
 * through the mask with the current brush image. Reading and saving move the list to and from the
 * document, across three stroke layouts. Build has to make the layer before RebuildQuads can fill
 * it, and without a render object that rebuild does nothing. The custom brush nests this record
 * inside its own, supplies its own image and aspect, and rewrites the quads once the image is
 * loaded.
 */
#include "generators/AirBrush.h"

#include "core/document/DocumentError.h"
#include "core/resources/DocResManager.h"
#include "generators/ParticlesObj.h"

#include <string>

namespace {

// The stored entries of a dab past these channels are read and dropped.
void StoreChannel(GeneratorParticle& dab, size_t channel, float value)
{
    if (channel < ChannelCount)
        dab.channels[channel] = value;
}

// Divides the bytes left instead of multiplying the count, so a huge count cannot overflow the
// test. With 100 bytes left and 16 bytes each, 6 items pass and 7 throw.
void CheckFits(IOF_Archive& archive, size_t count, size_t bytesEach, const char* what)
{
    if (count > archive->Remaining() / bytesEach)
        throw DocumentError(std::to_string(count) + " " + what + " do not fit the document");
}

// Below version 2 a dab is a bare position under a signed count. Version 2 adds a counted list of
// single floats to each dab, and version 3 makes each entry a pair.
void ReadStrokes(IOF_Archive& archive, int version, GeneratorParticleList& dabs)
{
    constexpr size_t kPositionBytes = 3 * sizeof(float);
    if (version < 2) {
        int count;
        archive->ReadInt(count);
        // Tested before the cast, which would turn a negative count into an enormous one; zero or
        // less reads as no dabs.
        if (count > 0)
            CheckFits(archive, static_cast<size_t>(count), kPositionBytes, "dabs");
        for (; count > 0; --count) {
            D3DXVECTOR3 at;
            archive.ReadVector3(at);
            if (GeneratorParticle* dab = dabs.Add())
                dab->position = at;
        }
        return;
    }

    unsigned count;
    archive->ReadUInt(count);
    // The least a dab can take is its position and an entry count of zero, 12 + 4 = 16 bytes; the
    // entries are checked dab by dab below.
    CheckFits(archive, count, kPositionBytes + sizeof(unsigned), "dabs");
    const size_t entryBytes = (version >= 3 ? 2 : 1) * sizeof(float);
    // Takes the values when the list gives no dab, because the bytes still have to be read for the
    // next field to start in the right place.
    GeneratorParticle dropped;
    for (; count > 0; --count) {
        D3DXVECTOR3 at;
        archive.ReadVector3(at);
        GeneratorParticle* dab = dabs.Add();
        if (!dab)
            dab = &dropped;
        dab->position = at;
        unsigned entries;
        archive->ReadUInt(entries);
        CheckFits(archive, entries, entryBytes, "channel entries");
        for (size_t i = 0; i < entries; ++i) {
            float value;
            archive->ReadFloat(value);
            StoreChannel(*dab, i, value);
            // Pairs are interleaved: entry 0 fills channels 0 and 5, entry 4 fills channels 4 and
            // 9.
            if (version >= 3) {
                archive->ReadFloat(value);
                StoreChannel(*dab, i + 5, value);
            }
        }
        if (version == 2)
            dab->channels[9] = 0;
    }
}

} // namespace

void LW_AirBrush::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadUInt(brushSize.value);
    ReadStrokes(archive, version, strokeParticles);
    LW_TexParticleGenerator::ReadRecord(archive, archive.ReadHead());
}

// Writes layout 3 whatever version was read, with five pairs a dab in the interleaving that
// ReadStrokes undoes.
void LW_AirBrush::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 3);
    archive->WriteUInt(brushSize.value);
    archive->WriteUInt(static_cast<unsigned>(strokeParticles.size()));
    for (const GeneratorParticle& dab : strokeParticles) {
        archive.WriteVector3(dab.position);
        archive->WriteUInt(5);
        for (size_t i = 0; i < 5; ++i) {
            archive->WriteFloat(dab.channels[i]);
            archive->WriteFloat(dab.channels[i + 5]);
        }
    }
    LW_TexParticleGenerator::Save(archive);
}

void LW_AirBrush::Render(LW_ABRender& renderer, LW_ParticlesObj& object)
{
    if (IDirect3DTexture9* texture = BrushImage())
        MaskPass(renderer, object, texture);
}

void LW_AirBrush::Build(LW_ParticlesObj& object)
{
    LW_TexParticleGenerator::Build(object);
    object.SetLayerCount(1);
    CreateMaskTarget();
}

// Ignores the four values and rewrites the whole layer, so the new dab shows without waiting for
// an update.
void LW_AirBrush::AddParticle(const D3DXVECTOR3& position, float, float, float, float)
{
    strokeParticles.Add(position);
    RebuildQuads();
}

void LW_AirBrush::RebuildQuads()
{
    if (!renderObject)
        return;
    renderObject->SetQuadCount(0, static_cast<unsigned>(strokeParticles.size()));
    if (!renderObject->LockLayer(0))
        return;
    const float width = static_cast<float>(brushSize.value), visibility = Visibility();
    renderObject->SetRotatedQuads(strokeParticles, width, width * aspect, visibility, colour);
    renderObject->UnlockLayer(0);
}

void LW_CustomAirBrush::ReadRecord(IOF_Archive& archive, int)
{
    ReadImageFileLink(archive, image);
    frameClock.Read(archive);
    LW_AirBrush::ReadRecord(archive, archive.ReadHead());
}

void LW_CustomAirBrush::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    WriteImageFileLink(archive, image);
    frameClock.Write(archive);
    LW_AirBrush::Save(archive);
}

// Only the frame changes here; the quads stay as they are, since Render asks for the current frame
// each time.
void LW_CustomAirBrush::Update(float time, LW_ParticlesObj&)
{
    frameClock.Step(time);
    imageFrames.Advance(frameClock.total);
}

void LW_CustomAirBrush::Build(LW_ParticlesObj& object)
{
    LW_AirBrush::Build(object);
    LoadImage();
}

void LW_CustomAirBrush::LoadImage()
{
    if (LW_DocResManager* resources = TlsDocResManager.Get())
        imageFrames = resources->GetTexture(image);
    // Set before the rebuild, which takes the quads' height from it: a brush size of 40 and an
    // aspect of 0.5 give quads 40 wide and 20 high.
    aspect = imageFrames.aspect;
    RebuildQuads();
}
