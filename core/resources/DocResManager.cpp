#include "core/resources/DocResManager.h"

#include "core/document/DocumentError.h"
#include "core/document/ResourceBuffer.h"
#include "core/resources/EffectCheck.h"
#include "core/resources/MeshLoader.h"
#include "core/resources/ResourceLibrary.h"
#include "core/resources/TextureLoader.h"

namespace {

constexpr unsigned kMaskSize = 512;

ByteSpan LibraryResource(const LW_FileLink3& link, const wchar_t* type)
{
    return FindResourceBytes(LoadResourceLibrary(link.GetPath()), type, link.value.stamp);
}

struct FrameList {
    std::vector<float> delays;
    LinkRecords records;
};

std::optional<FrameList> ParseFrameList(ByteSpan resource)
{
    ResourceBuffer buffer(resource);
    IOF_Archive archive(buffer);
    FrameList list;
    try {
        archive.ReadFloatVector(list.delays);
        archive.ReadFileLinkList(list.records);
    } catch (const DocumentError&) {
        // Without the library the id can name one of this program's own images.
        return std::nullopt;
    }
    return list;
}

void ReportRefusedEffect(const LW_FileLink3& link, const BytecodeFault& fault)
{
    const std::string reason(fault.reason);
    const qmi_string line =
        L"Lumaweave: effect " + link.GetPath() + L" #" + std::to_wstring(link.value.stamp) + L" not made: " +
        qmi_string(reason.begin(), reason.end()) + L" at byte " + std::to_wstring(fault.offset) + L"\n";
    OutputDebugStringW(line.c_str());
}

} // namespace

const ViewportInfo& GetViewportInfo()
{
    static const ViewportInfo none;
    const LW_DocResManager* manager = TlsDocResManager.Get();
    return manager ? manager->viewport : none;
}

LW_DocResManager::~LW_DocResManager()
{
    OnLostDevice();
    if (TlsDocResManager.Get() == this)
        TlsDocResManager.Set(nullptr);
}

void LW_DocResManager::Read(IOF_Archive& archive, int version)
{
    DocResRecord record;
    record.Read(archive, version);

    for (const auto& [key, records] : record.images) {
        TextureFrameSet& set = store_.textures[key];
        MakeFrames(set, records);
        if (records.size() > 1)
            set.durations = record.delays[key];
    }
    for (const auto& [key, image] : record.guidImages)
        store_.guidTextures[key] = TextureInfoFromMemory(image.bytes).texture;

    store_.linkData = std::move(record.images);
    store_.linkData.insert(record.links.begin(), record.links.end());
    store_.frameData = std::move(record.animatedFrames);

    toSave_.delays = std::move(record.delays);
    toSave_.links = std::move(record.links);
}

void LW_DocResManager::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_DocResManager", 4);
    toSave_.Write(archive);
}

void LW_DocResManager::CollectLinkForSave(const LW_FileLink3& link)
{
    if (!link.GetPath().empty())
        toSave_.links[link.value] = store_.linkData[link.value];
}

void LW_DocResManager::CollectImageForSave(const LW_ImageFileLink& link)
{
    const FileLinkKey& key = link.value;
    if (key.path.empty())
        return;

    if (const auto animation = store_.animations.find(key); animation != store_.animations.end()) {
        toSave_.delays[key] = animation->second.durations;
        toSave_.animatedFrames[key] = store_.frameData[key];
        return;
    }
    if (const std::vector<float>& delays = store_.textures[key].durations; !delays.empty())
        toSave_.delays[key] = delays;
    toSave_.images[key] = store_.linkData[key];
}

const TextureFrameSet& LW_DocResManager::GetTexture(const LW_FileLink3& link)
{
    TextureFrameSet& set = store_.textures[link.value];
    if (set.frames.empty() && (link.NamesLibrary() || link.GetPath().empty())) {
        LinkRecords& records = store_.linkData[link.value];
        if (records.empty())
            records.push_back(link.LibraryRecord());
        set.SetSingleFrame(textureMaker.MakeTexture(link.LibraryRecord()));
    }
    return set;
}

std::vector<TextureFrameSet> LW_DocResManager::GetTextures(const std::vector<LW_ImageFileLink>& links)
{
    std::vector<TextureFrameSet> sets;
    for (const LW_ImageFileLink& link : links)
        sets.push_back(GetTexture(link));
    return sets;
}

