/*
 * Holds the settings that shape how particles look and move, carries them between objects and
 * archives, and turns them into drawing resources and per-particle state. Settings arrive through
 * ReadRecord or Assign. ResolveTextures and ResolveEffects then use them to fetch image sequences,
 * an effect and its handles from the thread's resource manager. Tick advances the shared texture
 * and spin clocks, while InitParticle rolls the random values of a single particle and attaches
 * its routines. A new setting has to be added to the copy constructor, Assign, WriteRecord and
 * ReadRecord alike, since each lists the fields by hand.
 */
#include "particles/ParticleRenderData.h"

#include "core/DrawContext.h"
#include "core/document/DocumentError.h"
#include "core/math/Scalar.h"
#include "core/render/PictureLayout.h"
#include "core/resources/DocResManager.h"

#include <cmath>

namespace {

// The ReadRaw overloads pick the archive call from the parameter's value type and store straight
// into value, so loading a record does not go through SetValue.
void ReadRaw(IOF_Archive& archive, MediaParamT<unsigned>& param)
{
    archive->ReadUInt(param.value);
}

void ReadRaw(IOF_Archive& archive, MediaParamT<int>& param)
{
    archive->ReadInt(param.value);
}

void ReadRaw(IOF_Archive& archive, MediaParamT<unsigned long>& param)
{
    // Colours are stored as signed ints. Casting through unsigned keeps the 32 bits as they are: a
    // stored -16777216 becomes 0xFF000000, with no sign extension where unsigned long is wider
    // than int.
    int stored;
    archive->ReadInt(stored);
    param.value = static_cast<unsigned long>(static_cast<unsigned>(stored));
}

void WriteColour(IOF_Archive& archive, const MediaParamT<unsigned long>& param)
{
    archive->WriteInt(static_cast<int>(param.value));
}

} // namespace

// blurAmount is bound to the amount inside this object's own glowSurface, so the default set below
// is seen through both names.
ParticleRenderData::ParticleRenderData() : blurAmount(glowSurface.amount)
{
    glowSurface.amount.value = 50;
}

// Copies settings only. Texture sequences, the effect, its handles and the surface's source size
// are not taken over, so a copy has to be resolved before it has any of them. blurAmount binds to
// the new object's surface rather than the other's, which is why the amount is copied separately
// in the body.
ParticleRenderData::ParticleRenderData(const ParticleRenderData& other)
    : textureName(other.textureName), imageSet(other.imageSet), effectLink(other.effectLink),
      textureSpeed(other.textureSpeed), backward(other.backward), mirrorV(other.mirrorV),
      mirrorU(other.mirrorU), colour(other.colour), size(other.size), sizeEnvelope(other.sizeEnvelope),
      sizeVariation(other.sizeVariation), alphaEnvelope(other.alphaEnvelope),
      alphaVariation(other.alphaVariation), spinSign(other.spinSign), spinSpeed(other.spinSpeed),
      spinVariation(other.spinVariation), blend(other.blend), rotationMode(other.rotationMode),
      baseAngle(other.baseAngle), spread(other.spread), glowMode(other.glowMode),
      blurAmount(glowSurface.amount), glowColour(other.glowColour), glowBrightness(other.glowBrightness),
      glowPasses(other.glowPasses), alphaModulation(other.alphaModulation),
      sizeModulation(other.sizeModulation), renderFlags(other.renderFlags), gravityMode(other.gravityMode),
      gravity(other.gravity), airResistance(other.airResistance), swingAlong(other.swingAlong),
      swingAcross(other.swingAcross)
{
    glowSurface.amount.value = other.glowSurface.amount.value;
}

