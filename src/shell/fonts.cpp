/*
 * Makes and caches one GDI font per face, size, weight and underline at a fixed DPI; later
 * requests for the same style return the cached handle.
 */
#include "shell/fonts.h"

namespace shell {

HFONT Fonts::Get(const FontStyle& style) {
  const Key key{style.face, style.hundredths_pt, style.bold, style.underline};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  LOGFONTW lf{};
  // At 96 DPI, 900 hundredths gives 900*96/7200 = 12 pixels; the minus sign asks for a character
  // height of 12.
  lf.lfHeight = -MulDiv(style.hundredths_pt, dpi_, 7200);  // points -> pixels, as a character height
  lf.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = style.underline;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(lf.lfFaceName, style.face, LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&lf);
  if (font) fonts_.emplace(key, platform::GdiObject<HFONT>(font));
  return font;
}

}  // namespace shell
