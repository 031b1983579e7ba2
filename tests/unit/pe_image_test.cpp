// The import table reader on images laid out byte by byte, and the rule of
// which imports a program of the suite may have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pe_image.h"
#include "system_dlls.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  for (int i = 0; i < 2; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put64(Bytes& bytes, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A PE image with one section that holds its import tables, names and
// manifest, the way a linker lays them out.
class ImageBuilder {
 public:
  // The PE signature sits at 0x40, and the optional header follows it after the 4-byte signature
  // and the 20-byte file header, at 0x58.
  static constexpr std::size_t kNewHeader = 0x40;
  static constexpr std::size_t kOptionalHeader = kNewHeader + 4 + 20;
  // The single section lies at file offset 0x400 and is mapped at RVA 0x1000, so an RVA r in the
  // section is found in the file at r - 0x1000 + 0x400.
  static constexpr std::size_t kSectionFileOffset = 0x400;
  static constexpr std::uint32_t kSectionRva = 0x1000;
  static constexpr std::uint64_t kImageBase = 0x140000000;

  // `plus` true builds a PE32+ (x64) image and false builds a PE32 (i386) one; the two differ in
  // header sizes and field offsets.
  explicit ImageBuilder(bool plus = true) : plus_(plus) {}

  ImageBuilder& Import(std::string dll) {
    imports_.push_back(std::move(dll));
    return *this;
  }
  // `by_rva` false: the oldest form, which names the DLL by virtual address.
  ImageBuilder& DelayImport(std::string dll, bool by_rva = true) {
    delay_imports_.push_back({std::move(dll), by_rva});
    return *this;
  }
  ImageBuilder& Manifest(std::string text) {
    manifest_ = std::move(text);
    return *this;
  }

  // Where the data directory entry `index` (RVA, then size) sits in the file.
  std::size_t DirectoryEntry(std::uint32_t index) const {
    // The data directories start 112 bytes into a PE32+ optional header and 96 bytes into a PE32
    // one, 8 bytes per entry. For example, the import entry (index 1) of a PE32+ image sits at
    // 0x58 + 112 + 8 = 0xD0.
    return kOptionalHeader + (plus_ ? 112 : 96) + index * 8;
  }

  // Field writes into `image` use DirectoryEntry and the offsets below, so any change to the
  // layout must keep them in step with the reader's expectations.
  Bytes Build() const {
    // The section: import descriptors, delay descriptors, resources, names.
    Bytes section((imports_.size() + 1) * 20 + (delay_imports_.size() + 1) * 32);
    const std::size_t delay_table = (imports_.size() + 1) * 20;
    const auto add_name = [&section](const std::string& name) {
      // The RVA is taken before the insert, so it points at the first character of the name just
      // added.
      const auto rva = static_cast<std::uint32_t>(kSectionRva + section.size());
      section.insert(section.end(), name.begin(), name.end());
      section.push_back(0);
      return rva;
    };
    // Offset 12 of each 20-byte import descriptor is the RVA of its DLL name.
    for (std::size_t i = 0; i < imports_.size(); ++i) Put32(section, i * 20 + 12, add_name(imports_[i]));
    for (std::size_t i = 0; i < delay_imports_.size(); ++i) {
      const auto& [dll, by_rva] = delay_imports_[i];
      const std::uint32_t rva = add_name(dll);
      // Offset 0 of a delay descriptor holds the attributes, where 1 marks RVA-based fields.
      // Offset 4 holds the DLL name.
      Put32(section, delay_table + i * 32, by_rva ? 1 : 0);
      if (by_rva) {
        Put32(section, delay_table + i * 32 + 4, rva);
      } else {
        // A 32-bit virtual address: only a PE32 image can hold one.
        Put32(section, delay_table + i * 32 + 4, static_cast<std::uint32_t>(kImageBase32 + rva));
      }
    }
    std::uint32_t resources = 0;
    if (!manifest_.empty()) resources = AddManifest(section);
    // Rounds the section up to a multiple of 0x200, so a 150-byte section becomes 512 bytes.
    section.resize((section.size() + 0x1FF) & ~std::size_t{0x1FF});

    // Every header byte not written below stays zero.
    Bytes image(kSectionFileOffset + section.size());
    image[0] = 'M';
    image[1] = 'Z';
    // Offset 0x3C of the MZ header points to the PE signature.
    Put32(image, 0x3C, kNewHeader);
    // These bytes read "PE\0\0" when stored little-endian.
    Put32(image, kNewHeader, 0x00004550);
    const std::size_t file_header = kNewHeader + 4;
    Put16(image, file_header, plus_ ? 0x8664 : 0x14C);
    Put16(image, file_header + 2, 1);
    // 240 and 224 are the directory offset plus 16 entries of 8 bytes: 112 + 128 and 96 + 128.
    const std::uint16_t optional_size = plus_ ? 240 : 224;
    Put16(image, file_header + 16, optional_size);
    Put16(image, kOptionalHeader, plus_ ? 0x20B : 0x10B);
    if (plus_) {
      // The image base and the directory count sit at different offsets in the two formats. The
      // count sits just before the directories, at 108 = 112 - 4 and 92 = 96 - 4.
      Put64(image, kOptionalHeader + 24, kImageBase);
      Put32(image, kOptionalHeader + 108, 16);
    } else {
      Put32(image, kOptionalHeader + 28, kImageBase32);
      Put32(image, kOptionalHeader + 92, 16);
    }
    // The import directory's size spans every descriptor, terminator included, because the delay
    // table starts right after them.
    if (!imports_.empty()) Directory(image, 1, kSectionRva, static_cast<std::uint32_t>(delay_table));
    if (!delay_imports_.empty()) {
      Directory(image, 13, static_cast<std::uint32_t>(kSectionRva + delay_table),
                static_cast<std::uint32_t>((delay_imports_.size() + 1) * 32));
    }
    // The resource directory is written only when a manifest was given, since `resources` stays 0
    // otherwise.
    if (resources) Directory(image, 2, resources, 1);
    // The section header follows the optional header. Its fields are the name, VirtualSize (+8),
    // VirtualAddress (+12), SizeOfRawData (+16) and PointerToRawData (+20), with both sizes equal
    // here.
    const std::size_t section_header = kOptionalHeader + optional_size;
    std::copy_n(".data", 5, image.begin() + section_header);
    Put32(image, section_header + 8, static_cast<std::uint32_t>(section.size()));
    Put32(image, section_header + 12, kSectionRva);
    Put32(image, section_header + 16, static_cast<std::uint32_t>(section.size()));
    Put32(image, section_header + 20, kSectionFileOffset);
    std::copy(section.begin(), section.end(), image.begin() + kSectionFileOffset);
    return image;
  }

