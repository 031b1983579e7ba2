// The window's pictures, drawn with GDI at run time instead of shipped as
// bitmaps, at whatever size the window's DPI asks for: gradient bands and
// the round arrow that marks a link. Under High Contrast (a palette with
// `outlines`) the bands and cards keep their shapes as lines in the
// palette's rule colour on the window colour.
#pragma once

#include <windows.h>

#include "platform/win32/handle_owners.h"
#include "shell/colour_scheme.h"

namespace shell {

// Fills `r` with a vertical gradient from `top` to `bottom`. A band drawn
// this way can be repeated side by side without a visible seam.
void FillGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom);

// Draws a one-pixel frame around `r`, filled with `fill`.
void FramedBox(HDC dc, const RECT& r, COLORREF fill, COLORREF border);

// A disc shaded from `light` (top) to `dark` (bottom) with an arrow of
// `arrow` pointing right, `size` pixels square, anti-aliased: a 32-bit
// top-down DIB with premultiplied alpha for DrawAlphaBitmap; none when it
// cannot be made.
platform::GdiObject<HBITMAP> MakeArrowBullet(int size, COLORREF light, COLORREF dark,
                                             COLORREF arrow = RGB(255, 255, 255));
platform::GdiObject<HBITMAP> MakeArrowBullet(int size, const BulletColours& colours);

// Blends a bitmap made by MakeArrowBullet onto `dc` at x, y.
void DrawAlphaBitmap(HDC dc, HBITMAP bitmap, int x, int y);

// The house bands: the dark blue banner at the top of a window, the pale
// band behind the main window's count and the pale footer band at the
// bottom. Copies side by side join without a seam; as outlines, the banner
// keeps its lower edge, the footer its upper one, the count band both.
void DrawBanner(HDC dc, const RECT& r, const Palette& palette);
void DrawCountBand(HDC dc, const RECT& r, const Palette& palette);
void DrawFooterBand(HDC dc, const RECT& r, const Palette& palette);

// A window's large picture: a pale card with `emblem` (a bitmap made by
// MakeArrowBullet) in its upper third.
void DrawPictureCard(HDC dc, const RECT& r, HBITMAP emblem, const Palette& palette);

}  // namespace shell
