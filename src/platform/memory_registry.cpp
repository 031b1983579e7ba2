/*
 * Models the registry as a tree of Nodes, one root per predefined key; handles_ maps each handle
 * given out to an OpenKey holding the node, the rights granted at open and, for the merged classes
 * view, the path below it. Each call checks its handle through Find, then uses the node or
 * Resolve; links are followed by Followed and Below together, up to 16 deep. The classes root
 * merges the user's SID_Classes key over the machine's SOFTWARE\Classes, and keys made through it
 * go to the machine's. Deleted keys stay in deleted_; set-up calls bypass access.
 */
#include "platform/memory_registry.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/strings.h"
#include "common/utf16.h"

namespace platform {
namespace {

constexpr long kInvalidHandle = 6;    // ERROR_INVALID_HANDLE

// Access rights as Windows numbers them.
constexpr std::uint32_t kQueryValue = 0x1;
constexpr std::uint32_t kSetValue = 0x2;
constexpr std::uint32_t kEnumerateSubKeys = 0x8;
constexpr std::uint32_t kMaximumAllowed = 0x02000000;
// Rights that change a key: KEY_SET_VALUE, KEY_CREATE_SUB_KEY,
// KEY_CREATE_LINK, DELETE, WRITE_DAC, WRITE_OWNER.
constexpr std::uint32_t kWriteRights = 0x6 | 0x20 | 0xD0000;

// Relies on the predefined handles forming one run from kClassesRoot to kDynData, as the
// constructor's loop does too.
bool IsRoot(KeyHandle key) { return key >= kClassesRoot && key <= kDynData; }

// Length as Windows counts it: UTF-16 units of the UTF-8 text.
std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char c : text) {
    // Only lead bytes count, a four-byte lead counting two: "é" (two bytes) is 1 unit, a character
    // outside the BMP (four bytes) is 2.
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// String data is kept as UTF-8; the registry holds it as UTF-16 LE.
std::string RawBytes(const std::string& text) {
  // Text that does not convert gives no bytes.
  return common::Utf16LeBytes(common::Wtf8ToUtf16(text).value_or(std::u16string()));
}

bool SameName(std::string_view a, std::string_view b) {
  return common::UpperAscii(a) == common::UpperAscii(b);
}

// The path's names; one trailing "\" is tolerated, "" gives no names.
std::vector<std::string> Names(std::string_view path) {
  // "A\" gives ["A"], and "\" gives no names, like "".
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return {};
  return common::Split(path, '\\');
}

// `base` and the names of `path` joined by "\", empty steps kept.
std::string Joined(std::string base, std::string_view path) {
  // Joined("SOFTWARE\Classes", ".txt\") gives "SOFTWARE\Classes\.txt"; an empty base gets no
  // leading separator.
  bool first = base.empty();
  for (const std::string& name : Names(path)) {
    if (!first) base += '\\';
    base += name;
    first = false;
  }
  return base;
}

std::string DwordBytes(std::uint32_t value) {
  std::string bytes(4, '\0');
  // Little-endian: 0x01020304 becomes the bytes 04 03 02 01.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Windows gives up on a chain of links this long (and on a circle).
constexpr int kMaxLinksFollowed = 16;

}  // namespace

struct MemoryRegistry::Node {
  struct Link {
    RootKey root;
    std::string path;
  };

  std::string name;
  // Not owning: the parent's children map, or deleted_, owns each node; nullptr only for roots.
  Node* parent = nullptr;
  Access access = Access::kFull;
  // Set by DeleteKey so handles still holding this node report kKeyDeleted.
  bool deleted = false;
  std::optional<Link> link;  // a registry link: the key it stands for
  // Keyed by the upper-case name, which gives Windows' enumeration order.
  std::map<std::string, std::unique_ptr<Node>> children;
  std::vector<RegValue> values;  // in creation order

  // Overwriting keeps the value's place and the case of its first name.
  void PutValue(const std::string& value_name, std::uint32_t type, const std::string& data) {
    if (RegValue* found = FindValue(value_name)) {
      found->type = type;
      found->data = data;
    } else {
      values.push_back({value_name, type, data});
    }
  }

  // The named sub-key; made when missing and `create`, else nullptr.
  Node* Child(const std::string& child_name, bool create) {
    // Lookup ignores ASCII case; a made child keeps the case first asked for.
    std::string key = common::UpperAscii(child_name);
    auto it = children.find(key);
    if (it != children.end()) return it->second.get();
    if (!create) return nullptr;
    auto child = std::make_unique<Node>();
    child->name = child_name;
    child->parent = this;
    return children.emplace(std::move(key), std::move(child)).first->second.get();
  }

  RegValue* FindValue(std::string_view value_name) {
    // A linear, case-insensitive search; the pointer goes stale once values changes size.
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const RegValue& v) { return SameName(v.name, value_name); });
    return it == values.end() ? nullptr : &*it;
  }
};