 private:
  // The PE32 image base, also used to turn an RVA into the virtual address of an old-style delay
  // descriptor.
  static constexpr std::uint32_t kImageBase32 = 0x400000;

  void Directory(Bytes& image, std::uint32_t index, std::uint32_t rva, std::uint32_t size) const {
    Put32(image, DirectoryEntry(index), rva);
    Put32(image, DirectoryEntry(index) + 4, size);
  }

  // Type RT_MANIFEST, name 1, language 0x409, then the data: the three
  // directory levels a resource compiler writes. Returns the root's RVA.
  std::uint32_t AddManifest(Bytes& section) const {
    // The resources take three 24-byte levels, each a 16-byte directory header and one 8-byte
    // entry, then a 16-byte data entry, 88 bytes in all. Offsets in the entries are relative to
    // `root`.
    const std::size_t root = section.size();
    section.resize(root + 3 * 24 + 16);
    const auto level = [&](std::size_t at, std::uint32_t id, std::uint32_t target) {
      // Offset 14 of a directory header counts its entries named by ID.
      Put16(section, root + at + 14, 1);  // one entry with an ID
      Put32(section, root + at + 16, id);
      Put32(section, root + at + 20, target);
    };
    // The high bit marks an entry that points to another directory rather than to data.
    level(0, 24, 0x80000000 | 24);
    level(24, 1, 0x80000000 | 48);
    level(48, 0x409, 72);
    const auto data_rva = static_cast<std::uint32_t>(kSectionRva + section.size());
    // Unlike the directory offsets, the data entry holds an absolute RVA, here that of the text
    // appended right after it.
    Put32(section, root + 72, data_rva);
    Put32(section, root + 76, static_cast<std::uint32_t>(manifest_.size()));
    section.insert(section.end(), manifest_.begin(), manifest_.end());
    return static_cast<std::uint32_t>(kSectionRva + root);
  }

  bool plus_;
  std::vector<std::string> imports_;
  // Each delay import pairs the DLL name with whether its descriptor uses RVAs.
  std::vector<std::pair<std::string, bool>> delay_imports_;
  std::string manifest_;
};

constexpr char kCommonControls6[] =
    R"(<assembly><dependency><dependentAssembly><assemblyIdentity type="win32" )"
    R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0" processorArchitecture="*"/>)"
    R"(</dependentAssembly></dependency></assembly>)";

