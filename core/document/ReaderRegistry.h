#pragma once

#include "core/document/Archive.h"

#include <map>

class LW_2D_Light;
class LW_SlideContainer;
class QMI_Timing;

/// Builds an object from a record whose name and version have been consumed.
template <class Base>
class IOF_Virtual_ReaderOf {
public:
    using Product = Base;
    virtual std::unique_ptr<Base> Create(IOF_Archive& archive, int version) const = 0;

protected:
    ~IOF_Virtual_ReaderOf() = default;
};

using IOF_Virtual_Reader = IOF_Virtual_ReaderOf<LW_ABObj_Constructor>;

/// A reader that can also make a default object.
template <class Base>
class IOF_Virtual_ReaderII : public IOF_Virtual_ReaderOf<Base> {
public:
    virtual std::unique_ptr<Base> CreateDefault() const = 0;

protected:
    ~IOF_Virtual_ReaderII() = default;
};

template <class T>
std::unique_ptr<T> ReadNew(IOF_Archive& archive, int version)
{
    auto object = std::make_unique<T>();
    object->ReadRecord(archive, version);
    return object;
}

template <class T>
class IOF_Virtual_ReaderT final : public IOF_Virtual_Reader {
public:
    std::unique_ptr<LW_ABObj_Constructor> Create(IOF_Archive& archive, int version) const override
    {
        return ReadNew<T>(archive, version);
    }
};

template <class T, class Base>
class IOF_Virtual_ReaderT_II final : public IOF_Virtual_ReaderII<Base> {
public:
    std::unique_ptr<Base> Create(IOF_Archive& archive, int version) const override
    {
        return ReadNew<T>(archive, version);
    }
    std::unique_ptr<Base> CreateDefault() const override { return std::make_unique<T>(); }
};

/// Maps class names, compared exactly, to reader factories.
template <class Reader>
class ReaderRegistry {
public:
    /// Registers T under T::kClassName.
    template <class T>
    void Register()
    {
        using Factory = std::conditional_t<std::is_same_v<Reader, IOF_Virtual_Reader>, IOF_Virtual_ReaderT<T>,
                                           IOF_Virtual_ReaderT_II<T, typename Reader::Product>>;
        static const Factory factory;
        readers_[T::kClassName] = &factory;
    }

    const Reader* Find(const qmi_string& className) const
    {
        const auto entry = readers_.find(className);
        return entry == readers_.end() ? nullptr : entry->second;
    }

    std::vector<qmi_string> Names() const
    {
        std::vector<qmi_string> names;
        for (const auto& entry : readers_)
            names.push_back(entry.first);
        return names;
    }

private:
    std::map<qmi_string, const Reader*> readers_;
};

struct ReaderRegistries {
    ReaderRegistry<IOF_Virtual_Reader> objects;
    ReaderRegistry<IOF_Virtual_ReaderII<LW_2D_Light>> lights;
    ReaderRegistry<IOF_Virtual_ReaderII<LW_SlideContainer>> slides;
    ReaderRegistry<IOF_Virtual_ReaderII<QMI_Timing>> timings;
};

// One function for each subsystem, called once on first use. Static initialisers would not do: the linker
// drops the members of a static library that nothing refers to.
void RegisterCoreReaders(ReaderRegistries& registries);
void RegisterHostReaders(ReaderRegistries& registries);
void RegisterEffectReaders(ReaderRegistries& registries);
void RegisterParticleReaders(ReaderRegistries& registries);
void RegisterGeneratorReaders(ReaderRegistries& registries);
void RegisterSpriteReaders(ReaderRegistries& registries);

ReaderRegistry<IOF_Virtual_Reader>& GetObjectReaderRegistry();
ReaderRegistry<IOF_Virtual_ReaderII<LW_2D_Light>>& GetLightReaderRegistry();
ReaderRegistry<IOF_Virtual_ReaderII<LW_SlideContainer>>& GetSlideReaderRegistry();
ReaderRegistry<IOF_Virtual_ReaderII<QMI_Timing>>& GetTimingReaderRegistry();

// These read a whole record. Records carry no length, so nothing after a class name that the registry does
// not know can be read: they throw DocumentError for it and never return null.
std::unique_ptr<LW_ABObj_Constructor> ReadObjectByClassName(IOF_Archive& archive);
std::unique_ptr<LW_2D_Light> ReadLightByClassName(IOF_Archive& archive);
std::unique_ptr<LW_SlideContainer> ReadSlideByClassName(IOF_Archive& archive);
std::unique_ptr<QMI_Timing> ReadTimingByClassName(IOF_Archive& archive);

/// A default timeline, or null for a name that is not registered.
std::unique_ptr<QMI_Timing> CreateTimingByClassName(const qmi_string& className);
