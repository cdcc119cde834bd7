/*
 * Runs a sprite system on a clone of its settings. Construction loads the image that the display
 * mode calls for, binds the settings and looks up the optional second texture. Each Update then
 * advances the clock, moves the sprites, steps the image and rebuilds the quads if needed; Draw
 * passes a view of the result to the renderer.
 */
#include "sprites/SpriteArrayObj.h"

#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"

namespace {

FrameAnimation LoadImage(const LW_BaseSpriteProp& system)
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    // Without a resource manager the object gets an empty animation.
    if (!resources)
        return {};
    switch (system.displayMode) {
    case LW_BaseSpriteProp::ResourceFrames:
        return FrameAnimation(resources->GetResourceFrameSet(system.image));
    case LW_BaseSpriteProp::AnimatedImage:
        // Unfiltered, so that the extents say where the image lies in its textures.
        return resources->GetAnimatedImage(system.image, D3DX_FILTER_NONE);
    default:
        return FrameAnimation(resources->GetTexture(system.image));
    }
}

} // namespace

// The private constructor takes the pointer by rvalue reference, so nothing is moved while the
// arguments are evaluated and `*clone` is valid in either order.
LW_SpriteArrayObj::LW_SpriteArrayObj(std::unique_ptr<LW_ParticleSystemCtrl> clone)
    : LW_SpriteArrayObj(*clone, std::move(clone))
{
}

LW_SpriteArrayObj::LW_SpriteArrayObj(LW_ParticleSystemCtrl& system,
                                     std::unique_ptr<LW_ParticleSystemCtrl>&& clone)
    : LW_ABObj(std::move(clone))
{
    image = LoadImage(system);
    Bind(system);
    if (LW_DocResManager* resources = TlsDocResManager.Get();
        resources && !ctrl->secondImage.GetPath().empty())
        secondTexture = TextureRef(resources->GetTexture(ctrl->secondImage).CurrentFrame());
}

SpriteArrayView LW_SpriteArrayObj::View() const
{
    // With a second texture only blend mode 1 is additive, without one every mode but 0 is: mode 2
    // is additive for a single texture only.
    const bool second = secondTexture.Get() != nullptr;
    // The count is clamped before the cast, as -1 would turn into 4294967295 sprites.
    return {.quads = *this,
            .spriteCount = static_cast<unsigned>(std::max(ctrl->GetSpriteCount(), 0)),
            .texture = CurrentImage(),
            .secondTexture = secondTexture.Get(),
            .additive = second ? ctrl->blendMode.value == 1 : ctrl->blendMode.value != 0};
}

void LW_SpriteArrayObj::Draw(LW_ABRender& renderer)
{
    renderer.DrawSpriteArray(View());
}

void LW_SpriteArrayObj::Reset()
{
    LW_ABObj::Reset();
    for (auto& sprite : sprites)
        sprite.ResetTimers();
}

void LW_SpriteArrayObj::Update(float localTime)
{
    ctrl->spriteFlagged = false;
    ctrl->SpriteClock(localTime);
    UpdateSprites();

    // Stepped before the test, because a new frame forces a rebuild even under static geometry.
    const bool changed = StepImage(ctrl->frameSpeed.total);
    // A still image under static geometry never changes frame: it is built once, and again only for new
    // vertices.
    if (ctrl->staticGeometry.value == 0 || changed || !Built()) {
        const ImageExtent extent{image.uScale, image.vScale};
        BuildGeometry(ctrl->displayMode == LW_BaseSpriteProp::AnimatedImage ? &extent : nullptr);
    }
}

bool LW_SpriteArrayObj::HitTest(POINT point) const
{
    return ctrl->HitTest(static_cast<float>(point.x), static_cast<float>(point.y));
}

void LW_SpriteArrayObj::CollectScreenRects(std::vector<RectF>& rects) const
{
    for (const auto& sprite : sprites)
        rects.push_back(SpriteBounds(sprite));
}

std::unique_ptr<LW_ABObj> CreateSpriteArrayObject(const LW_ParticleSystemCtrl& system)
{
    return CreateSpriteArrayObject(system.Clone());
}

std::unique_ptr<LW_ABObj> CreateSpriteArrayObject(std::unique_ptr<LW_ParticleSystemCtrl> clone)
{
    // Has to come first: the constructor loads the image from these settings at once.
    clone->UpgradeLegacyImages();
    return std::make_unique<LW_SpriteArrayObj>(std::move(clone));
}