TEST(PeImageTest, ReadsImportsAndDelayImportsInTableOrderOfBothFormats) {
  // Each run covers both formats, and the tables must come back in the order they were added.
  for (const bool plus : {true, false}) {
    SCOPED_TRACE(plus ? "PE32+" : "PE32");
    const pe::PeImage image = pe::ReadPeImage(ImageBuilder(plus)
                                                  .Import("KERNEL32.dll")
                                                  .Import("msimg32.dll")
                                                  .Import("USER32.dll")
                                                  .DelayImport("version.dll")
                                                  .DelayImport("phrasebook.dll")
                                                  .Build());
    EXPECT_EQ(image.error, "");
    EXPECT_EQ(image.imports, (std::vector<std::string>{"KERNEL32.dll", "msimg32.dll", "USER32.dll"}));
    EXPECT_EQ(image.delay_imports, (std::vector<std::string>{"version.dll", "phrasebook.dll"}));
    EXPECT_EQ(image.manifest, "");
  }
}

TEST(PeImageTest, ReadsADelayImportNamedByVirtualAddress) {
  // Only PE32 is used here, so the reader has to subtract the 0x400000 image base to find the
  // name.
  const pe::PeImage image = pe::ReadPeImage(ImageBuilder(false).DelayImport("dbghelp.dll", false).Build());
  EXPECT_EQ(image.error, "");
  EXPECT_EQ(image.delay_imports, std::vector<std::string>{"dbghelp.dll"});
}

TEST(PeImageTest, AnImageWithoutTablesReadsEmpty) {
  // Without any directory the reader reports no error and empty lists.
  const pe::PeImage image = pe::ReadPeImage(ImageBuilder().Build());
  EXPECT_EQ(image.error, "");
  EXPECT_TRUE(image.imports.empty());
  EXPECT_TRUE(image.delay_imports.empty());
  EXPECT_EQ(image.manifest, "");
}

TEST(PeImageTest, ReadsTheManifestResource) {
  const pe::PeImage image =
      pe::ReadPeImage(ImageBuilder().Import("comctl32.dll").Manifest(kCommonControls6).Build());
  EXPECT_EQ(image.error, "");
  EXPECT_EQ(image.imports, std::vector<std::string>{"comctl32.dll"});
  EXPECT_EQ(image.manifest, kCommonControls6);
}

// Each damage to a good image, and what the reader says instead of reading
// past the bytes.
TEST(PeImageTest, MalformedImagesGiveAnError) {
  const ImageBuilder builder = ImageBuilder().Import("kernel32.dll").Import("a-long-library-name.dll");
  const Bytes good = builder.Build();
  // The import table opens the section, so its first descriptor starts at the section's file
  // offset.
  const std::size_t table = ImageBuilder::kSectionFileOffset;
  const std::string long_name = "a-long-library-name.dll";
  // Locates the file offset of the second DLL name, so a case can cut the file inside it.
  const auto name = static_cast<std::size_t>(
      std::search(good.begin(), good.end(), long_name.begin(), long_name.end()) - good.begin());
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* error;
  };
  const Case cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }, "no MZ header"},
      {"not MZ", [](Bytes& b) { b[0] = 'X'; }, "no MZ header"},
      {"new header past the end", [](Bytes& b) { Put32(b, 0x3C, 0x7FFFFFF0); }, "no PE signature"},
      {"no PE signature", [](Bytes& b) { b[ImageBuilder::kNewHeader] = 'X'; }, "no PE signature"},
      {"unknown magic", [](Bytes& b) { Put16(b, ImageBuilder::kOptionalHeader, 0x107); },
       "unknown optional header magic"},
      {"too many directories", [](Bytes& b) { Put32(b, ImageBuilder::kOptionalHeader + 108, 1000); },
       "data directories overrun the optional header"},
      {"section table cut", [](Bytes& b) { b.resize(ImageBuilder::kOptionalHeader + 250); },
       "section table cut short"},
      {"import directory outside the sections",
       [&](Bytes& b) { Put32(b, builder.DirectoryEntry(1), 0x9000); },
       "import directory outside every section"},
      {"descriptor table cut", [&](Bytes& b) { b.resize(table + 10); },
       "import table runs past the end of the file"},
      {"name outside the sections", [&](Bytes& b) { Put32(b, table + 12, 0x00FFFFFF); },
       "import names a DLL outside the file"},
      {"name without its end", [&](Bytes& b) { b.resize(name + 6); },
       "import names a DLL outside the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages a fresh copy, so the damage from one case never reaches the next.
    Bytes bytes = good;
    c.damage(bytes);
    const pe::PeImage image = pe::ReadPeImage(bytes);
    EXPECT_EQ(image.error, c.error);
  }
}

