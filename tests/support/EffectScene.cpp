/*
 * Builds a one-slide document, turns it into a played copy and looks into the runtime objects of
 * that copy. Edits to the source show after the next Play, while Brush and Parameter read the
 * played document and so need a Play before them.
 */
#include "tests/support/EffectScene.h"

#include "tools/support/Png.h"

void EffectSceneTest::SetPicture(const Image& picture)
{
    slide.mainLayer->pictureLink = source.resources->AddImageData(
        FileLinkData(L"C:\\Pictures\\effect.png", SharedBytes(EncodePng(picture))));
}

Image EffectSceneTest::Play(float time)
{
    document = Played(source, PicturePosition::Fit);
    return FrameAt(time);
}

LW_BrushObj& EffectSceneTest::Brush(size_t fromBottom) const
{
    // Add inserts at the front, so the object added first is last here: of three, fromBottom 0
    // takes index 2. The cast is unchecked, so the object must be an LW_BrushObj.
    const RuntimeObjectList& drawn = document.root->slides.at(0)->drawn;
    return static_cast<LW_BrushObj&>(*drawn.at(drawn.size() - 1 - fromBottom));
}

std::vector<float> EffectSceneTest::Parameter(const char* name, unsigned count, size_t fromBottom) const
{
    std::vector<float> values(count);
    ID3DXEffect* effect = Brush(fromBottom).Effect().effect.Get();
    // A failed read fails the test but does not end it; the vector still has count elements.
    if (!effect || FAILED(effect->GetFloatArray(name, values.data(), count)))
        ADD_FAILURE() << "no parameter " << name;
    return values;
}

void SetRegion(LW_FX_Constructor& effect, const RectF& rect)
{
    const float right = rect.x + rect.width, bottom = rect.y + rect.height;
    const D3DXVECTOR3 corners[] = {
        {rect.x, rect.y, 0}, {rect.x, bottom, 0}, {right, rect.y, 0}, {right, bottom, 0}};
    for (size_t i = 0; i < 4; ++i)
        effect.region.corners[i].value = corners[i];
}

Image SplitPicture(D3DCOLOR left, D3DCOLOR right, unsigned edge, unsigned width, unsigned height)
{
    // Starts wholly in the right colour, then overwrites the start of the rows. With edge 300, x
    // from 0 to 299 is left; an edge beyond the width is cut to it.
    Image picture{width, height, std::vector<D3DCOLOR>(width * height, kOpaque | right)};
    for (unsigned y = 0; y < height; ++y)
        std::fill_n(picture.pixels.begin() + y * width, std::min(edge, width), kOpaque | left);
    return picture;
}
