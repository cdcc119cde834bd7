/*
 * Builds documents in memory for tests: a slide gets a generated one-colour PNG as its picture,
 * and Played sends a document through saving and loading before preparing it.
 */
#include "tests/support/Scenes.h"

#include "tools/support/Png.h"
#include "tools/support/WritingArchive.h"

SharedBytes SolidPng(unsigned width, unsigned height, D3DCOLOR colour)
{
    return SharedBytes(EncodePng({width, height, std::vector<D3DCOLOR>(width * height, colour)}));
}

SceneDocument EmptyDocument()
{
    return {std::make_unique<LW_DocResManager>(), std::make_unique<LW_SlideShow_Light>()};
}

LW_SlideContainer& AddSlide(SceneDocument& document, D3DCOLOR colour, unsigned width, unsigned height)
{
    // Refers to the slide behind the stored pointer, not to the list's element.
    LW_SlideContainer& slide = *document.root->slides.emplace_back(MakeSafePtr<LW_SlideContainer>());
    slide.mainLayer = MakeSafePtr<LW_2D_Light>();
    slide.mainLayer->pictureLink = document.resources->AddImageData(
        FileLinkData(L"C:\\Pictures\\slide.png", SolidPng(width, height, colour)));
    return slide;
}

SceneDocument Played(const SceneDocument& document, PicturePosition position)
{
    // The result shares only what was saved, so a field that is not stored comes back with its
    // default.
    SceneDocument loaded = LW_SlideShow_Light::LoadFromMemory(Saved(document));
    loaded.root->Prepare(position);
    return loaded;
}