const TextureFrameSet& LW_DocResManager::GetResourceFrameSet(const LW_FileLink3& link)
{
    TextureFrameSet& set = store_.textures[link.value];
    if (!set.frames.empty())
        return set;

    if (std::optional<FrameList> list = ParseFrameList(LibraryResource(link, kMediaResourceType))) {
        MakeFrames(set, list->records);
        set.durations = std::move(list->delays);
        store_.linkData[link.value] = std::move(list->records);
    }
    return set;
}

std::vector<TextureFrameSet>
LW_DocResManager::GetResourceFrameSets(const std::vector<LW_ImageFileLink>& links)
{
    std::vector<TextureFrameSet> sets;
    for (const LW_ImageFileLink& link : links)
        sets.push_back(GetResourceFrameSet(link));
    return sets;
}

const FrameAnimation& LW_DocResManager::GetAnimatedImage(const LW_FileLink3& link, DWORD filter)
{
    FrameAnimation& animation = store_.animations[link.value];
    if (animation.frames.empty()) {
        ImageFrames& frames = store_.frameData[link.value];
        if (frames.empty())
            FetchAnimatedBytes(link, frames);
        animation = DecodeFrames(frames, link.GetExtension() == L".gif", filter);
    }
    return animation;
}

void LW_DocResManager::FetchAnimatedBytes(const LW_FileLink3& link, ImageFrames& frames)
{
    // An image stored as a plain image plays as one, its frames with the delays stored beside it.
    if (const auto stored = store_.linkData.find(link.value); stored != store_.linkData.end()) {
        const auto set = store_.textures.find(link.value);
        const std::vector<float> none;
        const std::vector<float>& delays = set != store_.textures.end() ? set->second.durations : none;
        for (const FileLinkData& record : stored->second) {
            if (!record.bytes.empty()) {
                const size_t index = frames.size();
                frames.push_back(
                    {record.bytes, index < delays.size() ? delays[index] : 0.0f, record.fileName});
            }
        }
        if (!frames.empty())
            return;
    }
    // Only the authoring tool can take a GIF apart.
    if (link.GetExtension() == L".gif")
        return;

    ImageFrameData frame;
    frame.name = link.GetFileName();
    if (link.NamesLibrary()) {
        frame.bytes = SharedBytes(LibraryResource(link, kMediaResourceType));
        if (frame.bytes.empty())
            return;
    } else {
        frame.LoadFile(link.GetPath());
    }
    frames = {frame};
}

const FileLinkData* LW_DocResManager::GetLinkData(const LW_FileLink3& link)
{
    LinkRecords& records = store_.linkData[link.value];
    if (records.empty() && link.NamesLibrary())
        records.emplace_back(link.LibraryRecord()).LoadBytes();
    return records.empty() ? nullptr : &records.front();
}

const MeshBuffers& LW_DocResManager::GetMesh(const LW_MeshFile& link, unsigned stride)
{
    MeshBuffers& mesh = store_.meshes[link.value];
    if (mesh.vertexCount == 0) {
        LinkRecords& records = store_.linkData[link.value];
        if (records.empty())
            records.emplace_back(link.LibraryRecord()).LoadBytes();
        mesh = LoadMeshFromMemory(records.front().bytes, stride);
    }
    return mesh;
}

ComRef<ID3DXEffect> LW_DocResManager::GetEffect(const LW_HLSLEffectFile& link)
{
    ComRef<ID3DXEffect>& effect = store_.effects[link.value];
    if (effect)
        return effect;

    LinkRecords& records = store_.linkData[link.value];
    if (records.empty())
        records.push_back(link.LibraryRecord());
    FileLinkData& record = records.back();
    if (const ByteSpan compiled = LibraryResource(link, RT_RCDATA); !compiled.empty())
        record.SetBytes(compiled);

    if (record.bytes.empty())
        return effect;
    // D3DX does not check what it reads: an effect that fails the check is not made, as one it refuses.
    if (const BytecodeCheck fault = CheckEffect(record.bytes)) {
        ReportRefusedEffect(link, *fault);
        return effect;
    }
    D3DXCreateEffect(CurrentDevice(), record.bytes.data(), record.bytes.size(), nullptr, nullptr, 0, nullptr,
                     effect.Put(), nullptr);
    return effect;
}

