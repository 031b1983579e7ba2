// Links: child windows of a class of our own, each an arrow picture and an
// underlined text in the link colour, that behave as links do. A link is a
// tab stop that shows the focus, runs with a click, Enter or Space, wears
// the hand cursor while enabled, and tells screen readers it is a link
// (MSAA role link, named by its text). Running it sends the parent
// WM_COMMAND with the link's ID and STN_CLICKED, as a clicked label does.
// Its background is the parent's answer to WM_CTLCOLORSTATIC.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/handle_owners.h"
#include "shell/colour_scheme.h"

namespace shell {

inline constexpr COLORREF kLinkColour = RGB(32, 82, 164);
inline constexpr wchar_t kLinkClass[] = L"HivecareLink";

// The colour of a link's text: the design's link colour, the scheme's grey
// text when the link is disabled; in High Contrast the scheme's colour for
// links (COLOR_HOTLIGHT).
COLORREF LinkTextColour(bool enabled, const ColourScheme& scheme);
// The link's arrow: the design's blue disc (grey when disabled); in High
// Contrast a disc of the link (or grey-text) colour with the arrow cut out.
BulletColours LinkBulletColours(bool enabled, const ColourScheme& scheme);

class LinkArt {
 public:
  explicit LinkArt(int dpi);
  LinkArt(const LinkArt&) = delete;
  LinkArt& operator=(const LinkArt&) = delete;

  // Creates a link whose text starts at `text_left`, `top` (pixels); the
  // picture sits to the left of the text. `tab_stop`: false for a link
  // that lies outside the visible area, which Tab must not reach. The
  // link draws with this object's pictures: it must outlive the link.
  HWND Create(HWND parent, int id, int text_left, int top, HFONT font,
              bool tab_stop = true) const;
  // Moves a link so that its text starts at `text_left`, `top` (pixels), and
  // fits it to its text again (after its font changed).
  void Place(HWND link, int text_left, int top) const;
  // Makes the pictures again for a window now at `dpi`, or for `scheme`
  // (the windows pass theirs whenever the system's colours change).
  void SetDpi(int dpi);
  void SetScheme(const ColourScheme& scheme);
  // Sets the caption (UTF-8) and fits the control to it.
  void SetText(HWND link, const std::string& text) const;
  // Enables or disables a link and redraws it.
  void Enable(HWND link, bool enabled) const;

  // Paints `link` into `dc` over `background`: picture, text, focus cue.
  void Paint(HWND link, HDC dc, HBRUSH background) const;

 private:
  void MakePictures();

  int picture_size_;
  int gap_;
  ColourScheme scheme_;
  platform::GdiObject<HBITMAP> enabled_picture_;
  platform::GdiObject<HBITMAP> disabled_picture_;
};

}  // namespace shell
