#include "platform/win32/win32_registry.h"

#include <windows.h>
#include <sddl.h>

#include <cstddef>
#include <cwctype>
#include <string_view>
#include <vector>

#include "platform/win32/handle_owners.h"
#include "platform/win32/text_convert.h"

namespace platform {
namespace {

// Room for the longest name the system reads and its terminator.
constexpr DWORD kNameBuffer = kMaxNameLength + 1;
// Enough for almost every value; larger data grows the buffer once.
constexpr DWORD kInitialDataBytes = 4096;
// A key written to while we read it can outgrow a buffer more than once.
constexpr int kGrowAttempts = 4;

bool IsRoot(KeyHandle key) { return key >= kClassesRoot && key <= kDynData; }

// The predefined keys are negative 32-bit numbers, sign-extended on 64 bits.
HKEY ToHkey(KeyHandle key) {
  if (IsRoot(key)) {
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(key)));
  }
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(key));
}

KeyHandle FromHkey(HKEY key) { return reinterpret_cast<ULONG_PTR>(key); }

// The kernel's name of a key: ntdll's NtQueryKey with KeyNameInformation.
// Neither has a Win32 counterpart, so they are declared here and looked up
// in ntdll, which every process has loaded.
constexpr int kKeyNameInformation = 3;
struct KeyNameInformation {
  ULONG NameLength;  // in bytes
  WCHAR Name[1];
};
using NtQueryKeyFunction = LONG(NTAPI*)(HANDLE key, int information_class, void* information,
                                        ULONG length, ULONG* result_length);
using NtStatusToErrorFunction = ULONG(NTAPI*)(LONG status);
constexpr LONG kStatusBufferOverflow = static_cast<LONG>(0x80000005);
constexpr LONG kStatusBufferTooSmall = static_cast<LONG>(0xC0000023);

template <class Function>
Function NtdllFunction(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

// The key's full name ("\REGISTRY\MACHINE\..."), or a Win32 status.
LONG KernelKeyName(HKEY key, std::wstring* name) {
  static const auto query = NtdllFunction<NtQueryKeyFunction>("NtQueryKey");
  static const auto to_error = NtdllFunction<NtStatusToErrorFunction>("RtlNtStatusToDosError");
  if (!query || !to_error) return ERROR_NOT_SUPPORTED;
  std::vector<ULONG> buffer(256);  // ULONG keeps the structure aligned
  for (int attempt = 0;; ++attempt) {
    ULONG needed = 0;
    const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(ULONG));
    const LONG status = query(key, kKeyNameInformation, buffer.data(), size, &needed);
    if (status >= 0) {
      const auto* information = reinterpret_cast<const KeyNameInformation*>(buffer.data());
      const ULONG bytes = information->NameLength;
      if (offsetof(KeyNameInformation, Name) + bytes > size) return ERROR_MORE_DATA;
      name->assign(information->Name, bytes / sizeof(WCHAR));
      return ERROR_SUCCESS;
    }
    const bool small = status == kStatusBufferOverflow || status == kStatusBufferTooSmall;
    if (!small || attempt == kGrowAttempts || needed <= size) {
      return static_cast<LONG>(to_error(status));
    }
    buffer.resize(needed / sizeof(ULONG) + 1);
  }
}

// `name` without `prefix` (ASCII, any case) when it begins with it and
// ends there or goes on after a "\".
bool TakePrefix(std::wstring_view prefix, std::wstring_view* name) {
  if (name->size() < prefix.size()) return false;
  for (std::size_t at = 0; at < prefix.size(); ++at) {
    if (std::towupper((*name)[at]) != prefix[at]) return false;
  }
  const std::wstring_view rest = name->substr(prefix.size());
  if (!rest.empty() && rest.front() != L'\\') return false;
  *name = rest.empty() ? rest : rest.substr(1);
  return true;
}

}  // namespace

void Win32Registry::GrowData(unsigned long bytes) {
  const size_t units = (bytes + 1) / 2;
  if (data_.size() < units) data_.resize(units);
}

void Win32Registry::TakeData(std::uint32_t type, unsigned long bytes, std::string* data) {
  if (IsStringType(type)) {
    // An odd trailing byte is half a character: it is dropped.
    WideToUtf8(std::wstring_view(data_.data(), bytes / 2), data);
  } else {
    data->assign(reinterpret_cast<const char*>(data_.data()), bytes);
  }
}

