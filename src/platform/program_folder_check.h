// An elevated program loads phrasebook.dll and reads the language files
// from its own folder: whoever may change that folder may run code with
// the administrators' rights. The check says so before anything is loaded;
// its words are built in, since the language library is what is in doubt.
#pragma once

#include <optional>
#include <string>

#include "platform/file_access.h"
#include "platform/message_boxes.h"
#include "platform/process_facts.h"

namespace platform {

// Why someone besides Administrators, SYSTEM, TrustedInstaller and the
// running user (`user_sid`, empty for none) may change `folder` or the
// phrasebook.dll in it, as an English warning naming the folder; nothing
// when no one else may. The running administrator's own folder (under the
// profile, unpacked there unelevated) is not another user's way in.
std::optional<std::string> ProgramFolderWarning(FileAccess& access, const std::string& folder,
                                                const std::string& user_sid);

// The start of an elevated windowed program: true to go on. Unelevated, or
// from a folder only administrators may change, it goes on unasked;
// otherwise it asks whether to go on, quitting the default, since a
// changed library may already be waiting to be loaded.
bool ConfirmProgramFolder(FileAccess& access, MessageBoxes& boxes, const ProcessFacts& facts,
                          const std::string& user_sid, const std::string& folder,
                          const std::string& program);

}  // namespace platform
