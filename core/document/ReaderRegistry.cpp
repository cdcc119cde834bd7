/*
 * Holds the one set of registries and uses it to turn class names in a document into objects. The
 * typed entry points pass their registry to ReadByClassName, which consumes the record's name and
 * version and lets the reader found under that name build the object. The set is filled on first
 * access, whichever function asks first.
 */
#include "core/document/ReaderRegistry.h"

#include "core/document/DocumentError.h"
#include "core/scene/Slide.h"

namespace {

ReaderRegistries& Registries()
{
    // The initialiser runs once. A Register function called from it must use the registries it is
    // handed: calling one of the getters below would enter this initialisation again before it has
    // finished.
    static ReaderRegistries registries = [] {
        ReaderRegistries all;
        RegisterCoreReaders(all);
        RegisterHostReaders(all);
        RegisterEffectReaders(all);
        RegisterParticleReaders(all);
        RegisterGeneratorReaders(all);
        RegisterSpriteReaders(all);
        return all;
    }();
    return registries;
}

// Makes a name from the document fit for a narrow error message: at most 80 characters, with '?'
// for each one outside printable ASCII, so that a damaged name cannot flood or garble the text.
std::string Printable(const qmi_string& name)
{
    std::string text;
    for (wchar_t c : name.substr(0, 80))
        text += c >= L' ' && c <= L'~' ? static_cast<char>(c) : '?';
    return text;
}

template <class Reader>
auto ReadByClassName(const ReaderRegistry<Reader>& registry, IOF_Archive& archive)
{
    qmi_string className;
    int version;
    // The name comes before the version, and both must be consumed before Create, which starts at
    // the class's own fields.
    archive->ReadString(className);
    archive->ReadCount(version);

    const Reader* reader = registry.Find(className);
    if (!reader)
        throw DocumentError("the document holds the unknown class \"" + Printable(className) + '"');
    return reader->Create(archive, version);
}

} // namespace

ReaderRegistry<IOF_Virtual_Reader>& GetObjectReaderRegistry()
{
    return Registries().objects;
}

ReaderRegistry<IOF_Virtual_ReaderII<LW_2D_Light>>& GetLightReaderRegistry()
{
    return Registries().lights;
}

ReaderRegistry<IOF_Virtual_ReaderII<LW_SlideContainer>>& GetSlideReaderRegistry()
{
    return Registries().slides;
}

ReaderRegistry<IOF_Virtual_ReaderII<QMI_Timing>>& GetTimingReaderRegistry()
{
    return Registries().timings;
}

std::unique_ptr<LW_ABObj_Constructor> ReadObjectByClassName(IOF_Archive& archive)
{
    return ReadByClassName(GetObjectReaderRegistry(), archive);
}

std::unique_ptr<LW_2D_Light> ReadLightByClassName(IOF_Archive& archive)
{
    return ReadByClassName(GetLightReaderRegistry(), archive);
}

std::unique_ptr<LW_SlideContainer> ReadSlideByClassName(IOF_Archive& archive)
{
    return ReadByClassName(GetSlideReaderRegistry(), archive);
}

std::unique_ptr<QMI_Timing> ReadTimingByClassName(IOF_Archive& archive)
{
    return ReadByClassName(GetTimingReaderRegistry(), archive);
}

std::unique_ptr<QMI_Timing> CreateTimingByClassName(const qmi_string& className)
{
    // Reads no archive: the timeline keeps the values its default constructor gives it.
    const auto* reader = GetTimingReaderRegistry().Find(className);
    return reader ? reader->CreateDefault() : nullptr;
}
