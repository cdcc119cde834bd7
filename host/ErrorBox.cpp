/*
 * Moves a rectangle about inside an area by elapsed time, with the two axes handled independently.
 * The position is kept as a fraction of a pixel and cut to whole pixels when the rectangle is
 * read, so slow movement adds up over many short steps.
 */
#include "host/ErrorBox.h"

namespace {

void Bounce(float& position, float& speed, float size, LONG low, LONG high, float seconds)
{
    const float next = position + speed * seconds;
    // The speed's sign is tested too, so a box already past an edge keeps heading back instead of
    // turning again. At 95 with size 10, speed 10 and an edge at 110, one second would reach 115,
    // so the box goes to 85.
    if ((speed > 0 && next + size > static_cast<float>(high)) ||
        (speed < 0 && next < static_cast<float>(low)))
        speed = -speed;
    position += speed * seconds;
}

} // namespace

RECT ErrorBox::Rect() const
{
    const LONG left = static_cast<LONG>(x);
    const LONG top = static_cast<LONG>(y);
    return {left, top, left + static_cast<LONG>(width), top + static_cast<LONG>(height)};
}

void ErrorBox::PlaceIn(const RECT& area)
{
    width = 300;
    height = 150;
    x = (static_cast<float>(area.left + area.right) - width) / 2;
    y = (static_cast<float>(area.top + area.bottom) - height) / 2;
    dx = static_cast<float>(area.right - area.left) / 10;
    dy = static_cast<float>(area.bottom - area.top) / 20;
}

void ErrorBox::Cover(const RECT& area)
{
    *this = {.width = static_cast<float>(area.right - area.left),
             .height = static_cast<float>(area.bottom - area.top)};
}

void ErrorBox::Step(const RECT& area, float seconds)
{
    Bounce(x, dx, width, area.left, area.right, seconds);
    Bounce(y, dy, height, area.top, area.bottom, seconds);
}
