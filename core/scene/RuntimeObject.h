#pragma once

#include "core/scene/DocumentObject.h"

class LW_ABRender;
class QMI_RenderObj;

/// The living runtime objects by GUID, so that a timeline can follow another object.
class RenderObjectRegistry {
public:
    static QMI_RenderObj* Find(const GUID& guid);

private:
    friend class QMI_RenderObj;

    /// Replaces an earlier object with the same GUID.
    static void Add(const GUID& guid, QMI_RenderObj* object);
    /// Leaves the entry alone when a later object has taken it.
    static void Remove(const GUID& guid, const QMI_RenderObj* object);
};

/// Base of every runtime object: what advances and draws while a slide is shown.
class QMI_RenderObj {
public:
    /// Registers under the GUID of `data`, which gets a new one if it has none or must not keep it.
    explicit QMI_RenderObj(QMI_RenderObjData& data);
    QMI_RenderObj(const QMI_RenderObj&) = delete;
    QMI_RenderObj& operator=(const QMI_RenderObj&) = delete;
    virtual ~QMI_RenderObj();

    virtual void Draw(LW_ABRender& renderer) = 0;
    /// Takes the background if it needs it, then draws. `waiting` counts the objects still to take it.
    virtual void Render(LW_ABRender& renderer, int* waiting);
    /// Whether the object redraws the picture composed so far.
    virtual bool NeedsBackground() const { return false; }
    /// How often the object takes the background in one Render; most take it once if at all.
    virtual int BackgroundCount() const { return NeedsBackground() ? 1 : 0; }
    virtual void SetActive(bool value) { active_ = value; }
    virtual void Reset();
    virtual void Update(float localTime) = 0;

    void StepTime(float slideTime) { Update(Timing().Step(slideTime)); }
    void ResolveLinks() { Timing().Current().ResolveLinks(); }

    bool IsActive() const { return active_; }
    QMI_SmartTiming& Timing() const { return data_.timing; }

private:
    QMI_RenderObjData& data_;
    GUID guid_; // a copy: the data is gone by the time this object unregisters
    bool active_ = true;
};

/// A runtime object that owns the clone of the document object that it runs from.
class LW_ABObj : public QMI_RenderObj {
public:
    explicit LW_ABObj(std::unique_ptr<LW_ABObj_Constructor> clone)
        : QMI_RenderObj(*clone), document_(std::move(clone))
    {
    }

    virtual void ForwardNotify(int, int) {}
    virtual void Refresh() {}
    virtual ObjectKind GetKind() const { return document_->GetKind(); }
    virtual bool HitTest(POINT) const { return false; }
    virtual int QueryDocument() { return document_->QueryRuntime(*this); }
    virtual void CollectScreenRects(std::vector<RectF>& rects) const { document_->CollectScreenRects(rects); }
    virtual void CollectImages(std::vector<CollectedImage>& images) const
    {
        document_->CollectImages(images);
    }
    virtual void Apply(int, int) {}

    LW_ABObj_Constructor& Document() const { return *document_; }

private:
    std::unique_ptr<LW_ABObj_Constructor> document_;
};