namespace {

// The rights an open of a key with `access` grants for the asked `mask`;
// 0 when the key denies it.
std::uint32_t Grant(MemoryRegistry::Access access, std::uint32_t mask) {
  using Access = MemoryRegistry::Access;
  // A read-only key asked for kQueryValue grants 0x1, but asked for kSetValue grants 0 as that bit
  // is a write right; a full key asked for 0x1 grants only 0x1, so SetValue on that handle is
  // later denied.
  const bool maximum = mask == kDefaultAccess || (mask & kMaximumAllowed) != 0;
  switch (access) {
    case Access::kFull:
      return maximum ? kKeyAllAccess : mask;
    case Access::kReadOnly:
      if (maximum) return kKeyRead;
      return (mask & kWriteRights) ? 0 : mask;
    case Access::kNone:
      return 0;
  }
  return 0;
}

}  // namespace

MemoryRegistry::MemoryRegistry() {
  // Each predefined root gets its own empty node; the classes root's shows only when no machine
  // classes key exists.
  for (std::uint32_t root = kClassesRoot; root <= kDynData; ++root) {
    roots_[root] = std::make_unique<Node>();
  }
}

MemoryRegistry::~MemoryRegistry() = default;

long MemoryRegistry::Find(KeyHandle key, std::uint32_t needed, OpenKey* open) const {
  if (IsRoot(key)) {
    // A predefined key is opened with whatever its key allows.
    Node* node = RootNode(static_cast<std::uint32_t>(key));
    *open = {node, Grant(node->access, kDefaultAccess), key == kClassesRoot, {}};
  } else {
    auto it = handles_.find(key);
    if (it == handles_.end()) return kInvalidHandle;
    *open = it->second;
    if (open->node->deleted) return kKeyDeleted;
  }
  // needed 0 always passes, so open, create and delete check only that the parent handle is valid.
  return (open->granted & needed) == needed ? kOk : kAccessDenied;
}

long MemoryRegistry::Walk(Node* from, const std::string& path, bool create, Node** found) {
  Node* node = from;
  for (const std::string& name : Names(path)) {
    Node* child = node->Child(name, false);
    if (!child && create) {
      // Making a key needs a fully accessible parent; passing existing children needs no access.
      if (node->access != Access::kFull) return kAccessDenied;
      child = node->Child(name, true);
    }
    // A link that leads nowhere gives kNotFound even when creating.
    if (!child || !(child = Followed(child))) return kNotFound;
    node = child;
  }
  *found = node;
  return kOk;
}

// `depth` counts the links being followed around this one: a target's path
// may pass links of its own.
MemoryRegistry::Node* MemoryRegistry::Followed(Node* node, int depth) const {
  while (node && node->link) {
    // depth is shared with Below, so links passed inside a target path count toward the same limit
    // and a circle ends in nullptr.
    if (++depth > kMaxLinksFollowed) return nullptr;
    node = Below(RootNode(node->link->root), node->link->path, depth);
  }
  return node;
}

MemoryRegistry::Node* MemoryRegistry::Below(Node* from, std::string_view path, int depth) const {
  Node* node = from;
  for (const std::string& step : Names(path)) {
    // A missing step gives nullptr, which Followed returns unchanged, ending the walk.
    if (!(node = Followed(node->Child(step, false), depth))) return nullptr;
  }
  return node;
}

