// What the system needs of the Windows registry.
//
// Handles are opaque numbers. The predefined roots (HKEY_CLASSES_ROOT ...)
// are valid handles with their Windows values 0x80000000 to 0x80000006 and
// are never closed. Every call returns a Win32 status code (0 on success).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using KeyHandle = std::uint64_t;  // 0 means "no key"

// Win32 status codes the system looks at.
enum Status : long {
  kOk = 0,
  kNotFound = 2,        // ERROR_FILE_NOT_FOUND
  kAccessDenied = 5,    // ERROR_ACCESS_DENIED
  kNotSupported = 50,   // ERROR_NOT_SUPPORTED: see KeyPlace
  kPathTooLong = 206,   // ERROR_FILENAME_EXCED_RANGE: see kMaxPathLength
  kMoreData = 234,      // ERROR_MORE_DATA
  kNoMoreItems = 259,   // ERROR_NO_MORE_ITEMS
  kBadKey = 1010,       // ERROR_BADKEY
  kKeyDeleted = 1018,   // ERROR_KEY_DELETED: the key was deleted while open
};

// The predefined root key handles.
enum RootKey : std::uint32_t {
  kClassesRoot = 0x80000000u,
  kCurrentUser = 0x80000001u,
  kLocalMachine = 0x80000002u,
  kUsers = 0x80000003u,
  kPerformanceData = 0x80000004u,
  kCurrentConfig = 0x80000005u,
  kDynData = 0x80000006u,
};

// Registry value types by their Windows numbers.
enum ValueType : std::uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegMultiSz = 7,
};

