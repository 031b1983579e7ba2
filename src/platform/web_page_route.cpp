/*
 * Chooses the opener by elevation and turns its answer into an outcome.
 */
#include "platform/web_page_route.h"

namespace platform {

WebPageOutcome OpenWebPageThrough(const WebPageOpeners& openers, bool elevated,
                                  const std::string& address) {
  if (elevated) {
    // An elevated caller never falls back on its own shell.
    return openers.user_shell(address) ? WebPageOutcome::kOpenedAsUser
                                       : WebPageOutcome::kShowAddress;
  }
  return openers.own_shell(address) ? WebPageOutcome::kOpened : WebPageOutcome::kNoShell;
}

}  // namespace platform
