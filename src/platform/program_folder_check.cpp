#include "platform/program_folder_check.h"

#include <vector>

namespace platform {

namespace {

// Why others may change the file or folder at `path` (`what` names it);
// empty when they may not, or when it is not there.
std::string ReasonFor(FileAccess& access, const std::string& path, const std::string& what,
                      const std::string& user_sid) {
  const std::optional<SecurityFacts> facts = access.Query(path);
  if (!facts) return {};
  if (!facts->access_control) return "its drive keeps no access control: anyone may change " + what;
  const FolderAccess judged = JudgeAccess(*facts, user_sid);
  if (!judged.owner_trusted) {
    return what + " belongs to " + (facts->owner_name.empty() ? facts->owner_sid : facts->owner_name) +
           ", who may change it";
  }
  if (judged.others_may_write) return "users other than administrators may change " + what;
  return {};
}

}  // namespace

std::optional<std::string> ProgramFolderWarning(FileAccess& access, const std::string& folder,
                                                const std::string& user_sid) {
  std::string reason = ReasonFor(access, folder, "the folder", user_sid);
  if (reason.empty()) {
    reason = ReasonFor(access, folder + "\\phrasebook.dll", "phrasebook.dll", user_sid);
  }
  if (reason.empty()) return std::nullopt;
  return "The program runs with administrator rights from\n" + folder + "\nbut " + reason +
         ".\nA library or language file put there could run with your rights.\n"
         "Install the suite under Program Files, or in a folder only administrators may change.";
}

bool ConfirmProgramFolder(FileAccess& access, MessageBoxes& boxes, const ProcessFacts& facts,
                          const std::string& user_sid, const std::string& folder,
                          const std::string& program) {
  if (!facts.elevated) return true;
  const std::optional<std::string> warning = ProgramFolderWarning(access, folder, user_sid);
  if (!warning) return true;
  return boxes.Show(nullptr, *warning + "\n\nDo you want to start " + program + " anyway?", program,
                    kMbYesNo | kMbIconWarning | kMbDefButton2) == kIdYes;
}

}  // namespace platform
