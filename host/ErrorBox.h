#pragma once

#include "core/Platform.h"

/// The box that carries an error text across a monitor. Pixels, and pixels per second.
struct ErrorBox {
    bool IsPlaced() const { return width != 0; }
    RECT Rect() const;

    /// In the middle of the area, moving.
    void PlaceIn(const RECT& area);
    /// Over the whole area, standing still.
    void Cover(const RECT& area);
    /// Turns back before it would pass an edge.
    void Step(const RECT& area, float seconds);

    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float dx = 0;
    float dy = 0;
};
