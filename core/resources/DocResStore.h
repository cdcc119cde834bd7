#pragma once

#include "core/render/AnimatedTextures.h"
#include "core/render/Mesh.h"
#include "core/render/RenderTargetPair.h"
#include "core/resources/FileLink.h"
#include "core/resources/TextureGuidKey.h"

#include <map>

template <class T>
using LinkMap = std::map<FileLinkKey, T>;
template <class T>
using GuidMap = std::map<TextureGuidKey, T>;

using LinkRecords = std::vector<FileLinkData>;
using ImageFrames = std::vector<ImageFrameData>;

/// The resource manager's record, part by part, as it is read or as it was collected for writing.
struct DocResRecord {
    /// Of two entries with one key in a part, the first stays. An unknown version reads as the newest.
    void Read(IOF_Archive& archive, int version);
    void Write(IOF_Archive& archive) const;

    LinkMap<LinkRecords> images;
    LinkMap<std::vector<float>> delays;
    /// From version 2: effects, meshes and sounds.
    LinkMap<LinkRecords> links;
    /// From version 3.
    GuidMap<FileData> guidImages;
    /// From version 4.
    LinkMap<ImageFrames> animatedFrames;
};

/// The live bytes of the document's links and the device objects made from them. The maps only grow.
struct DocResStore {
    LinkMap<LinkRecords> linkData;
    LinkMap<ImageFrames> frameData;

    LinkMap<TextureFrameSet> textures;
    LinkMap<FrameAnimation> animations;
    LinkMap<MeshBuffers> meshes;
    LinkMap<ComRef<ID3DXEffect>> effects;
    GuidMap<TextureRef> guidTextures;
    GuidMap<RenderTargetPair> maskTargets;
};
