#pragma once

#include "core/document/Item.h"
#include "core/render/QuadGeometry.h"
#include "core/resources/FileLink.h"
#include "core/timing/SmartTiming.h"

class LW_ABObj;
class QMI_RandomTimeLine;

enum class ObjectKind { Sound = 1, Generic = 3, ImageEffect = 4, ParticleSystem = 8, LineParticleSystem = 9 };

/// How an editor shows an object in a list.
struct ObjectPreview {
    const LW_ImageFileLink* image = nullptr;
    /// What the kind says of its image: a sprite system's display mode, a generator's resource frames.
    int detail = 0;
    bool flag = false;
    float scale = 1.0f;
};

/// An image that an object draws, with the colour it is drawn in.
struct CollectedImage {
    LW_ImageFileLink image;
    COLORREF colour = 0xFFFFFF;
};

/// The part of a document object that its runtime object reads.
class QMI_RenderObjData : public LW_IOF_Item {
public:
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Lets the object set up a random timeline for itself.
    virtual bool ConfigureTimeline(QMI_RandomTimeLine&) { return false; }
    /// The slide has become current: the object prepares its runtime state.
    virtual void Reset() {}
    virtual std::unique_ptr<LW_ABObj> MakeRenderObject() const;

    QMI_SmartTiming timing;
    GUID guid{};
    /// False: every runtime object made from this one draws a new GUID.
    bool keepGuid = true;
};

/// Base of every document object: what the document stores of a scene object.
///
/// A class adds kClassName, ReadRecord, Save and CreateRenderObject, and joins its subsystem's Readers.cpp.
class LW_ABObj_Constructor : public QMI_RenderObjData {
public:
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    virtual void Reserved5() {}
    /// Not 0 when the object reacts to the pointer there.
    virtual int OnMouseMove(float /*x*/, float /*y*/) { return 0; }
    /// True when the click falls on the object.
    virtual bool OnClick(float /*x*/, float /*y*/) { return false; }
    virtual ObjectKind GetKind() const { return ObjectKind::Generic; }
    /// With `play`, an object that can be heard also sounds once.
    virtual ObjectPreview GetPreview(bool /*play*/) { return {}; }
    virtual void Notify(int) {}
    virtual void CollectScreenRects(std::vector<RectF>& rects) const;
    virtual void CollectImages(std::vector<CollectedImage>&) const {}
    /// A new runtime object that owns a clone of this one.
    virtual std::unique_ptr<LW_ABObj> CreateRenderObject() const = 0;
    virtual void RenewIds() {}
    virtual bool IsSimple() const { return true; }
    virtual void Reserved16(int) {}
    virtual void Reserved17() {}
    virtual void Reserved18(int) {}
    virtual int Reserved19(int) { return 0; }
    virtual int QueryRuntime(LW_ABObj&) { return 0; }

    qmi_string name;
    /// The depth: below 100 the object moves more than the picture while the camera pans, above 100 less.
    MediaParamT<unsigned> percent{100};
    int classTag = 0;
};
