/*
 * Draws the window's pictures with GDI: vertical gradient bands, framed boxes and cards, and an
 * anti-aliased arrow bullet built pixel by pixel into a 32-bit DIB section. DrawBand picks between
 * a gradient and, when the palette asks for outlines, a window-coloured fill with one-pixel rules.
 * DrawPictureCard and DrawAlphaBitmap expect the bullet's premultiplied alpha, which GdiAlphaBlend
 * uses with AC_SRC_ALPHA.
 */
#include "shell/artwork.h"

#include <cmath>
#include <cstdint>

#include "platform/win32/handle_owners.h"

namespace shell {

namespace {

// COLOR16 holds 16 bits per channel, so an 8-bit value moves to the high byte: 255 becomes 0xFF00.
COLOR16 Channel(BYTE value) { return static_cast<COLOR16>(value << 8); }

TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
  return TRIVERTEX{x, y, Channel(GetRValue(colour)), Channel(GetGValue(colour)),
                   Channel(GetBValue(colour)), 0};
}

// Linear blend rounded to nearest; for example a=40, b=20, t=0.5 gives 40 - 10 + 0.5 = 30.5,
// truncated to 30.
BYTE Mix(BYTE a, BYTE b, double t) { return static_cast<BYTE>(a + (b - a) * t + 0.5); }

// Which part of the bullet a point (in units of the bullet's size) falls on.
enum class Part { kOutside, kDisc, kArrow };

Part PartAt(double x, double y) {
  const double dx = x - 0.5;
  const double dy = y - 0.5;
  // The disc has radius 0.5 about the centre (0.5, 0.5), so a squared distance above 0.25 is
  // outside it.
  if (dx * dx + dy * dy > 0.25) return Part::kOutside;
  // The arrow: a triangle with its tip at the right, a little right of centre.
  const double left = 0.38;
  const double tip = 0.72;
  if (x < left || x > tip) return Part::kDisc;
  // The triangle's half height shrinks linearly from 0.22 at x=0.38 to 0 at the tip; at x=0.55 it
  // is 0.22 * 0.17 / 0.34 = 0.11.
  const double half_height = 0.22 * (tip - x) / (tip - left);
  return std::fabs(dy) <= half_height ? Part::kArrow : Part::kDisc;
}

}  // namespace

// gdi32's own GdiGradientFill and GdiAlphaBlend, not msimg32's wrappers of
// the same: msimg32 is no Known DLL, so Windows would look for it in the
// program's folder first.
void FillGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
  // The first vertex carries the top colour at the top-left corner, the second the bottom colour
  // at the bottom-right; GRADIENT_RECT {0, 1} names them by index.
  TRIVERTEX vertices[2] = {Vertex(r.left, r.top, top), Vertex(r.right, r.bottom, bottom)};
  GRADIENT_RECT rect{0, 1};
  GdiGradientFill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

void FramedBox(HDC dc, const RECT& r, COLORREF fill, COLORREF border) {
  const platform::GdiObject<HBRUSH> inside(CreateSolidBrush(fill));
  const platform::GdiObject<HBRUSH> edge(CreateSolidBrush(border));
  FillRect(dc, &r, inside.get());
  FrameRect(dc, &r, edge.get());
}

platform::GdiObject<HBITMAP> MakeArrowBullet(int size, const BulletColours& colours) {
  return MakeArrowBullet(size, colours.light, colours.dark, colours.arrow);
}

