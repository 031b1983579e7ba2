// An in-memory registry with the Windows semantics the scanners rely on:
// names compare case-insensitively and keep the case they were created with,
// sub-keys enumerate in case-insensitive name order (as Windows gives them),
// values in creation order, data may hold NULs, and keys can deny access.
// Case folding covers ASCII letters only; lengths count UTF-16 units.
// These are Windows' answers. Wine differs in three: it gives values in
// name order, orders sub-keys by lower-cased names ("_" before "a"), and
// reads a doubled "\" in a path as one.
// A path may end in one "\"; an empty name in it ("A\\B") is not found.
// HKEY_CLASSES_ROOT is Windows' merged view: a key below it is the user's
// HKEY_USERS\<SID>_Classes key when that is there, else the machine's
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes key; its sub-keys are those of both;
// keys made through it go to the machine's (the set-up helpers too).
// A registry link (AddLink) is a key that stands for another, named by its
// root and path as the kernel names it: every open, create and set-up
// helper that passes it goes on at its target, as Windows follows a
// REG_LINK key. A link to a key that is not there, and links that lead
// round in a circle, open nothing (kNotFound).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace platform {

class MemoryRegistry : public Registry {
 public:
  // Which opens of a key fail with kAccessDenied.
  enum class Access {
    kFull,      // every open succeeds
    kReadOnly,  // opens that ask for any write right (KEY_WRITE bits) fail;
                // kDefaultAccess and kKeyRead succeed
    kNone,      // every open fails, also with kDefaultAccess
  };

  MemoryRegistry();
  ~MemoryRegistry() override;

  // Test set-up helpers; `path` is below the root, "" is the root itself.
  void AddKey(RootKey root, const std::string& path);
  void SetString(RootKey root, const std::string& path, const std::string& name,
                 const std::string& text, std::uint32_t type = kRegSz);
  void SetDword(RootKey root, const std::string& path, const std::string& name,
                std::uint32_t value);
  void SetRaw(RootKey root, const std::string& path, const std::string& name,
              std::uint32_t type, const std::string& bytes);
  void SetAccess(RootKey root, const std::string& path, Access access);
  // Makes the key `path` a link to `target_path` below `target_root`
  // (kLocalMachine or kUsers); the target need not be there.
  void AddLink(RootKey root, const std::string& path, RootKey target_root,
               const std::string& target_path);
  bool HasValue(RootKey root, const std::string& path, const std::string& name) const;
  bool HasKey(RootKey root, const std::string& path) const;
  // Handles opened and not yet closed (tests check the walk closes them).
  std::size_t OpenHandleCount() const;
  // Makes HKEY_CURRENT_USER the key HKEY_USERS\<sid>, as Windows does; call
  // it before seeding either. Without it the current user has no SID.
  void SetCurrentUserSid(const std::string& sid);

  long QueryCounts(KeyHandle key, std::uint32_t* subkeys, std::uint32_t* values) override;
  long EnumKey(KeyHandle key, std::uint32_t index, std::string* name) override;
  long EnumValue(KeyHandle key, std::uint32_t index, RegValue* value) override;
  long EnumRawValue(KeyHandle key, std::uint32_t index, RegValue* value) override;
  long QueryValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                  std::string* data) override;
  long QueryRawValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                     std::string* bytes) override;
  long SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                const std::string& data) override;
  long DeleteValue(KeyHandle key, const std::string& name) override;
  long DeleteKey(KeyHandle parent, const std::string& path) override;
  long KeyPlace(KeyHandle key, std::uint32_t* root, std::string* path) override;
  std::string CurrentUserSid() override { return current_user_sid_; }

 protected:
  long OpenKeyHandle(KeyHandle parent, const std::string& path, std::uint32_t access,
                     KeyHandle* key) override;
  long CreateKeyHandle(KeyHandle parent, const std::string& path, KeyHandle* key) override;
  long CloseKeyHandle(KeyHandle key) override;

 private:
  struct Node;
  struct OpenKey {
    Node* node = nullptr;
    std::uint32_t granted = 0;  // the access rights the handle carries
    bool merged = false;        // opened through HKEY_CLASSES_ROOT
    std::string classes_path;   // then: the path below it, names joined by one "\"
  };
  // The key behind a handle with the rights it grants; status 6 when the
  // handle is unknown, 5 when it lacks a `needed` right.
  long Find(KeyHandle key, std::uint32_t needed, OpenKey* open) const;
  // Follows `path` below `from`; creates missing keys when `create`.
  long Walk(Node* from, const std::string& path, bool create, Node** found);
  // The key `path` names below an open key, following the merged view of
  // HKEY_CLASSES_ROOT for a key opened through it; `found` tells how the
  // key was reached (its node, and whether it is merged).
  long Resolve(const OpenKey& from, const std::string& path, bool create, OpenKey* found);
  // The key below HKEY_CLASSES_ROOT at `below` (names joined by one "\"):
  // the user's classes key when there, else the machine's; nullptr when
  // neither is. HKEY_CLASSES_ROOT itself is the machine's key, or an empty
  // key of no place while the machine has none.
  Node* ClassesKey(const std::string& below) const;
  // HKEY_LOCAL_MACHINE\SOFTWARE\Classes and HKEY_USERS\<SID>_Classes;
  // nullptr when missing.
  Node* MachineClasses() const;
  Node* UserClasses() const;
  // The sub-keys a merged key shows by their upper-case names: the user's
  // and the machine's alike.
  std::map<std::string, const Node*> MergedSubKeys(const std::string& below) const;
  Node* Lookup(RootKey root, const std::string& path) const;
  // The key `path` names below `from`, links followed; nullptr when missing.
  Node* Below(Node* from, std::string_view path, int depth = 0) const;
  // The key `node` stands for: itself, or the target of its link; nullptr
  // when a link's target is missing or the links go round.
  Node* Followed(Node* node, int depth = 0) const;
  Node* Make(RootKey root, const std::string& path);
  // The key behind a predefined root handle.
  Node* RootNode(std::uint32_t root) const;
  KeyHandle NewHandle(OpenKey open);

  std::map<std::uint32_t, std::unique_ptr<Node>> roots_;
  std::map<KeyHandle, OpenKey> handles_;
  // Deleted keys stay alive while handles may still point at them.
  std::vector<std::unique_ptr<Node>> deleted_;
  KeyHandle next_handle_ = 0x100;
  std::string current_user_sid_;
  Node* current_user_ = nullptr;  // HKEY_USERS\<sid> once the SID is set
};

}  // namespace platform
