/*
 * Ties objects that hold device resources to a registry that passes device loss and reset on to
 * them. An object enters itself on construction and leaves on destruction through a back pointer,
 * which is set only if its id was still free.
 */
#include "core/render/Losable.h"

#include "core/document/Archive.h"
#include "core/document/Guid.h"
#include "core/resources/DocResManager.h"

LosableId MakeLosableId()
{
    return {GuidToText(NewGuid())};
}

LosableId ReadLosableId(IOF_Archive& archive)
{
    LosableId id;
    archive->ReadString(id.guidText);
    archive->ReadInt64(id.number);
    return id;
}

LosableRegistry::~LosableRegistry()
{
    // Objects may outlive the registry, and their destructors would otherwise call into it.
    for (const auto& [id, object] : objects_)
        object->registry_ = nullptr;
}

void LosableRegistry::Set(const LosableId& id, QMI_LosableObj* object)
{
    if (!object)
        objects_.erase(id);
    else if (objects_.emplace(id, object).second)
        object->registry_ = this;
}

void LosableRegistry::OnLostDevice() const
{
    // Callbacks must not destroy a registered object, since erasing its entry can invalidate the
    // loop's iterator.
    for (const auto& [id, object] : objects_)
        object->OnLostDevice();
}

void LosableRegistry::OnResetDevice() const
{
    for (const auto& [id, object] : objects_)
        object->OnResetDevice();
}

QMI_LosableObj::QMI_LosableObj()
{
    if (LW_DocResManager* manager = TlsDocResManager.Get())
        manager->losables.Set(id_, this);
}

QMI_LosableObj::~QMI_LosableObj()
{
    if (registry_)
        registry_->Set(id_, nullptr);
}
