#pragma once

#include "core/document/SceneDocument.h"

// Media and documents to test with. None of it needs a device.

/// The colour is opaque RGB.
SharedBytes SolidPng(unsigned width, unsigned height, D3DCOLOR colour);

SceneDocument EmptyDocument();
/// Appends a slide with default times whose picture, of one colour, is stored in the document.
LW_SlideContainer& AddSlide(SceneDocument& document, D3DCOLOR colour, unsigned width = 200,
                            unsigned height = 100);
/// Saves the document, loads it as the player would and prepares it; this one needs the drawing context.
SceneDocument Played(const SceneDocument& document, PicturePosition position);
