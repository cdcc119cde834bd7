#pragma once

#include "core/document/Item.h"
#include "core/render/Losable.h"
#include "core/render/QuadGeometry.h"
#include "core/resources/DocResStore.h"
#include "core/resources/TextureMaker.h"

/// The current view, as the picture layer last set it.
struct ViewportInfo {
    /// Back-buffer size over view size.
    float xScale = 0;
    float yScale = 0;
    /// The picture on the screen.
    QuadGeometry quad;
    /// Of the picture, in pixels.
    int width = 0;
    int height = 0;
};

/// That of the current manager; zero sizes when there is none.
const ViewportInfo& GetViewportInfo();

/// A document's embedded bytes and the device objects made from them, for one device.
///
/// References into the caches stay valid while the manager lives. A lookup that cannot make its object gives
/// an empty set or a null texture, buffer or effect, and its callers test for that.
class LW_DocResManager final : public LW_IOF_Item {
public:
    LW_DocResManager() = default;
    LW_DocResManager(const LW_DocResManager&) = delete;
    LW_DocResManager& operator=(const LW_DocResManager&) = delete;
    ~LW_DocResManager() override;

    /// Also decodes the still images, on the current device.
    void Read(IOF_Archive& archive, int version);
    /// Writes what the writers of the scene's objects have collected, so it comes after them.
    void Save(IOF_Archive& archive) const override;
    void CollectLinkForSave(const LW_FileLink3& link);
    void CollectImageForSave(const LW_ImageFileLink& link);

    const TextureFrameSet& GetTexture(const LW_FileLink3& link);
    std::vector<TextureFrameSet> GetTextures(const std::vector<LW_ImageFileLink>& links);
    /// From a frame list among the library's resources; any other resource leaves the set empty.
    const TextureFrameSet& GetResourceFrameSet(const LW_FileLink3& link);
    std::vector<TextureFrameSet> GetResourceFrameSets(const std::vector<LW_ImageFileLink>& links);
    /// The filter, as for DecodeFrames, counts only the first time.
    const FrameAnimation& GetAnimatedImage(const LW_FileLink3& link, DWORD filter);
    /// The link's first record; null for a file that the document did not store.
    const FileLinkData* GetLinkData(const LW_FileLink3& link);
    const MeshBuffers& GetMesh(const LW_MeshFile& link, unsigned stride);
    /// A loadable library's effect wins over the stored one.
    ComRef<ID3DXEffect> GetEffect(const LW_HLSLEffectFile& link);
    /// A stored mask or text image.
    TextureRef GetGuidTexture(const TextureGuidKey& key) const;
    /// Files a mask or text image under its key, for drawing and, as PNG, for the saved record. A null
    /// texture clears the entry.
    void AddGuidTexture(const TextureGuidKey& key, const TextureRef& texture);
    /// Files a mask or text image as PNG bytes, as a tool without a device writes one: saved as they are, and
    /// drawn when a device is at hand.
    void AddGuidImage(const TextureGuidKey& key, const SharedBytes& png);
    /// Starts as the key's stored image, if any, and again after every OnResetDevice.
    RenderTargetPair& GetMaskTarget(const TextureGuidKey& key);

    /// Files a record that is not an image, such as a sound or an effect.
    LW_FileLink3 AddLinkData(const FileLinkData& record);
    LW_ImageFileLink AddImageData(const FileLinkData& record);
    LW_ImageFileLink AddAnimatedImageData(const LinkRecords& frames, const std::vector<float>& delays);

    /// Clears the texture parameters of the effects that hold the texture.
    void ForgetTexture(IDirect3DBaseTexture9* texture) const;
    /// Releases everything in the default pool, without which the device cannot be reset.
    void OnLostDevice();
    void OnResetDevice();

    TextureMaker textureMaker;
    LosableRegistry losables;
    ViewportInfo viewport;

private:
    void FetchAnimatedBytes(const LW_FileLink3& link, ImageFrames& frames);
    void MakeFrames(TextureFrameSet& set, const LinkRecords& records);

    DocResStore store_;
    DocResRecord toSave_;
};