long MemoryRegistry::Resolve(const OpenKey& from, const std::string& path, bool create,
                             OpenKey* found) {
  // Outside the merged view only found->node is filled; the caller sets granted.
  if (!from.merged) return Walk(from.node, path, create, &found->node);
  std::string below = Joined(from.classes_path, path);
  // From the classes root with path ".txt\shell", below is ".txt\shell", taken from the user's
  // classes when there, else the machine's.
  Node* node = ClassesKey(below);
  if (!node && create) {
    // As on Windows, keys made through the merged view go to the machine's.
    Node* machine = nullptr;
    // The machine's classes key is made when missing, each missing key needing a fully accessible
    // parent.
    if (long status = Walk(roots_.at(kLocalMachine).get(), "SOFTWARE\\Classes", true, &machine)) {
      return status;
    }
    if (long status = Walk(machine, below, true, &node)) return status;
  }
  if (!node) return kNotFound;
  *found = {node, 0, true, std::move(below)};
  return kOk;
}

MemoryRegistry::Node* MemoryRegistry::MachineClasses() const {
  return Below(roots_.at(kLocalMachine).get(), "SOFTWARE\\Classes");
}

MemoryRegistry::Node* MemoryRegistry::UserClasses() const {
  if (current_user_sid_.empty()) return nullptr;
  // The key is "<sid>_Classes" under HKEY_USERS, followed through links.
  return Followed(roots_.at(kUsers)->Child(current_user_sid_ + "_Classes", false));
}

MemoryRegistry::Node* MemoryRegistry::ClassesKey(const std::string& below) const {
  Node* machine = MachineClasses();
  // The view's top is the machine's classes key, or the bare classes root when the machine has
  // none.
  if (below.empty()) return machine ? machine : roots_.at(kClassesRoot).get();
  if (Node* user = UserClasses()) {
    // The user side wins only when the whole path exists there: user ".txt" without "shell" and
    // machine ".txt\shell" give the machine's.
    if (Node* found = Below(user, below)) return found;
  }
  return machine ? Below(machine, below) : nullptr;
}

std::map<std::string, const MemoryRegistry::Node*> MemoryRegistry::MergedSubKeys(
    const std::string& below) const {
  std::map<std::string, const Node*> keys;
  for (Node* side : {UserClasses(), MachineClasses()}) {
    if (side && (side = Below(side, below))) {
      // The user side goes in first and emplace keeps it, so a name on both sides maps to the
      // user's node; upper-case keys give Windows' order.
      for (const auto& [upper, child] : side->children) keys.emplace(upper, child.get());
    }
  }
  return keys;
}

KeyHandle MemoryRegistry::NewHandle(OpenKey open) {
  KeyHandle handle = next_handle_;
  // Handles rise by 4 and are never reused, so a closed handle stays invalid.
  next_handle_ += 4;
  handles_[handle] = std::move(open);
  return handle;
}

long MemoryRegistry::OpenKeyHandle(KeyHandle parent, const std::string& path,
                                   std::uint32_t access, KeyHandle* key) {
  *key = 0;
  if (Utf16Length(path) > kMaxPathLength) return kPathTooLong;
  OpenKey from, found;
  // The parent needs no rights; the asked access is checked on the key found.
  if (long status = Find(parent, 0, &from)) return status;
  if (long status = Resolve(from, path, false, &found)) return status;
  found.granted = Grant(found.node->access, access);
  if (found.granted == 0) return kAccessDenied;
  *key = NewHandle(std::move(found));
  return kOk;
}

long MemoryRegistry::CreateKeyHandle(KeyHandle parent, const std::string& path, KeyHandle* key) {
  *key = 0;
  if (Utf16Length(path) > kMaxPathLength) return kPathTooLong;
  OpenKey from, found;
  if (long status = Find(parent, 0, &from)) return status;
  if (long status = Resolve(from, path, true, &found)) return status;
  // Always asks for the maximum, so a created key's handle gets all its access allows.
  found.granted = Grant(found.node->access, kDefaultAccess);
  if (found.granted == 0) return kAccessDenied;
  *key = NewHandle(std::move(found));
  return kOk;
}

long MemoryRegistry::CloseKeyHandle(KeyHandle key) {
  // Predefined keys are never in handles_; closing one succeeds, and closing a handle twice gives
  // kInvalidHandle.
  if (IsRoot(key)) return kOk;
  return handles_.erase(key) ? kOk : kInvalidHandle;
}

