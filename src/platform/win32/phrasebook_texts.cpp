#include "platform/win32/phrasebook_texts.h"

#include <array>

#include "platform/win32/handle_owners.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/text_convert.h"

namespace platform {
namespace {

// The library's longest text, in UTF-16 units, and its terminating zero.
constexpr std::size_t kTextArea = 255 + 1;

// The folder as GetCurrentDirectoryW reports it: no trailing backslash,
// except that a drive's root keeps its own.
std::wstring CurrentDirectoryForm(std::wstring folder) {
  while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
  return folder;
}

}  // namespace

PhrasebookTexts::PhrasebookTexts(std::wstring program_folder)
    : program_folder_(CurrentDirectoryForm(program_folder.empty() ? Utf8ToWide(ProgramFolder()) : std::move(program_folder))) {}

// A scan looks up two texts per registry value, and under Wine changing the
// directory costs far more than asking for it: change it only when needed.
void PhrasebookTexts::EnterProgramFolder() const {
  std::array<wchar_t, MAX_PATH + 1> current{};
  const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
  const std::wstring_view now(current.data(), length < current.size() ? length : 0);
  const bool already = CompareStringOrdinal(now.data(), static_cast<int>(now.size()), program_folder_.c_str(),
                                            static_cast<int>(program_folder_.size()), TRUE) == CSTR_EQUAL;
  if (!already) SetCurrentDirectoryW(program_folder_.c_str());
}

// Loaded by its full path, never through the DLL search path, so that no
// other library of that name can stand in for it. The wide export gives
// every script whatever the system code page.
PhrasebookTexts::GetValueForIdFunction PhrasebookTexts::Lookup() {
  if (get_value_for_id_ != nullptr) return get_value_for_id_;
  std::wstring path = program_folder_;
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  UniqueModule library(LoadLibraryW((path + L"phrasebook.dll").c_str()));
  if (!library) return nullptr;
  get_value_for_id_ = reinterpret_cast<GetValueForIdFunction>(GetProcAddress(library.get(), "GetValueForIDW"));
  // Bound, the library stays loaded for the life of the process.
  if (get_value_for_id_ != nullptr) library.release();
  return get_value_for_id_;
}

std::string PhrasebookTexts::GetText(std::string_view id) {
  EnterProgramFolder();
  const auto get_value_for_id = Lookup();
  if (get_value_for_id == nullptr) return {};
  std::array<wchar_t, kTextArea> area{};
  // Text IDs are ASCII, the same in every code page.
  const int length = get_value_for_id(std::string(id).c_str(), area.data(), static_cast<int>(area.size()));
  if (length <= 0 || static_cast<std::size_t>(length) >= area.size()) return {};
  return WideToUtf8(std::wstring_view(area.data(), static_cast<std::size_t>(length)));
}

}  // namespace platform
