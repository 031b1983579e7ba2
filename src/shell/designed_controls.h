// Where each control of a window was designed (twips) and in which font,
// so that the window lays itself out again, from the design, whenever its
// DPI changes: nothing is scaled from pixels already rounded once.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "shell/fonts.h"
#include "shell/layout.h"

namespace shell {

class LinkArt;

enum class Sizing {
  kDesigned,  // the design's place and size
  kFitText,   // a label at the design's left and top, as large as its text
  kLink,      // a link whose text starts at the design's left and top
  kFontOnly,  // a control that places itself (a status bar): only its font
};

class DesignedControls {
 public:
  void Add(HWND control, const TwipRect& place, const FontStyle& font,
           Sizing sizing = Sizing::kDesigned);
  // Gives every control its font from `fonts` and its place at the
  // layout's DPI; links are placed and fitted by `links`.
  void Apply(const Layout& layout, Fonts& fonts, const LinkArt* links) const;
  // Brings a window to `dpi`: its layout and link pictures, a new set of
  // fonts, then every control laid out in them. The old fonts go last, when
  // no control uses them any more.
  void Rescale(int dpi, Layout& layout, Fonts& fonts, LinkArt* links) const;

 private:
  struct Design {
    TwipRect place;
    FontStyle font;
    Sizing sizing;
  };
  std::vector<std::pair<HWND, Design>> controls_;
};

// Widens or narrows every column of a list view from `old_dpi` to `new_dpi`:
// the widths the user dragged keep their proportion.
void ScaleColumns(HWND list, int old_dpi, int new_dpi);

}  // namespace shell
