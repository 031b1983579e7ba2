// Who besides the administrators may read or change a file or folder, from
// its owner and list; and the start-up check of an elevated program's
// folder built on it.
#include "platform/file_access.h"

#include <gtest/gtest.h>

#include "fakes/scripted_message_boxes.h"
#include "platform/memory_file_access.h"
#include "platform/program_folder_check.h"

namespace {

using platform::AccessEntry;
using platform::MemoryFileAccess;
using platform::SecurityFacts;

// Each SID below only stands for the role its name gives. The cases rely on none of them being
// treated as the administrators, so each grant to one of them counts as someone else's access.
constexpr char kUserSid[] = "S-1-5-21-1-2-3-1001";
constexpr char kUsersSid[] = "S-1-5-32-545";
constexpr char kAuthenticatedSid[] = "S-1-5-11";
constexpr char kEveryoneSid[] = "S-1-1-0";
constexpr char kPackagesSid[] = "S-1-15-2-1";
// Access masks as the cases use them. JudgeAccess decides which bits count as read and which as
// write, and the cases below pin that down: kAddSubfolder alone counts as write, kTakeOwnership
// counts as write, and generic read counts as read only.
constexpr std::uint32_t kFull = 0x1F01FF;
constexpr std::uint32_t kReadExecute = 0x1200A9;
constexpr std::uint32_t kModify = 0x1301BF;
constexpr std::uint32_t kAddSubfolder = 0x4;  // FILE_ADD_SUBDIRECTORY, as C:\ gives users
constexpr std::uint32_t kGenericRead = 0x80000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;
constexpr std::uint32_t kTakeOwnership = 0x80000;

// Builds a plain allow entry for the object itself, with fields in the order SID, allowed, mask,
// inherit-only; the "inherit only" case below sets the last field to true.
AccessEntry Allow(const char* sid, std::uint32_t mask) { return {sid, true, mask, false}; }

// What each kind of access control entry stands for. A conditional allow
// grants what it names whenever its condition holds: a folder that grants
// write through one is not private.
TEST(FileAccessTest, ConditionalEntriesCountAsWhatTheyGrant) {
  using platform::EntryOfAce;
  // Each row is an ACE type and flags, and the entry EntryOfAce must make of them, or nullopt when
  // that type yields no entry at all.
  const struct {
    std::uint8_t type;
    std::uint8_t flags;
    std::optional<AccessEntry> entry;
  } cases[] = {
      {platform::kAceAllowed, 0, AccessEntry{kUsersSid, true, kModify, false}},
      {platform::kAceDenied, 0, AccessEntry{kUsersSid, false, kModify, false}},
      {platform::kAceAllowedCallback, 0, AccessEntry{kUsersSid, true, kModify, false}},
      {platform::kAceDeniedCallback, 0, AccessEntry{kUsersSid, false, kModify, false}},
      {platform::kAceAllowedCallback, platform::kAceInheritOnly,
       AccessEntry{kUsersSid, true, kModify, true}},
      {0x5, 0, std::nullopt},  // an object entry (directory objects, not files)
      {0x2, 0, std::nullopt},  // an audit entry grants nothing
  };
  // Every row is mapped with the same mask and SID, so only the allow or deny sense and the
  // inherit-only flag can differ; the int cast makes a failure print the type as a number.
  for (const auto& c : cases) {
    EXPECT_EQ(EntryOfAce(c.type, c.flags, kModify, kUsersSid), c.entry) << int(c.type);
  }

  // Starts from the administrators-only list and adds a conditional allow of kModify for
  // authenticated users. This shows the judgement treats that write as granted outright.
  std::vector<AccessEntry> dacl = MemoryFileAccess::AdministratorsOnly().dacl.value();
  dacl.push_back(*EntryOfAce(platform::kAceAllowedCallback, 0, kModify, kAuthenticatedSid));
  const platform::FolderAccess access =
      platform::JudgeAccess(MemoryFileAccess::Owned(platform::kAdministratorsSid, dacl));
  EXPECT_TRUE(access.others_may_write);
  EXPECT_FALSE(access.AdministratorsOnly());
}

TEST(FileAccessTest, WhoBesidesTheAdministratorsMayReadOrWrite) {
  // For each set of facts, the expected others_may_read, others_may_write and owner_trusted.
  struct Case {
    const char* label;
    SecurityFacts facts;
    bool read;
    bool write;
    bool owner_trusted;
  };
  const auto owned = [](const char* owner, std::vector<AccessEntry> dacl) {
    return MemoryFileAccess::Owned(owner, std::move(dacl));
  };
  const char* admins = platform::kAdministratorsSid;
  const AccessEntry system = Allow(platform::kSystemSid, kFull);
  const AccessEntry administrators = Allow(admins, kFull);
  const AccessEntry installer = Allow(platform::kTrustedInstallerSid, kFull);
  // no_dacl drops the list altogether rather than leaving it empty. Its row expects everyone to
  // read and write, and the owner not to be trusted, even though the administrators own it.
  SecurityFacts no_dacl = MemoryFileAccess::Owned(admins, {});
  no_dacl.dacl.reset();
  // The list stays administrators-only, but with access_control off the row expects everything
  // open, so that flag outweighs the list.
  SecurityFacts fat = MemoryFileAccess::AdministratorsOnly();
  fat.access_control = false;
  // Notable rows: a deny for full access removes nothing, so the later read-execute still counts
  // as read. A full grant to CREATOR OWNER on an administrators-owned object counts as no one
  // else. An inherit-only entry is ignored for the object itself.
  const Case cases[] = {
      {"administrators only", MemoryFileAccess::AdministratorsOnly(), false, false, true},
      {"TrustedInstaller too", owned(platform::kTrustedInstallerSid, {system, administrators, installer}),
       false, false, true},
      {"Program Files: users and packages read",
       owned(platform::kTrustedInstallerSid,
             {installer, system, administrators, Allow(kUsersSid, kReadExecute),
              Allow(kPackagesSid, kReadExecute),
              {platform::kCreatorOwnerSid, true, 0x10000000, true}}),
       true, false, true},
      {"a folder under C:\\: users modify", owned(admins, {system, administrators,
                                                          Allow(kAuthenticatedSid, kModify)}),
       true, true, true},
      {"users may add a folder only", owned(admins, {administrators, Allow(kUsersSid, kAddSubfolder)}),
       false, true, true},
      {"generic read", owned(admins, {Allow(kEveryoneSid, kGenericRead)}), true, false, true},
      {"generic write", owned(admins, {Allow(kEveryoneSid, kGenericWrite)}), false, true, true},
      {"take ownership", owned(admins, {Allow(kUserSid, kTakeOwnership)}), false, true, true},
      {"inherit only applies below", owned(admins, {{kUsersSid, true, kModify, true}}), false, false,
       true},
      {"deny entries take nothing away", owned(admins, {{kUsersSid, false, kFull, false},
                                                       Allow(kUsersSid, kReadExecute)}),
       true, false, true},
      {"CREATOR OWNER stands for the owner", owned(admins, {Allow(platform::kCreatorOwnerSid, kFull)}),
       false, false, true},
      {"a user owns it", owned(kUserSid, {system, administrators}), false, true, false},
      {"no list: everyone", no_dacl, true, true, false},
      {"no access control", fat, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const platform::FolderAccess judged = platform::JudgeAccess(c.facts);
    EXPECT_EQ(judged.others_may_read, c.read);
    EXPECT_EQ(judged.others_may_write, c.write);
    EXPECT_EQ(judged.owner_trusted, c.owner_trusted);
    // AdministratorsOnly must hold exactly when no one else may read or write and the owner is
    // trusted, whatever the row.
    EXPECT_EQ(judged.AdministratorsOnly(), !c.read && !c.write && c.owner_trusted);
  }
}

// One more SID may count as no one else: its entries and its ownership.
TEST(FileAccessTest, OneMoreTrustedSidCountsAsNoOneElse) {
  // Owned by the user, and granting full access only to that user.
  const SecurityFacts own = MemoryFileAccess::Owned(kUserSid, {Allow(kUserSid, kFull)});
  // Passing the user's SID as the extra trusted SID makes both the entry and the ownership count
  // as no one else, giving read false, write false, owner trusted.
  EXPECT_EQ(platform::JudgeAccess(own, kUserSid), (platform::FolderAccess{false, false, true}));
  EXPECT_EQ(platform::JudgeAccess(own), (platform::FolderAccess{true, true, false}));
  // A trusted SID that matches neither the owner nor any entry changes nothing, so the result
  // equals the one without it.
  EXPECT_EQ(platform::JudgeAccess(own, "S-1-5-21-9"), (platform::FolderAccess{true, true, false}));
}

constexpr char kFolder[] = "D:\\Tools\\Hivecare";
constexpr char kRunningUserSid[] = "S-1-5-21-1-2-3-500";
// The library lies inside kFolder, so checking the folder also covers it, as the last case below
// shows.
constexpr char kLibrary[] = "D:\\Tools\\Hivecare\\phrasebook.dll";

// The warning names the folder and what makes it unsafe; a folder only
// the administrators may change, users reading it or not, says nothing.
TEST(ProgramFolderCheckTest, WarnsWhenOthersMayChangeTheFolderOrTheLibrary) {
  struct Case {
    const char* label;
    const char* path;
    SecurityFacts facts;
    const char* reason;  // null: no warning
  };
  // user_owned gets an owner_name so the warning can name who owns the folder.
  SecurityFacts fat = MemoryFileAccess::AdministratorsOnly();
  fat.access_control = false;
  SecurityFacts user_owned = MemoryFileAccess::Owned(kUserSid, {});
  user_owned.owner_name = "PC\\alice";
  // The first two rows are readable by users yet give no warning, because reading alone is
  // allowed. The last row sets facts only on the library path, and the warning then names the
  // file.
  const Case cases[] = {
      {"the running administrator's own folder", kFolder,
       MemoryFileAccess::Owned(kRunningUserSid, {Allow(kRunningUserSid, kFull),
                                                 Allow(kUsersSid, kReadExecute)}),
       nullptr},
      {"installed under Program Files", kFolder,
       MemoryFileAccess::Owned(platform::kTrustedInstallerSid, {Allow(kUsersSid, kReadExecute)}),
       nullptr},
      {"users may change the folder", kFolder,
       MemoryFileAccess::Owned(platform::kAdministratorsSid, {Allow(kAuthenticatedSid, kModify)}),
       "users other than administrators may change the folder"},
      {"a user owns the folder", kFolder, user_owned, "the folder belongs to PC\\alice"},
      {"a drive without access control", kFolder, fat, "its drive keeps no access control"},
      {"users may change the library", kLibrary,
       MemoryFileAccess::Owned(platform::kAdministratorsSid, {Allow(kUsersSid, kModify)}),
       "users other than administrators may change phrasebook.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryFileAccess access;
    access.Set(c.path, c.facts);
    // kRunningUserSid is the one extra trusted SID, which is why the running administrator's own
    // folder passes.
    const std::optional<std::string> warning = platform::ProgramFolderWarning(access, kFolder, kRunningUserSid);
    ASSERT_EQ(warning.has_value(), c.reason != nullptr);
    if (!warning) continue;
    // The folder path must stand on a line of its own in the text, between newlines.
    EXPECT_NE(warning->find(std::string("\n") + kFolder + "\n"), std::string::npos) << *warning;
    EXPECT_NE(warning->find(c.reason), std::string::npos) << *warning;
  }
}

// Only an elevated start from an unsafe folder asks; No, the default,
// quits; nothing is asked otherwise.
TEST(ProgramFolderCheckTest, AnElevatedStartFromAnUnsafeFolderAsksAndQuitsByDefault) {
  // The exact style word the confirmation box must be shown with, as the constant's name describes
  // it.
  constexpr unsigned kYesNoWarningSecond = 0x4 | 0x30 | 0x100;
  struct Case {
    const char* label;
    bool elevated;
    bool unsafe;
    int answer;
    bool asked;
    bool goes_on;
  };
  // Only the row labelled Yes goes on. No and Esc both quit, and safe or unelevated starts go on
  // without a box.
  const Case cases[] = {
      {"safe folder", true, false, 7, false, true},
      {"unelevated", false, true, 7, false, true},
      {"unsafe, No", true, true, 7, true, false},
      {"unsafe, Esc", true, true, 2, true, false},
      {"unsafe, Yes", true, true, 6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryFileAccess access;
    // An unsafe folder is owned by a user with an empty list; a safe case leaves the folder unset,
    // and the expected results show that an unset path raises no question.
    if (c.unsafe) access.Set(kFolder, MemoryFileAccess::Owned(kUserSid, {}));
    fakes::ScriptedMessageBoxes boxes;
    // One scripted answer. It is left unused when no box is shown.
    boxes.answers = {c.answer};
    platform::ProcessFacts facts;
    facts.elevated = c.elevated;
    EXPECT_EQ(platform::ConfirmProgramFolder(access, boxes, facts, kRunningUserSid, kFolder,
                                             "tidemark"), c.goes_on);
    // An asked case must show exactly one box, and every other case must show none.
    ASSERT_EQ(boxes.shown.size(), c.asked ? 1u : 0u);
    if (!c.asked) continue;
    EXPECT_EQ(boxes.shown[0].style, kYesNoWarningSecond);
    EXPECT_EQ(boxes.shown[0].title, "tidemark");
    EXPECT_NE(boxes.shown[0].text.find(kFolder), std::string::npos);
  }
}

}  // namespace
