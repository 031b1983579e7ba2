// Opens the maker's web site in the user's browser: from an elevated
// program through the signed-in user's desktop shell, so the browser never
// runs as administrator.
#pragma once

#include <windows.h>

#include <string>

#include "common/text_source.h"
#include "platform/message_boxes.h"
#include "platform/web_page_route.h"

namespace platform {

// A message the opener may show instead of a web page.
struct WebPageFailure {
  std::string prompt;
  std::string title;
};

// When the shell cannot be called at all (both programs'): "msgErrConnect",
// a space and the address; "msgBrowser" as title.
WebPageFailure WebPageFailureMessage(common::TextSource& texts, const std::string& address);
// When an elevated program finds no desktop shell of the signed-in user:
// the address for the user to open themselves, and why (both programs').
WebPageFailure ElevatedWebPageNotice(common::TextSource& texts, const std::string& address);

// Opens `address` with `window` as owner and `working_folder` as the
// current folder: elevated, through the signed-in user's desktop shell,
// else `notice` shows through `boxes`; not elevated, through the shell's
// "open", whose answer is not examined, and only when the shell cannot be
// called at all does `failure` show.
void OpenWebPage(HWND window, const std::string& address, const std::string& working_folder,
                 MessageBoxes& boxes, const WebPageFailure& failure,
                 const WebPageFailure& notice);
// The same with the messages above.
void OpenWebPage(HWND window, const std::string& address, const std::string& working_folder,
                 MessageBoxes& boxes, common::TextSource& texts);

}  // namespace platform
