// The colours the windows draw with. Normally the house look: white
// windows, a blue banner, pale bands and fixed label colours. When the user
// has turned High Contrast on, every window draws with the user's system
// colours instead (window, window text, gray text, hot-light) and the
// artwork keeps its shapes as outlines, without its fixed fills: a label
// never stands in a system colour on a fixed one, where the two could be
// the same (white text on white in High Contrast Black).
#pragma once

#include <windows.h>

namespace shell {

// What the system says: whether High Contrast is on, and its colours.
struct ColourScheme {
  bool high_contrast = false;
  COLORREF window = RGB(255, 255, 255);   // COLOR_WINDOW
  COLORREF window_text = RGB(0, 0, 0);    // COLOR_WINDOWTEXT
  COLORREF gray_text = RGB(109, 109, 109);  // COLOR_GRAYTEXT
  COLORREF hot_light = RGB(0, 102, 204);  // COLOR_HOTLIGHT

  bool operator==(const ColourScheme&) const = default;
};

// The scheme now: SPI_GETHIGHCONTRAST and GetSysColor. Wine never reports
// High Contrast; the environment variable HIVECARE_HIGH_CONTRAST=1 makes
// the query answer "on" there, to look at the windows as a High Contrast
// user sees them (the system colours are still the system's).
ColourScheme CurrentColourScheme();

// Tests stand in for the system's answer; null gives it back to the system.
using ColourSchemeQuery = ColourScheme (*)();
void SetColourSchemeQuery(ColourSchemeQuery query);

// The colour of each part of a window under a scheme.
struct Palette {
  bool outlines = false;  // the artwork is drawn as outlines on `window`
  COLORREF window;        // the window and the pages behind their controls
  COLORREF panel;         // behind the page's check box and buttons
  COLORREF text;          // labels, check boxes
  COLORREF banner_text;   // the welcome on the banner
  COLORREF count_text;    // the problem count line
  COLORREF note_text;     // the start page's warning
  COLORREF rule;          // frames and separator lines
  COLORREF disabled_text;
};

Palette PaletteFor(const ColourScheme& scheme);

// The pictures' colours: a disc shaded from `light` to `dark` under an
// arrow of `arrow`.
struct BulletColours {
  COLORREF light;
  COLORREF dark;
  COLORREF arrow;
};
// The blue emblem of the large pictures, the orange one beside the start
// page's warning; under High Contrast both in the window text colour with
// the arrow cut out in the window colour.
BulletColours EmblemColours(const ColourScheme& scheme);
BulletColours NoteColours(const ColourScheme& scheme);

}  // namespace shell
