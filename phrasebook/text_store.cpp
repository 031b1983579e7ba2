#include "text_store.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "encoding.h"
#include "language_choice.h"
#include "language_file.h"
#include "library_module.h"
#include "platform/win32/handle_owners.h"
#include "text_cut.h"

namespace phrasebook {
namespace {

// Both forms cut to their area's size where a whole character ends: a
// double-byte character or a surrogate pair is never split. The ANSI form
// is cut from the whole text, so a single-byte code page keeps 255 bytes
// even where pairs shrink to one byte each.
LibraryText ToLibraryText(std::string_view utf8) {
  const std::wstring whole = ToWide(CP_UTF8, utf8);
  return {std::wstring(CutToWholeUnits(std::wstring_view(whole), kMaxTextUnits)),
          CutToWholeCharacters(std::wstring_view(whole), kMaxTextBytes,
                               [](std::wstring_view units) { return FromWide(CP_ACP, units); })};
}

bool HasLanguageExtension(std::wstring_view name) {
  return name.size() > 4 && CompareStringOrdinal(name.data() + name.size() - 4, 4, L".lng", 4, TRUE) == CSTR_EQUAL;
}

// The "*.lng" files of `folder`, full paths in name order. The pattern also
// matches longer extensions through their short names: those are left out.
std::vector<std::wstring> LanguageFiles(const std::wstring& folder) {
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW found;
  HANDLE first = FindFirstFileW((folder + L"*.lng").c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) return files;
  const platform::UniqueFind search(first);
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && HasLanguageExtension(found.cFileName))
      files.push_back(folder + found.cFileName);
  } while (FindNextFileW(search.get(), &found));
  std::sort(files.begin(), files.end());
  return files;
}

std::string FileContent(const std::wstring& file) {
  std::string content;
  HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return content;
  const platform::UniqueHandle handle(opened);
  LARGE_INTEGER size{};
  DWORD read = 0;
  if (GetFileSizeEx(handle.get(), &size) && size.QuadPart < (1 << 24)) {
    content.resize(static_cast<std::size_t>(size.QuadPart));
    if (!ReadFile(handle.get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr)) read = 0;
    content.resize(read);
  }
  return content;
}

// Every section of every language file beside the library, in the order
// the files sort and the sections stand.
std::vector<LanguageSection> SectionsBesideLibrary() {
  std::vector<LanguageSection> sections;
  for (const auto& file : LanguageFiles(LibraryFolder())) {
    for (auto& section : ParseLanguageFile(FileContent(file))) sections.push_back(std::move(section));
  }
  return sections;
}

using LibraryTexts = std::unordered_map<std::string, LibraryText>;

LibraryTexts LoadTexts() {
  std::vector<LanguageSection> sections = SectionsBesideLibrary();
  const std::string language = ChosenLanguage(StoredLanguage(), LanguageNames(sections));
  LibraryTexts texts;
  for (const auto& [id, text] : TextsOf(std::move(sections), language)) texts.emplace(id, ToLibraryText(text));
  return texts;
}

std::optional<LibraryTexts>& LoadedTexts() {
  static std::optional<LibraryTexts> texts;
  return texts;
}

}  // namespace

std::vector<std::string> LanguagesOnOffer() { return LanguageNames(SectionsBesideLibrary()); }

std::string CurrentLanguage() { return ChosenLanguage(StoredLanguage(), LanguagesOnOffer()); }

const std::unordered_map<std::string, LibraryText>& CurrentTexts() {
  auto& texts = LoadedTexts();
  if (!texts) texts = LoadTexts();
  return *texts;
}

void ForgetTexts() { LoadedTexts().reset(); }

}  // namespace phrasebook
