/*
 * Stores the settings of effect sprites and turns them into runtime objects. Each Save writes a
 * head with its class name and version, then its own fields, then the base's record. Each
 * ReadRecord is given the version from a head already read, takes the fields in the same order and
 * reads the next head for its base. CreateRenderObject hands a clone to a runtime object, whose
 * constructor calls ReloadEffect.
 */
#include "sprites/FXParticleSystemCtrl.h"

#include "core/document/ReaderRegistry.h"
#include "core/resources/DocResManager.h"
#include "core/timing/RandomTimeLine.h"
#include "sprites/FXObj.h"

TextureRef CurrentFrameOf(const LW_ImageFileLink& link)
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    if (!resources || link.GetPath().empty())
        return {};
    return TextureRef(resources->GetTexture(link).CurrentFrame());
}

void InstallMillisecondTimeline(QMI_SmartTiming& timing, unsigned fadeIn, unsigned shown, unsigned fadeOut,
                                unsigned hidden)
{
    std::unique_ptr<QMI_Timing> made = CreateTimingByClassName(L"QMI_RandomTimeLine");
    auto* timeline = dynamic_cast<QMI_RandomTimeLine*>(made.get());
    // If the name does not yield a random timeline, timing keeps the one it had.
    if (!timeline)
        return;
    // Equal minimum and maximum leave nothing to chance. The integer division drops the remainder:
    // 1505 milliseconds become 150 hundredths.
    timeline->hiddenRange.minimum.value = timeline->hiddenRange.maximum.value = hidden / 10;
    timeline->shownRange.minimum.value = timeline->shownRange.maximum.value = shown / 10;
    timeline->fadeIn.SetValue(fadeIn / 10);
    timeline->fadeOut.SetValue(fadeOut / 10);
    timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::move(made)));
}

void LW_FXParticleSystemCtrl::ReadRecord(IOF_Archive& archive, int)
{
    ReadFileLink(archive, effectLink);
    LW_BaseSpriteProp::ReadRecord(archive, archive.ReadHead());
}

void LW_FXParticleSystemCtrl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_FXParticleSystemCtrl", 1);
    WriteFileLink(archive, effectLink);
    LW_BaseSpriteProp::Save(archive);
}

void LW_FXParticleSystemCtrl::ReloadEffect()
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    // Without a resource manager the old effect is let go, and the runtime objects then draw
    // nothing.
    effect = resources ? resources->GetEffect(effectLink) : ComRef<ID3DXEffect>();
}

void LW_GlowEffectCtrl::ReadRecord(IOF_Archive& archive, int)
{
    int colour;
    archive->ReadInt(colour);
    glowColour.value = static_cast<unsigned long>(static_cast<unsigned>(colour));
    glowIntensity.Read(archive);
    LW_FXParticleSystemCtrl::ReadRecord(archive, archive.ReadHead());
}

void LW_GlowEffectCtrl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_GlowEffectCtrl", 1);
    archive->WriteInt(static_cast<int>(glowColour.value));
    glowIntensity.Write(archive);
    LW_FXParticleSystemCtrl::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_GlowEffectCtrl::CreateRenderObject() const
{
    auto clone = Clone();
    // The images are upgraded first, because the runtime object's constructor already loads
    // textures from the clone.
    clone->UpgradeLegacyImages();
    return std::make_unique<LW_GlowingObj>(
        std::unique_ptr<LW_GlowEffectCtrl>(static_cast<LW_GlowEffectCtrl*>(clone.release())));
}

void LW_GlowEffectCtrl::ReloadEffect()
{
    LW_FXParticleSystemCtrl::ReloadEffect();
    secondTex = CurrentFrameOf(secondImage);
    imageTex = CurrentFrameOf(image);
}

void LW_BaseFXCtrl::ReadRecord(IOF_Archive& archive, int)
{
    LW_FXParticleSystemCtrl::ReadRecord(archive, archive.ReadHead());
}

void LW_BaseFXCtrl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_BaseFXCtrl", 1);
    LW_FXParticleSystemCtrl::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_BaseFXCtrl::CreateRenderObject() const
{
    auto clone = Clone();
    // The cast below relies on Clone returning a copy of the same class as this object, so a
    // derived class must override Clone.
    clone->UpgradeLegacyImages();
    return std::make_unique<LW_FXObj>(
        std::unique_ptr<LW_BaseFXCtrl>(static_cast<LW_BaseFXCtrl*>(clone.release())));
}

LW_StatBaseFXCtrl::LW_StatBaseFXCtrl() : position({ViewWidth() / 2, ViewHeight() / 2, 0}) {}

void LW_StatBaseFXCtrl::ReadRecord(IOF_Archive& archive, int version)
{
    archive.ReadVector3(position.value);
    // A version 1 record has no size here; reading one would eat into the base's head that
    // follows.
    if (version >= 2) {
        archive->ReadUInt(height.value);
        archive->ReadUInt(width.value);
    }
    LW_BaseFXCtrl::ReadRecord(archive, archive.ReadHead());
}

void LW_StatBaseFXCtrl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_StatBaseFXCtrl", kVersion);
    archive.WriteVector3(position.value);
    archive->WriteUInt(height.value);
    archive->WriteUInt(width.value);
    LW_BaseFXCtrl::Save(archive);
}