long Win32Registry::OpenKeyHandle(KeyHandle parent, const std::string& path,
                                  std::uint32_t access, KeyHandle* key) {
  // The default asks, as RegOpenKey does, for whatever the key allows; the
  // empty path then still gives a new handle of its own.
  const REGSAM sam = access == kDefaultAccess ? MAXIMUM_ALLOWED : access;
  Utf8ToWide(path, &wide_);
  *key = 0;
  if (wide_.size() > kMaxPathLength) return kPathTooLong;
  HKEY opened = nullptr;
  LONG status = RegOpenKeyExW(ToHkey(parent), wide_.c_str(), 0, sam, &opened);
  *key = status == ERROR_SUCCESS ? FromHkey(opened) : 0;
  return status;
}

long Win32Registry::CreateKeyHandle(KeyHandle parent, const std::string& path, KeyHandle* key) {
  Utf8ToWide(path, &wide_);
  *key = 0;
  if (wide_.size() > kMaxPathLength) return kPathTooLong;
  HKEY created = nullptr;
  LONG status = RegCreateKeyExW(ToHkey(parent), wide_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                MAXIMUM_ALLOWED, nullptr, &created, nullptr);
  *key = status == ERROR_SUCCESS ? FromHkey(created) : 0;
  return status;
}

long Win32Registry::CloseKeyHandle(KeyHandle key) {
  if (IsRoot(key)) return ERROR_SUCCESS;  // predefined keys stay open
  return RegCloseKey(ToHkey(key));
}

long Win32Registry::QueryCounts(KeyHandle key, std::uint32_t* subkeys, std::uint32_t* values) {
  DWORD keys = 0, vals = 0;
  LONG status = RegQueryInfoKeyW(ToHkey(key), nullptr, nullptr, nullptr, &keys, nullptr, nullptr,
                                 &vals, nullptr, nullptr, nullptr, nullptr);
  if (status == ERROR_SUCCESS) {
    *subkeys = keys;
    *values = vals;
  }
  return status;
}

long Win32Registry::EnumKey(KeyHandle key, std::uint32_t index, std::string* name) {
  wchar_t buffer[kNameBuffer];
  DWORD length = kNameBuffer;
  LONG status =
      RegEnumKeyExW(ToHkey(key), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
  if (status == ERROR_SUCCESS) WideToUtf8(std::wstring_view(buffer, length), name);
  return status;
}

long Win32Registry::EnumValue(KeyHandle key, std::uint32_t index, RegValue* value) {
  return Enumerate(key, index, false, value);
}

long Win32Registry::EnumRawValue(KeyHandle key, std::uint32_t index, RegValue* value) {
  return Enumerate(key, index, true, value);
}

long Win32Registry::Enumerate(KeyHandle key, std::uint32_t index, bool raw, RegValue* value) {
  const HKEY hkey = ToHkey(key);
  if (name_.size() < kNameBuffer) name_.resize(kNameBuffer);
  if (data_.empty()) GrowData(kInitialDataBytes);
  for (int attempt = 0;; ++attempt) {
    DWORD name_length = static_cast<DWORD>(name_.size());
    DWORD type = REG_NONE;
    DWORD bytes = static_cast<DWORD>(data_.size() * sizeof(wchar_t));
    LONG status = RegEnumValueW(hkey, index, name_.data(), &name_length, nullptr, &type,
                                reinterpret_cast<BYTE*>(data_.data()), &bytes);
    if (status == ERROR_SUCCESS) {
      if (name_length > kMaxNameLength) return ERROR_MORE_DATA;
      WideToUtf8(std::wstring_view(name_.data(), name_length), &value->name);
      value->type = type;
      if (raw) {
        value->data.assign(reinterpret_cast<const char*>(data_.data()), bytes);
      } else {
        TakeData(type, bytes, &value->data);
      }
      return status;
    }
    if (status != ERROR_MORE_DATA || attempt == kGrowAttempts) return status;
    // Either the name or the data did not fit; the key's maxima cover both.
    DWORD max_name = 0, max_data = 0;
    status = RegQueryInfoKeyW(hkey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, &max_name, &max_data, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return status;
    if (name_.size() <= max_name) name_.resize(max_name + 1);
    GrowData(max_data > bytes ? max_data : bytes);
  }
}

long Win32Registry::QueryBytes(KeyHandle key, const std::string& name, std::uint32_t* type,
                               unsigned long* bytes) {
  Utf8ToWide(name, &wide_);
  if (data_.empty()) GrowData(kInitialDataBytes);
  for (int attempt = 0;; ++attempt) {
    DWORD found_type = REG_NONE;
    DWORD size = static_cast<DWORD>(data_.size() * sizeof(wchar_t));
    LONG status = RegQueryValueExW(ToHkey(key), wide_.c_str(), nullptr, &found_type,
                                   reinterpret_cast<BYTE*>(data_.data()), &size);
    if (status == ERROR_SUCCESS) {
      *type = found_type;
      *bytes = size;
      return status;
    }
    if (status != ERROR_MORE_DATA || attempt == kGrowAttempts) return status;
    GrowData(size);  // the size the value needs
  }
}

long Win32Registry::QueryValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                               std::string* data) {
  unsigned long bytes = 0;
  const long status = QueryBytes(key, name, type, &bytes);
  if (status == ERROR_SUCCESS) TakeData(*type, bytes, data);
  return status;
}

long Win32Registry::QueryRawValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                                  std::string* bytes) {
  unsigned long size = 0;
  const long status = QueryBytes(key, name, type, &size);
  if (status == ERROR_SUCCESS) bytes->assign(reinterpret_cast<const char*>(data_.data()), size);
  return status;
}

