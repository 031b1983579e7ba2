// The window's pictures as gdi32 draws them: a gradient runs from its top
// colour to its bottom one, and the arrow bullet blends onto what lies
// beneath it, covering it inside the disc and leaving it outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "shell/artwork.h"

namespace {

// A 32-bit top-down bitmap filled with one colour, selected into a memory
// DC, whose pixels the test reads straight from its bits.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF colour) : width_(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  COLORREF Pixel(int x, int y) const {
    GdiFlush();
    const std::uint32_t p = bits_[y * width_ + x];
    return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
  }

 private:
  int width_;
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Each channel within `tolerance` of the other colour's.
bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(ArtworkTest, AGradientRunsFromTheTopColourToTheBottomColour) {
  constexpr COLORREF kTop = RGB(40, 92, 176);
  constexpr COLORREF kBottom = RGB(20, 56, 118);
  Canvas canvas(8, 64, RGB(255, 255, 255));
  shell::FillGradient(canvas.dc(), RECT{0, 0, 8, 64}, kTop, kBottom);
  EXPECT_TRUE(Near(canvas.Pixel(3, 0), kTop, 2)) << std::hex << canvas.Pixel(3, 0);
  EXPECT_TRUE(Near(canvas.Pixel(3, 63), kBottom, 2)) << std::hex << canvas.Pixel(3, 63);
  EXPECT_TRUE(Near(canvas.Pixel(3, 32), RGB(30, 74, 147), 3)) << std::hex << canvas.Pixel(3, 32);
  // Rows are even across.
  EXPECT_EQ(canvas.Pixel(0, 20), canvas.Pixel(7, 20));
}

TEST(ArtworkTest, TheArrowBulletCoversWhatIsBeneathOnlyInsideItsDisc) {
  constexpr COLORREF kBeneath = RGB(255, 0, 0);
  constexpr int kSize = 32;
  Canvas canvas(kSize, kSize, kBeneath);
  const auto bullet = shell::MakeArrowBullet(kSize, RGB(120, 170, 230), RGB(30, 80, 160));
  ASSERT_TRUE(bullet);
  shell::DrawAlphaBitmap(canvas.dc(), bullet.get(), 0, 0);

  EXPECT_EQ(canvas.Pixel(0, 0), kBeneath);                // outside the disc
  EXPECT_EQ(canvas.Pixel(kSize - 1, kSize - 1), kBeneath);
  EXPECT_EQ(canvas.Pixel(14, 16), RGB(255, 255, 255));     // the arrow
  const COLORREF disc = canvas.Pixel(16, 5);               // the disc above the arrow
  EXPECT_TRUE(Near(disc, RGB(120, 170, 230), 20)) << std::hex << disc;
}

}  // namespace