// Brings an existing object to the other's settings field by field, going through the parameters'
// own setters instead of replacing the object. It does not itself fetch textures or effects again.
void ParticleRenderData::Assign(const ParticleRenderData& other)
{
    textureName.SetValue(other.textureName.value);
    const LW_NamedFileLinkData& images = other.imageSet.value;
    // The image set is one value made of a name, a link list and a number. It is replaced as a
    // whole and its controls are told once, and only if one of the three differs.
    if (images.name != imageSet.value.name || ImageLinkListsDiffer(images.links, imageSet.value.links) ||
        images.number != imageSet.value.number) {
        imageSet.value = images;
        imageSet.NotifyControls(nullptr);
    }
    effectLink.SetValue(other.effectLink.value);
    textureSpeed.AssignFrom(other.textureSpeed);
    backward.SetValue(other.backward.value);
    mirrorV.SetValue(other.mirrorV.value);
    mirrorU.SetValue(other.mirrorU.value);
    colour.color.SetValue(other.colour.color.value);
    colour.transparency.AssignFrom(other.colour.transparency);
    size.SetValue(other.size.value);
    sizeEnvelope.AssignValues(other.sizeEnvelope);
    sizeVariation.AssignFrom(other.sizeVariation);
    alphaEnvelope.AssignValues(other.alphaEnvelope);
    alphaVariation.AssignFrom(other.alphaVariation);
    spinSign.SetValue(other.spinSign.value);
    spinSpeed.AssignFrom(other.spinSpeed);
    spinVariation.AssignFrom(other.spinVariation);
    blend.SetValue(other.blend.value);
    rotationMode.SetValue(other.rotationMode.value);
    baseAngle.SetValue(other.baseAngle.value);
    spread.SetValue(other.spread.value);
    glowMode.SetValue(other.glowMode.value);
    if (blurAmount.value != other.blurAmount.value) {
        blurAmount.value = other.blurAmount.value;
        // Telling the surface resizes its targets, which it has only once resolved.
        if (glowSurface.sourceWidth > 0 && glowSurface.sourceHeight > 0)
            blurAmount.NotifyControls(nullptr);
    }
    glowColour.SetValue(other.glowColour.value);
    glowBrightness.AssignFrom(other.glowBrightness);
    glowPasses.SetValue(other.glowPasses.value);
    alphaModulation.Assign(other.alphaModulation);
    sizeModulation.Assign(other.sizeModulation);
    renderFlags = other.renderFlags;
    gravityMode.SetValue(other.gravityMode.value);
    gravity.AssignFrom(other.gravity);
    airResistance.AssignFrom(other.airResistance);
    swingAlong.Assign(other.swingAlong);
    swingAcross.Assign(other.swingAcross);
}

// The order of the calls is the format: fields carry no tags, so ReadRecord must take them in
// exactly this sequence. A new field also needs a layout test there, or records of earlier layouts
// would be read out of step.
void ParticleRenderData::WriteRecord(IOF_Archive& archive) const
{
    archive->WriteString(imageSet.value.name);
    archive.WriteImageLinkVector(imageSet.value.links);
    // The cast is undone on reading, so a negative number survives: -1 is stored as 4294967295 and
    // comes back as -1.
    archive->WriteUInt(static_cast<unsigned>(imageSet.value.number));
    WriteFileLink(archive, effectLink);

    textureSpeed.Write(archive);
    archive->WriteInt(backward.value);
    archive->WriteInt(mirrorV.value);
    archive->WriteInt(mirrorU.value);
    archive->WriteUInt(size.value);
    colour.Write(archive);

    sizeEnvelope.growInEnd.Write(archive);
    sizeEnvelope.fadeOutStart.Write(archive);
    alphaEnvelope.growInEnd.Write(archive);
    alphaEnvelope.fadeOutStart.Write(archive);
    sizeVariation.Write(archive);
    alphaVariation.Write(archive);
    archive->WriteInt(spinSign.value);
    spinSpeed.Write(archive);
    spinVariation.Write(archive);
    archive->WriteInt(blend.value);

    sizeEnvelope.startFactor.Write(archive);
    sizeEnvelope.endFactor.Write(archive);
    alphaEnvelope.startFactor.Write(archive);
    alphaEnvelope.startFactor.Write(archive);

    archive->WriteInt(rotationMode.value);
    archive->WriteUInt(baseAngle.value);
    archive->WriteUInt(spread.value);

    archive->WriteInt(glowMode.value);
    archive->WriteUInt(blurAmount.value);
    WriteColour(archive, glowColour);
    glowBrightness.Write(archive);
    archive->WriteInt(glowPasses.value);

    // Registered like the others, so that a document carries the blur its glow needs.
    WriteFileLink(archive, BlurEffectLink());
    alphaModulation.Write(archive);
    sizeModulation.Write(archive);

    archive->WriteInt(renderFlags);
    archive->WriteInt(gravityMode.value);
    gravity.Write(archive);
    airResistance.Write(archive);

    swingAlong.Write(archive);
    swingAcross.Write(archive);
}

