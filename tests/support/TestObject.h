#pragma once

#include "core/render/Quads.h"
#include "core/scene/RuntimeObject.h"

/// A document class of the tests and benchmarks only: a rectangle of one colour.
class TestObject final : public LW_ABObj_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"TestObject";

    enum Background {
        Ignores,
        /// Takes the background and draws it again under its rectangle.
        Redraws,
        /// Says that it needs the background and never takes it.
        OnlyClaims,
    };

    TestObject() = default;
    TestObject(D3DCOLOR rgb, const RectF& area, Background use = Ignores)
        : colour(rgb), rect(area), background(use)
    {
    }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;

    unsigned colour = 0;
    RectF rect;
    int background = Ignores;
};

class TestRuntimeObject final : public LW_ABObj {
public:
    explicit TestRuntimeObject(const TestObject& object) : LW_ABObj(std::make_unique<TestObject>(object)) {}

    bool NeedsBackground() const override { return Settings().background != TestObject::Ignores; }
    void Render(LW_ABRender& renderer, int* waiting) override;
    void Draw(LW_ABRender& renderer) override;
    void Update(float time) override { localTime = time; }

    float localTime = -1;
    /// Only to compare.
    IDirect3DTexture9* backgroundSeen = nullptr;

private:
    const TestObject& Settings() const { return static_cast<const TestObject&>(Document()); }

    ColourQuad quad_;
};
