/*
 * Reads whether High Contrast is on and four system colours into a ColourScheme, and turns a
 * scheme into the colours the windows and their emblems draw with. CurrentColourScheme calls
 * whichever query function is set, which starts as the system reader. SetColourSchemeQuery swaps
 * that function, and null restores the system reader. Under High Contrast every colour comes from
 * the scheme; otherwise the palette and emblems use fixed RGB values.
 */
#include "shell/colour_scheme.h"

#include <cstdlib>
#include <cstring>

namespace shell {

namespace {

ColourScheme SystemColourScheme() {
  ColourScheme scheme;
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  // If SystemParametersInfoW fails, high_contrast stays false; otherwise only the
  // HCF_HIGHCONTRASTON flag turns it on.
  scheme.high_contrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                         (contrast.dwFlags & HCF_HIGHCONTRASTON);
  // Only the exact text "1" forces High Contrast on; any other value leaves the system's answer.
  if (const char* forced = std::getenv("HIVECARE_HIGH_CONTRAST");
      forced && std::strcmp(forced, "1") == 0) {
    scheme.high_contrast = true;
  }
  scheme.window = GetSysColor(COLOR_WINDOW);
  scheme.window_text = GetSysColor(COLOR_WINDOWTEXT);
  scheme.gray_text = GetSysColor(COLOR_GRAYTEXT);
  scheme.hot_light = GetSysColor(COLOR_HOTLIGHT);
  return scheme;
}

// One pointer at namespace scope, shared by every caller in the program and not guarded by any
// lock.
ColourSchemeQuery query = &SystemColourScheme;

}  // namespace

ColourScheme CurrentColourScheme() { return query(); }

void SetColourSchemeQuery(ColourSchemeQuery replacement) {
  query = replacement ? replacement : &SystemColourScheme;
}

// The house colours sit on the house's fixed white: their text is fixed
// too, never the system's window text, which a dark theme may make white.
Palette PaletteFor(const ColourScheme& scheme) {
  if (scheme.high_contrast) {
    // Window and panel both take the window colour; every text kind and the rule take the window
    // text colour; disabled text takes gray text.
    return Palette{true,
                   scheme.window,
                   scheme.window,
                   scheme.window_text,
                   scheme.window_text,
                   scheme.window_text,
                   scheme.window_text,
                   scheme.window_text,
                   scheme.gray_text};
  }
  return Palette{false,
                 RGB(255, 255, 255),
                 RGB(252, 252, 252),
                 RGB(0, 0, 0),
                 RGB(255, 255, 255),
                 RGB(64, 64, 64),
                 RGB(128, 128, 128),
                 RGB(224, 224, 224),
                 RGB(109, 109, 109)};
}

BulletColours EmblemColours(const ColourScheme& scheme) {
  if (scheme.high_contrast) return {scheme.window_text, scheme.window_text, scheme.window};
  return {RGB(120, 176, 240), RGB(28, 74, 150), RGB(255, 255, 255)};
}

BulletColours NoteColours(const ColourScheme& scheme) {
  if (scheme.high_contrast) return {scheme.window_text, scheme.window_text, scheme.window};
  return {RGB(255, 196, 92), RGB(214, 128, 24), RGB(255, 255, 255)};
}

}  // namespace shell