platform::GdiObject<HBITMAP> MakeArrowBullet(int size, COLORREF light, COLORREF dark,
                                             COLORREF arrow) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  // With rows stored top first, row py starts at pixels[py * size].
  info.bmiHeader.biHeight = -size;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  platform::GdiObject<HBITMAP> bitmap(
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  constexpr int kSamples = 4;  // per axis, for the anti-aliased edges
  for (int py = 0; py < size; ++py) {
    // The shade runs from 0 on the top row to 1 on the bottom one; a one-pixel bitmap takes 0
    // instead of dividing by zero.
    const double shade = size > 1 ? static_cast<double>(py) / (size - 1) : 0.0;
    const BYTE r = Mix(GetRValue(light), GetRValue(dark), shade);
    const BYTE g = Mix(GetGValue(light), GetGValue(dark), shade);
    const BYTE b = Mix(GetBValue(light), GetBValue(dark), shade);
    for (int px = 0; px < size; ++px) {
      int disc = 0;
      int arrow_cover = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Each pixel is sampled on a 4 x 4 grid at sub-pixel centres, scaled into the bullet's
          // unit square.
          const Part part = PartAt((px + (sx + 0.5) / kSamples) / size,
                                   (py + (sy + 0.5) / kSamples) / size);
          disc += part == Part::kDisc;
          arrow_cover += part == Part::kArrow;
        }
      }
      constexpr int kAll = kSamples * kSamples;
      // Premultiplied: each channel is its colour times its coverage.
      const auto channel = [&](BYTE colour, BYTE arrow_colour) {
        return static_cast<std::uint32_t>((colour * disc + arrow_colour * arrow_cover) / kAll);
      };
      // With 8 disc and 4 arrow samples of 16, alpha is 255 * 12 / 16 = 191 and red is (r * 8 +
      // arrow red * 4) / 16.
      const std::uint32_t alpha = 255u * (disc + arrow_cover) / kAll;
      pixels[py * size + px] = alpha << 24 | channel(r, GetRValue(arrow)) << 16 |
                               channel(g, GetGValue(arrow)) << 8 | channel(b, GetBValue(arrow));
    }
  }
  return bitmap;
}

void DrawAlphaBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  BITMAP info{};
  // A null bitmap, or one GetObjectW cannot describe, draws nothing.
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return;
  const platform::MemoryDc memory(CreateCompatibleDC(dc));
  const platform::SelectedObject selected(memory.get(), bitmap);
  // Constant alpha 255 leaves the bitmap's own per-pixel alpha as the only weighting.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, info.bmWidth, info.bmHeight, memory.get(), 0, 0, info.bmWidth,
                info.bmHeight, blend);
}

namespace {

// A line one pixel high across `r` at `y`.
void Rule(HDC dc, const RECT& r, int y, COLORREF colour) {
  const RECT line{r.left, y, r.right, y + 1};
  // With fill and border the same colour, the one-pixel box is a solid line.
  FramedBox(dc, line, colour, colour);
}

// A band: its gradient, or as outlines the window colour with the edges
// named in `edges`.
enum Edge { kTopEdge = 1, kBottomEdge = 2 };
void DrawBand(HDC dc, const RECT& r, const Palette& palette, COLORREF top, COLORREF bottom,
              int edges) {
  // In colour, the edges are ignored and only the gradient is drawn.
  if (!palette.outlines) {
    FillGradient(dc, r, top, bottom);
    return;
  }
  FramedBox(dc, r, palette.window, palette.window);
  if (edges & kTopEdge) Rule(dc, r, r.top, palette.rule);
  if (edges & kBottomEdge) Rule(dc, r, r.bottom - 1, palette.rule);
}

}  // namespace

void DrawBanner(HDC dc, const RECT& r, const Palette& palette) {
  DrawBand(dc, r, palette, RGB(40, 92, 176), RGB(20, 56, 118), kBottomEdge);
}

void DrawCountBand(HDC dc, const RECT& r, const Palette& palette) {
  DrawBand(dc, r, palette, RGB(246, 249, 253), RGB(226, 235, 247), kTopEdge | kBottomEdge);
}

void DrawFooterBand(HDC dc, const RECT& r, const Palette& palette) {
  DrawBand(dc, r, palette, RGB(238, 243, 250), RGB(212, 224, 241), kTopEdge);
}

void DrawPictureCard(HDC dc, const RECT& r, HBITMAP emblem, const Palette& palette) {
  // The frame in the rule colour is drawn in both modes; the gradient is inset by one pixel so it
  // leaves that frame intact.
  FramedBox(dc, r, palette.window, palette.rule);
  if (!palette.outlines) {
    RECT inside = r;
    InflateRect(&inside, -1, -1);
    FillGradient(dc, inside, RGB(232, 241, 252), RGB(255, 255, 255));
  }
  BITMAP info{};
  // Without a valid emblem the card is drawn empty.
  if (!GetObjectW(emblem, sizeof info, &info)) return;
  const int x = (r.left + r.right - info.bmWidth) / 2;
  // The emblem is centred on the line a third of the way down: for a card 180 high at top 0 and an
  // emblem 60 high, y = 60 - 30 = 30.
  const int y = r.top + (r.bottom - r.top) / 3 - info.bmHeight / 2;
  DrawAlphaBitmap(dc, emblem, x, y);
}

}  // namespace shell
