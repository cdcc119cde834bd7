#pragma once

#include "core/scene/PictureLayer.h"
#include "core/scene/RuntimeObject.h"

/// One scene of the show: a picture layer, the objects drawn over it and the sound objects.
class LW_SlideContainer : public LW_IOF_Item {
public:
    static constexpr const wchar_t* kClassName = L"LW_SlideContainer";
    /// The mode of a slide that fades in and then stays for good.
    static constexpr int kHoldShow = 1;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Before a device reset, and when the show leaves the slide; activation makes the objects again.
    virtual void Invalidate() { mainLayer->ReleaseDeviceObjects(); }

    /// Replaces the document objects with their runtime objects; once, after loading.
    void CreateRenderObjects();
    void Update(float slideTime);
    void Draw(bool nested);
    void DrawContent(bool nested);
    /// The slide has become current. Sound objects are not reset.
    void ResetObjects();
    void SetSoundsActive(bool active);
    void SetPicturePosition(PicturePosition position) { mainLayer->SetPicturePosition(position); }
    LW_SafePtr<LW_2D_Light> GetMainLayer() const { return mainLayer; }

    MediaParamT<int> mode;
    // Seconds.
    MediaParamT<float> fadeInTime{1.0f};
    MediaParamT<float> fadeOutTime{1.0f};
    MediaParamT<float> displayTime{10.0f};
    /// Kept for the authoring tool.
    MediaParamT<int> extra;
    MediaParamTB<qmi_string> name;
    /// Never null in a slide that was read.
    LW_SafePtr<LW_2D_Light> mainLayer;

    /// The first is drawn last, on top.
    RuntimeObjectList drawn;
    RuntimeObjectList sounds;
    DocumentObjectList drawnDocs;
    DocumentObjectList soundDocs;
};