// The types whose data is text: UTF-16 in the registry, UTF-8 in RegValue.
inline bool IsStringType(std::uint32_t type) {
  return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

// Access masks.
inline constexpr std::uint32_t kDefaultAccess = 0;        // as RegOpenKey: whatever is allowed
inline constexpr std::uint32_t kKeyRead = 0x20019;        // KEY_READ
inline constexpr std::uint32_t kKeyAllAccess = 0xF003F;   // KEY_ALL_ACCESS
inline constexpr std::uint32_t kScanAccess = 0x2003F;     // KEY_READ | KEY_WRITE | KEY_CREATE_LINK

// Longest key or value name the system reads (a 261-character buffer).
inline constexpr std::size_t kMaxNameLength = 260;

// Longest key path, in UTF-16 units, that a registry call takes whole (a
// UNICODE_STRING's). Windows cuts a longer one there without a word and
// would open whatever key the cut names, so Open, Create and DeleteKey
// refuse it with kPathTooLong: the keys below are there, but no call
// reaches them by their path.
inline constexpr std::size_t kMaxPathLength = 0xFFFC / 2;

// One enumerated value. `data` holds the raw bytes as stored; string types
// are converted to UTF-8 (their NULs kept), so `data` of a REG_SZ is text.
struct RegValue {
  std::string name;
  std::uint32_t type = kRegNone;
  std::string data;
};

// A key's place as KeyPlace names it: kLocalMachine or kUsers and the path
// below it ("" for the root itself).
struct KeyLocation {
  std::uint32_t root = 0;
  std::string path;
};

class Registry;

// A key this holder opened or created, closed when the holder goes or is
// given another key; Open and Create fill one. Closing a predefined root is
// a no-op, so it may hold one too. Move-only: one key, one close.
class OwnedKey {
 public:
  OwnedKey() = default;
  // Takes over `key`, an open key of `registry` nobody else will close.
  OwnedKey(Registry& registry, KeyHandle key) : registry_(&registry), key_(key) {}
  OwnedKey(OwnedKey&& other) noexcept : registry_(other.registry_), key_(other.release()) {}
  OwnedKey& operator=(OwnedKey&& other) noexcept;
  OwnedKey(const OwnedKey&) = delete;
  OwnedKey& operator=(const OwnedKey&) = delete;
  ~OwnedKey() { Close(); }

  KeyHandle get() const { return key_; }
  explicit operator bool() const { return key_ != 0; }
  // Gives the key up without closing it: the caller now closes it.
  KeyHandle release() {
    const KeyHandle key = key_;
    key_ = 0;
    return key;
  }
  // Closes the key now; the registry's status (kOk when none was held).
  long Close();

 private:
  Registry* registry_ = nullptr;
  KeyHandle key_ = 0;
};

class Registry {
 public:
  virtual ~Registry() = default;

  // Opens `path` below `parent` (a root or an open key) into `key`, which
  // gives up what it held; `key` is empty on failure. The empty path opens
  // a new handle to `parent` itself. `access` kDefaultAccess asks for
  // whatever the key allows.
  long Open(KeyHandle parent, const std::string& path, std::uint32_t access, OwnedKey* key) {
    KeyHandle opened = 0;
    const long status = OpenKeyHandle(parent, path, access, &opened);
    *key = status == kOk ? OwnedKey(*this, opened) : OwnedKey();
    return status;
  }
  // Opens `path` as Open does, creating it and every missing key above it.
  long Create(KeyHandle parent, const std::string& path, OwnedKey* key) {
    KeyHandle created = 0;
    const long status = CreateKeyHandle(parent, path, &created);
    *key = status == kOk ? OwnedKey(*this, created) : OwnedKey();
    return status;
  }

  // Numbers of direct sub-keys and values.
  virtual long QueryCounts(KeyHandle key, std::uint32_t* subkeys, std::uint32_t* values) = 0;
  // Name of the sub-key at `index`, in the order the registry gives them.
  // kMoreData when the name is longer than kMaxNameLength, kNoMoreItems past the end.
  virtual long EnumKey(KeyHandle key, std::uint32_t index, std::string* name) = 0;
  // Name, type and whole data of the value at `index`, in creation order.
  // kMoreData (and nothing filled) when the name is longer than kMaxNameLength.
  virtual long EnumValue(KeyHandle key, std::uint32_t index, RegValue* value) = 0;
  // As EnumValue, with the data exactly as stored (what QueryRawValue gives):
  // a journal reads a key's names and bytes in one pass.
  virtual long EnumRawValue(KeyHandle key, std::uint32_t index, RegValue* value) = 0;
  // Type and whole data of the named value ("" is the default value).
  virtual long QueryValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                          std::string* data) = 0;
  // Type and data of the named value exactly as stored: string types as
  // their UTF-16 LE bytes, terminator or not, odd lengths kept. What an
  // undo file saves before a delete.
  virtual long QueryRawValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                             std::string* bytes) = 0;
  virtual long SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                        const std::string& data) = 0;
  virtual long DeleteValue(KeyHandle key, const std::string& name) = 0;
  // Deletes a key that has no sub-keys (tests clean up with it).
  virtual long DeleteKey(KeyHandle parent, const std::string& path) = 0;

  // Where an open key (or a predefined root) really is: kLocalMachine or
  // kUsers in `root` and the path below it as the registry spells it ("" for
  // the root itself). HKEY_CURRENT_USER is the user's key below HKEY_USERS;
  // a key of HKEY_CLASSES_ROOT is the one the merged view opened, below
  // HKEY_LOCAL_MACHINE\SOFTWARE\Classes or HKEY_USERS\<SID>_Classes.
  // kNotSupported when the key lies below neither.
  virtual long KeyPlace(KeyHandle key, std::uint32_t* root, std::string* path) = 0;

  // The string form of the current user's SID ("S-1-5-21-..."): the name of
  // the key below HKEY_USERS that HKEY_CURRENT_USER is. Empty when unknown.
  virtual std::string CurrentUserSid() = 0;

 protected:
  friend class OwnedKey;

  // What each registry implements under Open, Create and OwnedKey: a key
  // handle that the caller must close.
  virtual long OpenKeyHandle(KeyHandle parent, const std::string& path, std::uint32_t access,
                             KeyHandle* key) = 0;
  virtual long CreateKeyHandle(KeyHandle parent, const std::string& path, KeyHandle* key) = 0;
  virtual long CloseKeyHandle(KeyHandle key) = 0;

  // A registry that decorates `inner` passes the handle calls on to it.
  static long ForwardOpen(Registry& inner, KeyHandle parent, const std::string& path,
                          std::uint32_t access, KeyHandle* key) {
    return inner.OpenKeyHandle(parent, path, access, key);
  }
  static long ForwardCreate(Registry& inner, KeyHandle parent, const std::string& path,
                            KeyHandle* key) {
    return inner.CreateKeyHandle(parent, path, key);
  }
  static long ForwardClose(Registry& inner, KeyHandle key) { return inner.CloseKeyHandle(key); }
};

inline OwnedKey& OwnedKey::operator=(OwnedKey&& other) noexcept {
  if (this != &other) {
    Close();
    registry_ = other.registry_;
    key_ = other.release();
  }
  return *this;
}

inline long OwnedKey::Close() {
  if (key_ == 0) return kOk;
  return registry_->CloseKeyHandle(release());
}

}  // namespace platform