// Reads a record of any layout from 1 to kNewestLayout. Later layouts add fields, and each test
// below guards those its layout introduced. Apart from the rotation fields, whatever a layout
// lacks keeps the value the object already had, so a freshly constructed object ends up with the
// defaults.
void ParticleRenderData::ReadRecord(IOF_Archive& archive, int layout)
{
    // Checked before anything is read, so an unknown layout leaves the object untouched.
    if (layout < 1 || layout > kNewestLayout)
        throw DocumentError("unknown layout of a particle appearance");

    // The name stands before the links although it came in with layout 7, so the links of older
    // records begin right at the start.
    if (layout >= 7)
        archive->ReadString(imageSet.value.name);
    imageSet.value.links.clear();
    archive.ReadImageLinkVector(imageSet.value.links);
    if (layout >= 7) {
        unsigned number;
        archive->ReadUInt(number);
        imageSet.value.number = static_cast<int>(number);
    }
    ReadFileLink(archive, effectLink);

    ReadRaw(archive, textureSpeed);
    ReadRaw(archive, backward);
    ReadRaw(archive, mirrorV);
    ReadRaw(archive, mirrorU);
    ReadRaw(archive, size);
    ReadRaw(archive, colour.color);
    ReadRaw(archive, colour.transparency);

    if (layout >= 2) {
        ReadRaw(archive, sizeEnvelope.growInEnd);
        ReadRaw(archive, sizeEnvelope.fadeOutStart);
        ReadRaw(archive, alphaEnvelope.growInEnd);
        ReadRaw(archive, alphaEnvelope.fadeOutStart);
        ReadRaw(archive, sizeVariation);
        ReadRaw(archive, alphaVariation);
        ReadRaw(archive, spinSign);
        ReadRaw(archive, spinSpeed);
        ReadRaw(archive, spinVariation);
        ReadRaw(archive, blend);
    }
    if (layout >= 3) {
        ReadRaw(archive, sizeEnvelope.startFactor);
        ReadRaw(archive, sizeEnvelope.endFactor);
        // Both stored alpha values land in the start factor, as documents have always been read.
        ReadRaw(archive, alphaEnvelope.startFactor);
        ReadRaw(archive, alphaEnvelope.startFactor);
    }
    if (layout >= 4) {
        ReadRaw(archive, rotationMode);
        ReadRaw(archive, baseAngle);
        ReadRaw(archive, spread);
    } else {
        // Layouts before 4 had no rotation mode, so it is derived from the spin speed: a speed of
        // 90 gives mode 2, a speed of 0 gives mode 0. This must come after the layout 2 block,
        // which reads spinSpeed.
        rotationMode.value = spinSpeed.value != 0 ? 2 : 0;
        baseAngle.value = 0;
        spread.value = 0;
    }
    if (layout >= 5) {
        ReadRaw(archive, glowMode);
        ReadRaw(archive, blurAmount);
        ReadRaw(archive, glowColour);
        ReadRaw(archive, glowBrightness);
        ReadRaw(archive, glowPasses);
    }
    if (layout >= 6) {
        // The key is read only to move the archive past it. Its value is dropped, because
        // ResolveEffects always takes the blur from BlurEffectLink().
        FileLinkKey blur;
        ReadFileLinkKey(archive, blur);
    }
    if (layout >= 8) {
        alphaModulation.Read(archive);
        sizeModulation.Read(archive);
    }
    if (layout >= 9) {
        archive->ReadInt(renderFlags);
        ReadRaw(archive, gravityMode);
        ReadRaw(archive, gravity);
        ReadRaw(archive, airResistance);
    }
    if (layout >= 10) {
        swingAlong.Read(archive);
        swingAcross.Read(archive);
    }
}

void ParticleRenderData::ResolveTextures()
{
    // Cleared before the manager is looked up, so without a manager the list is empty and Tick has
    // no sequence to advance.
    textureSequences.clear();
    LW_DocResManager* manager = TlsDocResManager.Get();
    if (!manager)
        return;
    const DWORD filter = renderFlags & DefaultFilter ? D3DX_DEFAULT : D3DX_FILTER_NONE;
    for (const LW_ImageFileLink& link : imageSet.value.links)
        textureSequences.push_back(manager->GetAnimatedImage(link, filter));
}