TextureRef LW_DocResManager::GetGuidTexture(const TextureGuidKey& key) const
{
    const auto entry = store_.guidTextures.find(key);
    return entry == store_.guidTextures.end() ? TextureRef() : entry->second;
}

void LW_DocResManager::AddGuidTexture(const TextureGuidKey& key, const TextureRef& texture)
{
    store_.guidTextures.insert_or_assign(key, texture);
    toSave_.guidImages.erase(key);

    ComRef<ID3DXBuffer> png;
    if (!texture || FAILED(D3DXSaveTextureToFileInMemory(png.Put(), D3DXIFF_PNG, texture.Get(), nullptr)))
        return;
    FileData& image = toSave_.guidImages[key];
    image.fileName = key.name;
    image.SetBytes({static_cast<const uint8_t*>(png->GetBufferPointer()), png->GetBufferSize()});
}

void LW_DocResManager::AddGuidImage(const TextureGuidKey& key, const SharedBytes& png)
{
    store_.guidTextures.insert_or_assign(key, TextureInfoFromMemory(png).texture);
    FileData& image = toSave_.guidImages[key];
    image.fileName = key.name;
    image.bytes = png;
}

RenderTargetPair& LW_DocResManager::GetMaskTarget(const TextureGuidKey& key)
{
    const auto [entry, isNew] = store_.maskTargets.try_emplace(key);
    if (isNew)
        entry->second.CreateFrom(GetGuidTexture(key), kMaskSize, kMaskSize);
    return entry->second;
}

LW_FileLink3 LW_DocResManager::AddLinkData(const FileLinkData& record)
{
    const LW_FileLink3 link(record);
    LinkRecords& records = store_.linkData[link.value];
    if (records.empty())
        records.push_back(record);
    return link;
}

LW_ImageFileLink LW_DocResManager::AddImageData(const FileLinkData& record)
{
    const LW_FileLink3 link = AddLinkData(record);
    store_.textures[link.value].SetSingleFrame(textureMaker.MakeTexture(record));
    return link;
}

LW_ImageFileLink LW_DocResManager::AddAnimatedImageData(const LinkRecords& frames,
                                                        const std::vector<float>& delays)
{
    if (frames.empty())
        return {};

    const LW_FileLink3 link(frames.front());
    TextureFrameSet& set = store_.textures[link.value];
    if (set.frames.empty()) {
        MakeFrames(set, frames);
        set.durations = delays;
        LinkRecords& records = store_.linkData[link.value];
        records.insert(records.end(), frames.begin(), frames.end());
    }
    return link;
}

void LW_DocResManager::MakeFrames(TextureFrameSet& set, const LinkRecords& records)
{
    for (const FileLinkData& record : records)
        set.AddFrame(textureMaker.MakeTexture(record));
}

void LW_DocResManager::ForgetTexture(IDirect3DBaseTexture9* texture) const
{
    for (const auto& [key, effect] : store_.effects) {
        D3DXEFFECT_DESC effectDesc{};
        if (!effect || FAILED(effect->GetDesc(&effectDesc)))
            continue;
        for (UINT i = 0; i < effectDesc.Parameters; ++i) {
            const D3DXHANDLE parameter = effect->GetParameter(nullptr, i);
            D3DXPARAMETER_DESC desc{};
            if (FAILED(effect->GetParameterDesc(parameter, &desc)) || desc.Type < D3DXPT_TEXTURE ||
                desc.Type > D3DXPT_TEXTURECUBE || desc.Elements > 0)
                continue;
            ComRef<IDirect3DBaseTexture9> held;
            if (SUCCEEDED(effect->GetTexture(parameter, held.Put())) && held.Get() == texture)
                effect->SetTexture(parameter, nullptr);
        }
    }
}

void LW_DocResManager::OnLostDevice()
{
    losables.OnLostDevice();
    for (const auto& [key, effect] : store_.effects) {
        if (effect)
            effect->OnLostDevice();
    }
    for (auto& [key, pair] : store_.maskTargets)
        pair.ReleaseTextures();
}

void LW_DocResManager::OnResetDevice()
{
    losables.OnResetDevice();
    for (const auto& [key, effect] : store_.effects) {
        if (effect)
            effect->OnResetDevice();
    }
    for (auto& [key, pair] : store_.maskTargets)
        pair.CreateFrom(GetGuidTexture(key), pair.Width(), pair.Height());
}
