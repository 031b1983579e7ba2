// The fonts a window's design names (face, size in points, bold, underline),
// made at the window's DPI and freed with the window. A window that moves
// to another DPI makes a new set and frees the old one once its controls
// have the new fonts.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/win32/handle_owners.h"

namespace shell {

struct FontStyle {
  const wchar_t* face = L"Arial";
  int hundredths_pt = 900;  // 11.25 pt is 1125
  bool bold = false;
  bool underline = false;
};

// The faces both windows of tidemark use.
inline constexpr FontStyle kArial9{L"Arial", 900};
inline constexpr FontStyle kTahoma9{L"Tahoma", 900};
inline constexpr FontStyle kLinkFont{L"Tahoma", 900, false, true};

class Fonts {
 public:
  explicit Fonts(int dpi) : dpi_(dpi) {}
  Fonts(Fonts&&) = default;
  Fonts& operator=(Fonts&&) = default;

  int dpi() const { return dpi_; }

  // The font for `style`, made on first use; null only when GDI fails.
  HFONT Get(const FontStyle& style);

 private:
  using Key = std::tuple<std::wstring, int, bool, bool>;
  int dpi_;
  std::map<Key, platform::GdiObject<HFONT>> fonts_;
};

}  // namespace shell