// Without a manager this returns at once and keeps the earlier effect, handles and surface, unlike
// ResolveTextures, which drops its sequences first.
void ParticleRenderData::ResolveEffects()
{
    LW_DocResManager* manager = TlsDocResManager.Get();
    if (!manager)
        return;
    effect = manager->GetEffect(effectLink);
    // Handles belong to the effect they were asked from, so the old ones are dropped even if no
    // new effect was found.
    handles = {};
    if (effect) {
        const auto parameter = [&](const char* name) { return effect->GetParameterByName(nullptr, name); };
        const auto technique = [&](const char* name) { return effect->GetTechniqueByName(name); };
        handles = {.texture = parameter("Texture0"),
                   .glowColour = parameter("GlowColor"),
                   .glowBrightness = parameter("GlowBrightness"),
                   .background = parameter("Background"),
                   .blendNormal = technique("BlendNormal"),
                   .blendSum = technique("BlendSum"),
                   .glowNormal = technique("DrawGlowNormal"),
                   .glowScreen = technique("DrawGlowScreen")};
    }
    if (const PictureLayout* layout = TlsViewLayout.Get()) {
        // Clamped before the cast, since a negative size would turn into a huge unsigned one: -3.5
        // truncates to -3 and becomes 0, which also keeps Resize below from running. With no
        // layout the previous source size stays.
        glowSurface.sourceWidth = static_cast<unsigned>(std::max(Truncate(layout->pictureSize.width), 0));
        glowSurface.sourceHeight = static_cast<unsigned>(std::max(Truncate(layout->pictureSize.height), 0));
    }
    // Two full-view targets are worth making only for a system that glows.
    if ((glowMode.value == 1 || glowMode.value == 2) && glowSurface.sourceWidth > 0 &&
        glowSurface.sourceHeight > 0)
        glowSurface.Resize();
    glowSurface.SetEffect(manager->GetEffect(BlurEffectLink()));
}

void ParticleRenderData::Tick(float time)
{
    // Stepped before the loop, so the sequences are placed by a total that includes this tick. All
    // of them share that total, and backward only chooses the direction.
    textureSpeed.Step(time);
    spinSpeed.Step(time);
    for (FrameAnimation& sequence : textureSequences) {
        if (backward.value != 0)
            sequence.AdvanceBackward(textureSpeed.total);
        else
            sequence.AdvanceForward(textureSpeed.total);
    }
}

void ParticleRenderData::InitParticle(ParticleBody& particle, const RoutineRef& life)
{
    // An empty life leaves the particle with whatever life routine it already has.
    if (life)
        particle.SetLifeRoutine(life);
    const float j = spinVariation.result;
    // Scales a random fraction into the range from j to 1, so j is the smallest share of the spin.
    // With j at 0.25 and a fraction of 0.5, the magnitude is 0.5 * 0.75 + 0.25 = 0.625. A j of 1
    // gives every particle the same magnitude.
    const float magnitude = RandomFraction() * (1 - j) + j;
    particle.sizeSeed = RandomFraction();
    particle.alphaSeed = RandomFraction();
    // Mode 0 spins one way, 1 the other, and 2 picks the sign at random for each particle. Any
    // other value leaves particle.spin unchanged.
    switch (spinSign.value) {
    case 0:
        particle.spin = magnitude;
        break;
    case 1:
        particle.spin = -magnitude;
        break;
    case 2:
        particle.spin = std::rand() % 2 == 0 ? magnitude : -magnitude;
        break;
    default:
        break;
    }
    const float s = static_cast<float>(spread.value);
    // Spreads the angle evenly to both sides of the base. With a base of 90, a spread of 30 and a
    // fraction of 0.75, the offset is 0.75 * 60 - 30 = 15 and the angle 105 degrees. The next step
    // negates it and converts it to radians.
    const float angle = static_cast<float>(baseAngle.value) + (RandomFraction() * 2 * s - s);
    D3DXMatrixRotationZ(&particle.orientation, -(angle * 3.1415927f / 180));

    alphaModulation.AttachFactor(2, particle);
    sizeModulation.AttachFactor(1, particle);
    if (renderFlags & Swings) {
        swingAlong.AttachSwing(4, particle);
        swingAcross.AttachSwing(5, particle);
    }
    if (renderFlags & Physics) {
        const float g = gravity.result;
        // Modes 1 and 2 pull along the y axis in opposite directions. Other modes leave the
        // acceleration as it was, though air resistance below can still apply.
        if (gravityMode.value == 1)
            particle.acceleration = {0, g, 0};
        else if (gravityMode.value == 2)
            particle.acceleration = {0, -g, 0};
        const float k = airResistance.result;
        if (k > 0) {
            // The routine is kept in air_ and handed to successive particles while k stays the
            // same. A new one is made only when k changes, which saves an allocation per particle.
            // A k of zero or less adds no routine.
            if (!air_ || static_cast<IPR_AirResist&>(*air_).k != k)
                air_ = std::make_unique<IPR_AirResist>(k);
            particle.AddRoutine(air_);
        }
    }
}

// Tells three cases apart: no life routine gives a default Life, a constant age gives its lifetime
// with true, and any other routine gives 1 with false, because it has no fixed lifetime to report.
ParticleRenderData::Life ParticleRenderData::LifeOf(const ParticleBody& particle)
{
    InnerParticleRoutine* life = particle.lifeRoutine.Get();
    if (!life)
        return {};
    IPR_ConstantAge* age = life->AsAge();
    return age ? Life{age->GetLifetime(), true} : Life{1, false};
}
