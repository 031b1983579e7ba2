#include "backup/backup_tool.h"

#include <optional>
#include <utility>

#include "backup/backup_access.h"
#include "common/strings.h"

namespace backup {


namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

BackupTool::BackupTool(platform::FileSystem& files, platform::FileAccess& access,
                       platform::ProcessRunner& runner, platform::MessageBoxes& boxes,
                       common::TextSource& texts, platform::LocaleFormat& locale,
                       std::string program_folder, bool elevated,
                       std::string user_sid)
    : files_(files),
      access_(access),
      runner_(runner),
      boxes_(boxes),
      texts_(texts),
      locale_(locale),
      backup_folder_(BackupFolder(program_folder)),
      elevated_(elevated),
      user_sid_(std::move(user_sid)) {}

void BackupTool::SetOwner(void* owner, std::string title) {
  owner_ = owner;
  title_ = std::move(title);
}

bool BackupTool::StartBackup(const Date& today) {
  if (!MakeBackupFolder(files_, access_, elevated_, backup_folder_)) {
    Tell(kFolderFailedId);
    return false;
  }
  OfferToTightenFolder();
  // The name is reserved by an empty file, which the editor's export
  // replaces: no other window, nor a link planted under that name, gets it.
  const std::optional<std::string> name =
      ReserveBackupName(files_, backup_folder_, BackupName(today));
  if (!name) {
    Tell(kFolderFailedId);
    return false;
  }
  const std::string file = BackupFile(backup_folder_, *name);
  // The export the editor writes into it keeps the file's list.
  KeepForAdministrators(access_, elevated_, file);
  // An export shows nothing: the window follows it in the list.
  auto exporter = StartEditor("/e " + Quoted(file), platform::StartWindow::kHidden);
  if (!exporter) {
    files_.RemoveFile(file);
    return false;
  }
  tracker_.Arm(*name, std::move(exporter));
  return true;
}

bool BackupTool::Restore(const std::string& name) {
  if (name.empty()) return false;
  const std::string path = BackupFile(backup_folder_, name);
  if (!ConfirmImport(path)) return false;
  // The editor asks its own question and reports its own result; for an
  // import those are its only windows, so it starts shown.
  return StartEditor(Quoted(path), platform::StartWindow::kShown) != nullptr;
}

bool BackupTool::Delete(const std::string& name) {
  if (name.empty() || !Confirm("RBC_3")) return false;
  // A file that stays (locked, already gone) is not reported: the next
  // refresh lists what really is in the folder.
  files_.RemoveFile(BackupFile(backup_folder_, name));
  return true;
}

BackupListing BackupTool::Refresh() {
  return ListBackups(files_, locale_, texts_, backup_folder_, &tracker_);
}

BackupListing BackupTool::List() {
  return ListBackups(files_, locale_, texts_, backup_folder_, nullptr);
}

void BackupTool::AnnounceCompletion() {
  boxes_.Show(owner_, texts_.GetText("RBC_7"), title_,
              platform::kMbOk | platform::kMbIconInformation);
}

void BackupTool::AnnounceFailure() { Tell(kExportFailedId); }

std::string BackupTool::EditorPath() { return files_.WindowsFolder() + "\\regedit.exe"; }

std::unique_ptr<platform::RunningProcess> BackupTool::StartEditor(const std::string& arguments,
                                                                  platform::StartWindow window) {
  // The editor's path is quoted and given as the application, so a blank
  // in the Windows folder can never split the line.
  const std::string editor = EditorPath();
  auto process = runner_.Start(editor, Quoted(editor) + " " + arguments, window);
  if (!process) Tell(kEditorFailedId);
  return process;
}

bool BackupTool::Confirm(const char* id) {
  return boxes_.Show(owner_, texts_.GetText(id), title_,
                     platform::kMbOkCancel | platform::kMbIconQuestion) == platform::kIdOk;
}

bool BackupTool::ConfirmRisk(const std::string& text) {
  return boxes_.Show(owner_, text, title_,
                     platform::kMbYesNo | platform::kMbIconExclamation | platform::kMbDefButton2) ==
         platform::kIdYes;
}

// Only an elevated tool could tighten the folder, so only it asks.
void BackupTool::OfferToTightenFolder() {
  if (!elevated_ || folder_reported_ || !OpenToOthers(access_, backup_folder_, user_sid_)) return;
  folder_reported_ = true;
  const std::string text = common::ReplaceAll(texts_.GetText(kOpenFolderId), "%1", backup_folder_);
  if (ConfirmRisk(text)) access_.MakeAdministratorsOnly(backup_folder_);
}

bool BackupTool::ConfirmImport(const std::string& path) {
  const ImportTrust trust = CheckImport(access_, path);
  if (trust.trusted) return Confirm("RBC_4");
  const std::string owner = !trust.access_control ? texts_.GetText(kNoAccessControlId)
                            : trust.owner.empty() ? std::string("?")
                                                  : trust.owner;
  const std::string text = common::ReplaceAll(
      common::ReplaceAll(texts_.GetText(kUntrustedImportId), "%2", owner), "%1", path);
  return ConfirmRisk(text);
}

void BackupTool::Tell(const char* id) {
  boxes_.Show(owner_, texts_.GetText(id), title_, platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace backup
