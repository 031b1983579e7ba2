// Opening the maker's web site without handing the administrator's rights
// to a browser: tidemark and hivesafe run elevated, and a browser the
// program starts itself would run elevated too, with every page it shows.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The maker's web site, a full address: without its scheme the shell would
// first try it as the name of a file.
inline constexpr char kMakerWebAddress[] = "https://www.hivecare.example/";

// One way of opening a web address: true when it was handed over.
using WebPageOpen = std::function<bool(const std::string& address)>;

struct WebPageOpeners {
  // The desktop shell of the signed-in user, which starts the browser with
  // that user's own rights. False when there is no such shell, or any step
  // of reaching it fails.
  WebPageOpen user_shell;
  // The shell's "open" called from this process: the browser gets this
  // process's rights. False when the shell cannot be called at all.
  WebPageOpen own_shell;
};

enum class WebPageOutcome {
  kOpenedAsUser,   // the signed-in user's shell took the address
  kOpened,         // this process's shell took it (not elevated)
  kShowAddress,    // elevated, no user's shell: the user opens the address
  kNoShell,        // not elevated, and the shell cannot be called
};

// An elevated program opens `address` only through the user's shell, never
// through its own; a program that is not elevated opens it through its own.
WebPageOutcome OpenWebPageThrough(const WebPageOpeners& openers, bool elevated,
                                  const std::string& address);

}  // namespace platform