long Win32Registry::SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                             const std::string& data) {
  const std::wstring wide_name = Utf8ToWide(name);
  const BYTE* bytes = reinterpret_cast<const BYTE*>(data.data());
  DWORD size = static_cast<DWORD>(data.size());
  if (IsStringType(type)) {
    // Exactly the converted characters: a caller wanting a terminator
    // includes it in `data`.
    Utf8ToWide(data, &wide_);
    size = static_cast<DWORD>(wide_.size() * sizeof(wchar_t));
    // RegSetValueExW takes one more character when the data lacks a
    // terminator and a NUL follows it; a non-NUL guard keeps the data exact.
    wide_.push_back(L'\xFFFF');
    bytes = reinterpret_cast<const BYTE*>(wide_.data());
  }
  return RegSetValueExW(ToHkey(key), wide_name.c_str(), 0, type, bytes, size);
}

long Win32Registry::DeleteValue(KeyHandle key, const std::string& name) {
  Utf8ToWide(name, &wide_);
  return RegDeleteValueW(ToHkey(key), wide_.c_str());
}

long Win32Registry::DeleteKey(KeyHandle parent, const std::string& path) {
  Utf8ToWide(path, &wide_);
  if (wide_.size() > kMaxPathLength) return kPathTooLong;
  return RegDeleteKeyW(ToHkey(parent), wide_.c_str());
}

long Win32Registry::KeyPlace(KeyHandle key, std::uint32_t* root, std::string* path) {
  // The kernel knows the predefined keys by no number (an open with an
  // empty path may give the same number back): their places are as defined.
  const HKEY hkey = ToHkey(key);
  if (hkey == HKEY_LOCAL_MACHINE || hkey == HKEY_USERS) {
    *root = hkey == HKEY_LOCAL_MACHINE ? kLocalMachine : kUsers;
    path->clear();
    return ERROR_SUCCESS;
  }
  if (hkey == HKEY_CURRENT_USER) {
    *path = CurrentUserSid();
    *root = kUsers;
    return path->empty() ? kNotSupported : ERROR_SUCCESS;
  }
  if (hkey == HKEY_CLASSES_ROOT) {
    // The merged view's own key is the machine's.
    HKEY opened = nullptr;
    if (const LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes", 0,
                                          MAXIMUM_ALLOWED, &opened)) {
      return status;
    }
    const UniqueRegKey classes(opened);
    return KeyPlace(FromHkey(classes.get()), root, path);
  }
  const auto low = static_cast<std::uint32_t>(key);
  if (IsRoot(low) && ToHkey(low) == hkey) return kNotSupported;  // the other predefined keys
  std::wstring full;
  if (const LONG status = KernelKeyName(hkey, &full)) return status;
  std::wstring_view below = full;
  if (TakePrefix(L"\\REGISTRY\\MACHINE", &below)) {
    *root = kLocalMachine;
  } else if (TakePrefix(L"\\REGISTRY\\USER", &below)) {
    *root = kUsers;
  } else {
    return kNotSupported;
  }
  WideToUtf8(below, path);
  return ERROR_SUCCESS;
}

// The process token's user: HKEY_CURRENT_USER is this user's hive.
std::string Win32Registry::CurrentUserSid() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
  const UniqueHandle token(opened);
  DWORD bytes = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &bytes);
  if (bytes == 0) return {};
  std::vector<ULONG_PTR> buffer(bytes / sizeof(ULONG_PTR) + 1);  // aligned for TOKEN_USER
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), bytes, &bytes)) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
    return {};
  }
  const LocalMemory<wchar_t> owned(text);
  return WideToUtf8(text);
}

}  // namespace platform