long MemoryRegistry::QueryCounts(KeyHandle key, std::uint32_t* subkeys, std::uint32_t* values) {
  OpenKey open;
  if (long status = Find(key, kQueryValue, &open)) return status;
  // The merged count is of distinct names on both sides; values are counted on the resolved node
  // only.
  const std::size_t count =
      open.merged ? MergedSubKeys(open.classes_path).size() : open.node->children.size();
  *subkeys = static_cast<std::uint32_t>(count);
  *values = static_cast<std::uint32_t>(open.node->values.size());
  return kOk;
}

long MemoryRegistry::EnumKey(KeyHandle key, std::uint32_t index, std::string* name) {
  OpenKey open;
  if (long status = Find(key, kEnumerateSubKeys, &open)) return status;
  const Node* sub_key = nullptr;
  if (open.merged) {
    const std::map<std::string, const Node*> keys = MergedSubKeys(open.classes_path);
    // The merged map is rebuilt on each call; index walks it in upper-case order.
    if (index < keys.size()) sub_key = std::next(keys.begin(), index)->second;
  } else if (index < open.node->children.size()) {
    sub_key = std::next(open.node->children.begin(), index)->second.get();
  }
  if (!sub_key) return kNoMoreItems;
  const std::string& found = sub_key->name;
  // An over-long name gives kMoreData and leaves *name unchanged.
  if (Utf16Length(found) > kMaxNameLength) return kMoreData;
  *name = found;
  return kOk;
}

long MemoryRegistry::EnumValue(KeyHandle key, std::uint32_t index, RegValue* value) {
  OpenKey open;
  if (long status = Find(key, kQueryValue, &open)) return status;
  // Values enumerate in creation order.
  if (index >= open.node->values.size()) return kNoMoreItems;
  const RegValue& found = open.node->values[index];
  if (Utf16Length(found.name) > kMaxNameLength) return kMoreData;
  *value = found;
  return kOk;
}

long MemoryRegistry::EnumRawValue(KeyHandle key, std::uint32_t index, RegValue* value) {
  const long status = EnumValue(key, index, value);
  // String data becomes UTF-16 LE bytes; other types come back as stored.
  if (status == kOk && IsStringType(value->type)) value->data = RawBytes(value->data);
  return status;
}

long MemoryRegistry::QueryValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                                std::string* data) {
  OpenKey open;
  if (long status = Find(key, kQueryValue, &open)) return status;
  const RegValue* found = open.node->FindValue(name);
  if (!found) return kNotFound;
  *type = found->type;
  *data = found->data;
  return kOk;
}

long MemoryRegistry::QueryRawValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                                   std::string* bytes) {
  const long status = QueryValue(key, name, type, bytes);
  if (status == kOk && IsStringType(*type)) *bytes = RawBytes(*bytes);
  return status;
}

long MemoryRegistry::SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                              const std::string& data) {
  OpenKey open;
  // Needs kSetValue, so a handle opened with only kQueryValue is denied even on a full key.
  if (long status = Find(key, kSetValue, &open)) return status;
  open.node->PutValue(name, type, data);
  return kOk;
}

long MemoryRegistry::DeleteValue(KeyHandle key, const std::string& name) {
  OpenKey open;
  if (long status = Find(key, kSetValue, &open)) return status;
  RegValue* found = open.node->FindValue(name);
  if (!found) return kNotFound;
  // The pointer's distance from data() is the value's index.
  open.node->values.erase(open.node->values.begin() + (found - open.node->values.data()));
  return kOk;
}

long MemoryRegistry::DeleteKey(KeyHandle parent, const std::string& path) {
  if (Utf16Length(path) > kMaxPathLength) return kPathTooLong;
  OpenKey from, found;
  if (long status = Find(parent, 0, &from)) return status;
  if (long status = Resolve(from, path, false, &found)) return status;
  Node* node = found.node;
  // A root, a key without full access or a key with sub-keys cannot be deleted.
  if (!node->parent || node->access != Access::kFull || !node->children.empty()) {
    return kAccessDenied;
  }
  auto& siblings = node->parent->children;
  auto it = siblings.find(common::UpperAscii(node->name));
  node->deleted = true;
  // The node moves to deleted_ instead of being freed, keeping open handles' pointers valid.
  deleted_.push_back(std::move(it->second));
  siblings.erase(it);
  return kOk;
}