TEST(PeImageTest, AFileThatCannotBeOpenedGivesAnError) {
  // The test only requires some non-empty error for a path that cannot be opened.
  EXPECT_NE(pe::ReadPeFile("/nonexistent/folder/tidemark.exe").error, "");
}

// The cases require case-insensitive matching, an optional extension, and the api-ms-win and
// ext-ms-win prefixes. A bare prefix, a trailing suffix and kernelbase.dll are not accepted.
TEST(SystemDllsTest, OnlyKnownDllsNtdllAndApiSetsAreSystemDlls) {
  const struct {
    const char* dll;
    bool system;
  } cases[] = {
      {"KERNEL32.dll", true},
      {"user32.dll", true},
      {"GDI32.DLL", true},
      {"advapi32", true},
      {"msvcrt.dll", true},
      {"ntdll.dll", true},
      {"api-ms-win-crt-runtime-l1-1-0.dll", true},
      {"API-MS-WIN-CORE-SYNCH-L1-2-0.DLL", true},
      {"ext-ms-win-gdi-draw-l1-1-0.dll", true},
      // Looked up along the search path, the program's folder first.
      {"msimg32.dll", false},
      {"comctl32.dll", false},
      {"version.dll", false},
      {"uxtheme.dll", false},
      {"dbghelp.dll", false},
      {"kernelbase.dll", false},
      {"phrasebook.dll", false},
      {"libstdc++-6.dll", false},
      {"kernel32.dll.evil", false},
      {"api-ms-win", false},
  };
  for (const auto& c : cases) EXPECT_EQ(pe::IsSystemDll(c.dll), c.system) << c.dll;
}

TEST(SystemDllsTest, CommonControls6IsRecognisedOnlyInItsOwnAssemblyIdentity) {
  const struct {
    const char* what;
    std::string manifest;
    bool binds;
  } cases[] = {
      {"version 6", kCommonControls6, true},
      {"no manifest", "", false},
      {"version 5", R"(<assemblyIdentity name="Microsoft.Windows.Common-Controls" version="5.82.0.0"/>)", false},
      {"another assembly at version 6",
       R"(<assemblyIdentity name="Microsoft.Windows.GdiPlus" version="6.0.0.0"/>)"
       R"(<description>Microsoft.Windows.Common-Controls</description>)",
       false},
      {"version in the next element",
       R"(<assemblyIdentity name="Microsoft.Windows.Common-Controls"/><x version="6.0.0.0"/>)", false},
      {"other case and order",
       R"(<ASSEMBLYIDENTITY version="6.0.0.0" type="win32" name="microsoft.windows.common-controls"/>)", true},
  };
  for (const auto& c : cases) EXPECT_EQ(pe::ManifestBindsCommonControls6(c.manifest), c.binds) << c.what;
}

TEST(SystemDllsTest, UnsafeImportsListsStaticAndDelayLoadedDllsOutsideSystem32) {
  ImageBuilder program;
  // Static imports and delay imports are both checked.
  program.Import("KERNEL32.dll").Import("msimg32.dll").Import("COMCTL32.dll").DelayImport("phrasebook.dll");
  pe::PeImage image = pe::ReadPeImage(program.Build());
  ASSERT_EQ(image.error, "");
  // The results keep each DLL's own spelling and list static imports before delay imports.
  EXPECT_EQ(pe::UnsafeImports(image),
            (std::vector<std::string>{"msimg32.dll", "COMCTL32.dll", "phrasebook.dll"}));

  // With common controls 6 in its manifest, comctl32 comes from the
  // side-by-side store.
  image = pe::ReadPeImage(program.Manifest(kCommonControls6).Build());
  // `program` kept its imports, so this image differs from the first only by the manifest.
  ASSERT_EQ(image.error, "");
  EXPECT_EQ(pe::UnsafeImports(image), (std::vector<std::string>{"msimg32.dll", "phrasebook.dll"}));

  // The CRT API set and a delay-loaded shell32.dll both count as system DLLs, so nothing is
  // listed.
  EXPECT_TRUE(pe::UnsafeImports(pe::ReadPeImage(ImageBuilder()
                                                    .Import("KERNEL32.dll")
                                                    .Import("api-ms-win-crt-heap-l1-1-0.dll")
                                                    .DelayImport("shell32.dll")
                                                    .Build()))
                  .empty());
}

}  // namespace
