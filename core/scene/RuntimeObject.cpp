/*
 * Keeps the table from GUID to living runtime object and runs the steps that runtime objects
 * share. The constructor enters an object and the destructor takes it out; the table holds plain
 * pointers and owns nothing.
 */
#include "core/scene/RuntimeObject.h"

#include "core/document/Guid.h"
#include "core/render/Renderer.h"

#include <map>

namespace {

std::map<GUID, QMI_RenderObj*, GuidLess>& Objects()
{
    static std::map<GUID, QMI_RenderObj*, GuidLess> objects;
    return objects;
}

} // namespace

QMI_RenderObj* RenderObjectRegistry::Find(const GUID& guid)
{
    const auto entry = Objects().find(guid);
    return entry == Objects().end() ? nullptr : entry->second;
}

void RenderObjectRegistry::Add(const GUID& guid, QMI_RenderObj* object)
{
    Objects()[guid] = object;
}

void RenderObjectRegistry::Remove(const GUID& guid, const QMI_RenderObj* object)
{
    if (Find(guid) == object)
        Objects().erase(guid);
}

QMI_RenderObj::QMI_RenderObj(QMI_RenderObjData& data) : data_(data)
{
    // The new GUID is written back, so the data and the registry agree.
    if (data.guid == GUID{} || !data.keepGuid)
        data.guid = NewGuid();
    guid_ = data.guid;
    RenderObjectRegistry::Add(guid_, this);
}

QMI_RenderObj::~QMI_RenderObj()
{
    RenderObjectRegistry::Remove(guid_, this);
}

void QMI_RenderObj::Render(LW_ABRender& renderer, int* waiting)
{
    // Taken before Draw, which may ask the renderer for the background.
    if (NeedsBackground())
        renderer.TakeBackground(waiting);
    Draw(renderer);
}

void QMI_RenderObj::Reset()
{
    Timing().Current().Reset();
    data_.Reset();
}
