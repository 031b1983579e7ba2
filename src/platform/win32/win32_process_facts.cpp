/*
 * Reads facts about the running process from its access token: whether it is elevated, whether it
 * runs as the local system account, and the user's SID as text. Each public function opens the
 * token for query under a UniqueHandle. TokenUserOf reads the token's user for both the
 * system-account check and the SID text. Any failure gives false or an empty string.
 */
#include "platform/win32/win32_process_facts.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

#include "platform/win32/handle_owners.h"

namespace platform {
namespace {

bool IsElevated(HANDLE token) {
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
         elevation.TokenIsElevated != 0;
}

// The token's TOKEN_USER, in DWORD elements that keep the SID aligned;
// empty when it cannot be read.
std::vector<DWORD> TokenUserOf(HANDLE token) {
  DWORD size = 0;
  // The first call passes no buffer and only reports the size needed, so its failure is expected
  // and not checked.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  // Rounds the byte count up to whole DWORDs: 44 bytes give 11 elements, 45 give 12.
  std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
  if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  return buffer;
}

bool IsLocalSystem(HANDLE token) {
  const std::vector<DWORD> buffer = TokenUserOf(token);
  if (buffer.empty()) return false;
  const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
  return IsWellKnownSid(user->User.Sid, WinLocalSystemSid) != FALSE;
}

}  // namespace

ProcessFacts CurrentProcessFacts() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  const UniqueHandle token(raw);
  return {IsElevated(token.get()), IsLocalSystem(token.get())};
}

std::string CurrentUserSid() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  const UniqueHandle token(raw);
  const std::vector<DWORD> buffer = TokenUserOf(token.get());
  if (buffer.empty()) return {};
  LPSTR text = nullptr;
  const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
  if (!ConvertSidToStringSidA(user->User.Sid, &text)) return {};
  // The copy into the returned string is made before `owner` goes out of scope at the return.
  const LocalMemory<char> owner(text);
  return std::string(text);
}

}  // namespace platform