long MemoryRegistry::KeyPlace(KeyHandle key, std::uint32_t* root, std::string* path) {
  OpenKey open;
  if (long status = Find(key, 0, &open)) return status;
  std::vector<const Node*> steps;  // from the key up, its top left out
  const Node* top = open.node;
  // steps holds each key below the top, innermost first.
  for (; top->parent; top = top->parent) steps.push_back(top);
  // With a SID set, HKEY_CURRENT_USER is a node under HKEY_USERS, so its keys answer kUsers with
  // "<sid>\...".
  if (top == roots_.at(kLocalMachine).get()) {
    *root = kLocalMachine;
  } else if (top == roots_.at(kUsers).get()) {
    *root = kUsers;
  } else {
    return kNotSupported;  // HKEY_CURRENT_USER without a SID, the other roots
  }
  path->clear();
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    if (step != steps.rbegin()) *path += '\\';
    *path += (*step)->name;
  }
  return kOk;
}

// Test set-up: bypasses access, creates what is missing.

MemoryRegistry::Node* MemoryRegistry::RootNode(std::uint32_t root) const {
  // With a SID set, HKEY_CURRENT_USER is that user's key under HKEY_USERS; the classes root
  // resolves to the merged view's top.
  if (root == kCurrentUser && current_user_) return current_user_;
  if (root == kClassesRoot) return ClassesKey("");
  return roots_.at(root).get();
}

MemoryRegistry::Node* MemoryRegistry::Lookup(RootKey root, const std::string& path) const {
  // Classes paths look on the user side first, as opens do.
  if (root == kClassesRoot) return ClassesKey(Joined("", path));
  return Below(RootNode(root), path);
}

MemoryRegistry::Node* MemoryRegistry::Make(RootKey root, const std::string& path) {
  if (root == kClassesRoot) {
    // The key the merged view shows when there, else the machine's.
    if (Node* found = Lookup(root, path)) return found;
    return Make(kLocalMachine, Joined("SOFTWARE\\Classes", path));
  }
  Node* node = RootNode(root);
  for (const std::string& name : Names(path)) {
    Node* child = node->Child(name, true);
    // Set-up through a link goes on at its target; a link that leads
    // nowhere takes what is made below it itself, out of every open's way.
    Node* target = Followed(child);
    node = target ? target : child;
  }
  return node;
}

void MemoryRegistry::AddLink(RootKey root, const std::string& path, RootKey target_root,
                             const std::string& target_path) {
  const std::size_t slash = path.rfind('\\');
  Node* parent = slash == std::string::npos ? RootNode(root) : Make(root, path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last name becomes a link, an existing key there included; the path above is made and
  // followed like any set-up path.
  parent->Child(name, true)->link = Node::Link{target_root, target_path};
}

void MemoryRegistry::AddKey(RootKey root, const std::string& path) { Make(root, path); }

void MemoryRegistry::SetString(RootKey root, const std::string& path, const std::string& name,
                               const std::string& text, std::uint32_t type) {
  // Text is stored as UTF-8; only the raw queries convert it.
  SetRaw(root, path, name, type, text);
}

void MemoryRegistry::SetDword(RootKey root, const std::string& path, const std::string& name,
                              std::uint32_t value) {
  SetRaw(root, path, name, kRegDword, DwordBytes(value));
}

void MemoryRegistry::SetRaw(RootKey root, const std::string& path, const std::string& name,
                            std::uint32_t type, const std::string& bytes) {
  Make(root, path)->PutValue(name, type, bytes);
}

void MemoryRegistry::SetAccess(RootKey root, const std::string& path, Access access) {
  // The key is made when missing, through links like any set-up.
  Make(root, path)->access = access;
}

bool MemoryRegistry::HasValue(RootKey root, const std::string& path,
                              const std::string& name) const {
  // Bypasses access and follows links.
  Node* node = Lookup(root, path);
  return node && node->FindValue(name);
}

bool MemoryRegistry::HasKey(RootKey root, const std::string& path) const {
  return Lookup(root, path) != nullptr;
}

std::size_t MemoryRegistry::OpenHandleCount() const { return handles_.size(); }

void MemoryRegistry::SetCurrentUserSid(const std::string& sid) {
  current_user_sid_ = sid;
  // Makes HKEY_USERS\<sid> and points HKEY_CURRENT_USER at it; a later call switches SID, the old
  // key staying.
  current_user_ = Make(kUsers, sid);
}

}  // namespace platform
