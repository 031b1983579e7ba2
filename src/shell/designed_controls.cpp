/*
 * Records each control's design: its place in twips, its font style and how it is sized. Windows
 * can then lay the controls out again from that record. Add stores the entries. Apply gives each
 * control its font, then its place according to its Sizing. Rescale builds a layout and fonts for
 * a DPI, then calls Apply. ScaleColumns separately scales list view column widths by a DPI ratio.
 */
#include "shell/designed_controls.h"

#include <commctrl.h>

#include <utility>

#include "shell/controls.h"
#include "shell/link_label.h"

namespace shell {

void DesignedControls::Add(HWND control, const TwipRect& place, const FontStyle& font,
                           Sizing sizing) {
  // A null handle from a failed creation is not recorded, so Apply never sends messages to it.
  if (control) controls_.emplace_back(control, Design{place, font, sizing});
}

void DesignedControls::Apply(const Layout& layout, Fonts& fonts, const LinkArt* links) const {
  for (const auto& [control, design] : controls_) {
    // The font is set before placing, so kFitText measures the text in the new font.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.Get(design.font)), FALSE);
    switch (design.sizing) {
      case Sizing::kDesigned:
        layout.Place(control, design.place);
        break;
      case Sizing::kFitText:
        // Moves only; SizeToText then sizes the label from its text in the font just set.
        SetWindowPos(control, nullptr, layout.Px(design.place.left), layout.Px(design.place.top),
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SizeToText(control);
        break;
      case Sizing::kLink:
        // With no LinkArt, a kLink control gets its font but keeps its place.
        if (links) links->Place(control, layout.Px(design.place.left), layout.Px(design.place.top));
        break;
      case Sizing::kFontOnly:
        break;
    }
    InvalidateRect(control, nullptr, TRUE);
  }
}

void DesignedControls::Rescale(int dpi, Layout& layout, Fonts& fonts, LinkArt* links) const {
  layout = Layout(dpi);
  if (links) links->SetDpi(dpi);
  // old_fonts keeps the previous set alive until this function returns, after Apply has switched
  // every control to the new set.
  const Fonts old_fonts = std::exchange(fonts, Fonts(dpi));
  Apply(layout, fonts, links);
}

void ScaleColumns(HWND list, int old_dpi, int new_dpi) {
  HWND header = ListView_GetHeader(list);
  const int columns = header ? Header_GetItemCount(header) : 0;
  for (int column = 0; column < columns; ++column) {
    const int width = ListView_GetColumnWidth(list, column);
    // Each width scales by new_dpi/old_dpi with MulDiv rounding: 100 pixels at 96 DPI become 150
    // at 144.
    ListView_SetColumnWidth(list, column, MulDiv(width, new_dpi, old_dpi));
  }
}

}  // namespace shell
