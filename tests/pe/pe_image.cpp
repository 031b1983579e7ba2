/*
 * Reads a PE/COFF image from bytes and collects the DLL names of its import and delay-load import
 * tables and the text of its first manifest resource, or a short reason why it could not. Reader
 * does little-endian reads that give nothing instead of running past the bytes; Layout uses it to
 * read the DOS, file and optional headers and the section table, then turns RVAs into file offsets
 * through the sections. ReadPeImage runs headers, imports, delay imports and manifest in that
 * order and stops at the first non-empty error, keeping any names read before it.
 */
#include "pe_image.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace pe {

namespace {

// Offsets and sizes of the structures of the PE/COFF format.
constexpr std::size_t kDosNewHeaderOffset = 0x3C;  // e_lfanew
constexpr std::size_t kFileHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
// Indexes into the data directory array: 1 is imports, 2 resources, 13 delay-load imports.
constexpr std::uint32_t kImportDirectory = 1;
constexpr std::uint32_t kResourceDirectory = 2;
constexpr std::uint32_t kDelayImportDirectory = 13;
constexpr std::size_t kImportDescriptorSize = 20;
constexpr std::size_t kDelayDescriptorSize = 32;
constexpr std::uint32_t kResourceManifest = 24;  // RT_MANIFEST
// The high bit of a resource entry's target marks a subdirectory; the other bits are an offset
// from the resource root.
constexpr std::uint32_t kResourceSubdirectory = 0x80000000;

// Where one section lies in the loaded image (virtual address and size) and in the file (raw
// offset and size).
struct Section {
  std::uint32_t virtual_address;
  std::uint32_t virtual_size;
  std::uint32_t raw_offset;
  std::uint32_t raw_size;
};

// A zero rva means the directory is absent, which is also what Directory gives for an index past
// the count.
struct DataDirectory {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

// Reads a span it does not own, so the bytes must outlive the Reader and any Layout holding it.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::uint16_t> U16(std::size_t offset) const { return Little<std::uint16_t>(offset); }
  std::optional<std::uint32_t> U32(std::size_t offset) const { return Little<std::uint32_t>(offset); }
  std::optional<std::uint64_t> U64(std::size_t offset) const { return Little<std::uint64_t>(offset); }

  // The NUL-terminated text at `offset`; nothing when the bytes end first.
  std::optional<std::string> CString(std::size_t offset) const {
    if (offset >= bytes_.size()) return std::nullopt;
    for (std::size_t end = offset; end < bytes_.size(); ++end) {
      if (bytes_[end] == 0) return std::string(bytes_.begin() + offset, bytes_.begin() + end);
    }
    return std::nullopt;
  }

  // The offset is checked first so that size > size() - offset cannot wrap; with 16 bytes, offset
  // 10 and size 6 read, size 7 gives nothing.
  std::optional<std::string> Text(std::size_t offset, std::size_t size) const {
    if (offset > bytes_.size() || size > bytes_.size() - offset) return std::nullopt;
    return std::string(bytes_.begin() + offset, bytes_.begin() + offset + size);
  }

 private:
  template <class T>
  std::optional<T> Little(std::size_t offset) const {
    // The same wrap-free check: a value whose last byte would lie past the end gives nothing.
    if (offset > bytes_.size() || sizeof(T) > bytes_.size() - offset) return std::nullopt;
    T value = 0;
    // Least significant byte first, widened to T before shifting: bytes 4D 5A give 0x5A4D.
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(bytes_[offset + i]) << (8 * i);
    return value;
  }

  std::span<const std::uint8_t> bytes_;
};

// The headers and sections of an image, and the translation of an RVA into
// the file offset that holds it.
class Layout {
 public:
  // Until ReadHeaders succeeds, directory_count_ is zero and sections_ is empty, so Directory
  // gives empty entries and Offset gives nothing.
  explicit Layout(std::span<const std::uint8_t> bytes) : read(bytes) {}

  // Empty when the headers read; otherwise why not.
  std::string ReadHeaders() {
    if (read.U16(0) != 0x5A4D) return "no MZ header";
    const auto new_header = read.U32(kDosNewHeaderOffset);
    if (!new_header || read.U32(*new_header) != 0x00004550) return "no PE signature";
    // The file header follows the 4-byte "PE\0\0" signature; its section count is at +2 and the
    // optional header size at +16.
    const std::size_t file_header = *new_header + 4;
    const auto section_count = read.U16(file_header + 2);
    const auto optional_size = read.U16(file_header + 16);
    if (!section_count || !optional_size) return "file header cut short";
    const std::size_t optional = file_header + kFileHeaderSize;
    const auto magic = read.U16(optional);
    if (magic != kPe32Magic && magic != kPe32PlusMagic) return "unknown optional header magic";
    const bool plus = magic == kPe32PlusMagic;
    // ImageBase is 64-bit at +24 in PE32+, 32-bit at +28 in PE32; the directory count sits at +108
    // or +92.
    const std::optional<std::uint64_t> base =
        plus ? read.U64(optional + 24) : std::optional<std::uint64_t>(read.U32(optional + 28));
    const std::size_t count_offset = optional + (plus ? 108 : 92);
    const auto directory_count = read.U32(count_offset);
    if (!base || !directory_count) return "optional header cut short";
    image_base_ = *base;
    // The directories must fit inside the declared optional header: a PE32 header of 224 bytes
    // holds 92 + 4 + 16 * 8 = 224 exactly.
    const std::size_t directories_end = count_offset + 4 + std::size_t{*directory_count} * 8;
    if (directories_end > optional + *optional_size) return "data directories overrun the optional header";
    directory_offset_ = count_offset + 4;
    directory_count_ = *directory_count;

    // The section table starts where the declared optional header size ends, not where the
    // directories end.
    const std::size_t sections = optional + *optional_size;
    for (std::size_t i = 0; i < *section_count; ++i) {
      const std::size_t header = sections + i * kSectionHeaderSize;
      const auto virtual_size = read.U32(header + 8);
      const auto virtual_address = read.U32(header + 12);
      const auto raw_size = read.U32(header + 16);
      const auto raw_offset = read.U32(header + 20);
      // A section header cut short fails the whole read even though earlier sections were kept.
      if (!virtual_size || !virtual_address || !raw_size || !raw_offset) return "section table cut short";
      sections_.push_back({*virtual_address, *virtual_size, *raw_offset, *raw_size});
    }
    return {};
  }

  // A directory entry that cannot be read comes back as zeros, which callers treat as absent.
  DataDirectory Directory(std::uint32_t index) const {
    if (index >= directory_count_) return {};
    const std::size_t entry = directory_offset_ + std::size_t{index} * 8;
    return {read.U32(entry).value_or(0), read.U32(entry + 4).value_or(0)};
  }

  // The file offset of `rva`: inside the raw data of the section that maps it.
  std::optional<std::size_t> Offset(std::uint64_t rva) const {
    for (const Section& section : sections_) {
      if (rva < section.virtual_address) continue;
      const std::uint64_t into = rva - section.virtual_address;
      const std::uint32_t mapped = section.virtual_size ? section.virtual_size : section.raw_size;
      if (into < mapped && into < section.raw_size) return std::size_t{section.raw_offset} + into;
    }
    return std::nullopt;
  }

  std::optional<std::string> CStringAt(std::uint64_t rva) const {
    const auto offset = Offset(rva);
    return offset ? read.CString(*offset) : std::nullopt;
  }

  std::uint64_t image_base() const { return image_base_; }

  Reader read;

 private:
  std::uint64_t image_base_ = 0;
  std::size_t directory_offset_ = 0;
  std::uint32_t directory_count_ = 0;
  std::vector<Section> sections_;
};

// Reads a zero-terminated table of descriptors of `descriptor_size` bytes,
// handing each one's file offset to `read_name`, which gives the DLL name or
// nothing. The table may not run past the bytes, so the loop is bounded.
template <class ReadName>
std::string ReadDescriptorTable(const Layout& layout, DataDirectory directory,
                                std::size_t descriptor_size, const char* what,
                                std::vector<std::string>& names, ReadName read_name) {
  if (directory.rva == 0) return {};
  auto offset = layout.Offset(directory.rva);
  if (!offset) return std::string(what) + " directory outside every section";
  // Each pass advances by one descriptor, so Text eventually fails past the end if no all-zero
  // descriptor comes first.
  for (;; *offset += descriptor_size) {
    const auto text = layout.read.Text(*offset, descriptor_size);
    if (!text) return std::string(what) + " table runs past the end of the file";
    // Only an entirely zero descriptor ends the table; one with a zero name field is still read
    // and fails on its name.
    if (text->find_first_not_of('\0') == std::string::npos) return {};
    const auto name = read_name(*offset);
    if (!name) return std::string(what) + " names a DLL outside the file";
    names.push_back(*name);
  }
}

std::string ReadImports(const Layout& layout, PeImage& image) {
  return ReadDescriptorTable(layout, layout.Directory(kImportDirectory), kImportDescriptorSize,
                             "import", image.imports,
                             [&](std::size_t descriptor) -> std::optional<std::string> {
                               // An import descriptor holds the RVA of its DLL name at +12.
                               const auto name = layout.read.U32(descriptor + 12);
                               return name ? layout.CStringAt(*name) : std::nullopt;
                             });
}

std::string ReadDelayImports(const Layout& layout, PeImage& image) {
  return ReadDescriptorTable(
      layout, layout.Directory(kDelayImportDirectory), kDelayDescriptorSize, "delay-load import",
      image.delay_imports, [&](std::size_t descriptor) -> std::optional<std::string> {
        // A delay-load descriptor holds its attributes at +0 and its name at +4; attribute bit 0
        // marks the name as an RVA.
        const auto attributes = layout.read.U32(descriptor);
        const auto name = layout.read.U32(descriptor + 4);
        if (!attributes || !name) return std::nullopt;
        // Without the RVA attribute (the oldest linkers), the name is a
        // virtual address.
        std::uint64_t rva = *name;
        if ((*attributes & 1) == 0) {
          // A virtual address below the image base cannot be an RVA; with base 0x400000, name
          // 0x401234 becomes RVA 0x1234.
          if (rva < layout.image_base()) return std::nullopt;
          rva -= layout.image_base();
        }
        return layout.CStringAt(rva);
      });
}

// The first RT_MANIFEST resource, whatever its ID and language.
std::string ReadManifest(const Layout& layout, PeImage& image) {
  const DataDirectory directory = layout.Directory(kResourceDirectory);
  if (directory.rva == 0) return {};
  const auto root = layout.Offset(directory.rva);
  if (!root) return "resource directory outside every section";
  const Reader& read = layout.read;
  // One entry of the directory at `table` (relative to the root): its ID
  // and where it points.
  struct Entry {
    std::uint32_t id;
    std::uint32_t target;
  };
  // A resource directory has 16 header bytes with named and numbered entry counts at +12 and +14,
  // then 8-byte entries; any entry cut short makes the whole list nothing.
  const auto entries = [&](std::uint32_t table) -> std::optional<std::vector<Entry>> {
    const auto named = read.U16(*root + table + 12);
    const auto numbered = read.U16(*root + table + 14);
    if (!named || !numbered) return std::nullopt;
    std::vector<Entry> list;
    for (std::size_t i = 0; i < std::size_t{*named} + *numbered; ++i) {
      const std::size_t entry = *root + table + 16 + i * 8;
      const auto id = read.U32(entry);
      const auto target = read.U32(entry + 4);
      if (!id || !target) return std::nullopt;
      list.push_back({*id, *target});
    }
    return list;
  };
  const auto types = entries(0);
  if (!types) return "resource directory cut short";
  for (const Entry& type : *types) {
    // Only an entry with numeric ID 24 that leads to a subdirectory is followed; a manifest type
    // pointing straight at data is skipped.
    if (type.id != kResourceManifest || !(type.target & kResourceSubdirectory)) continue;
    // Type, then name, then language: two more levels down to the data.
    std::uint32_t target = type.target;
    // At the name and language levels the first entry is taken, whatever its ID.
    for (int level = 0; level < 2; ++level) {
      if (!(target & kResourceSubdirectory)) return "manifest resource ends early";
      const auto below = entries(target & ~kResourceSubdirectory);
      if (!below || below->empty()) return "manifest resource directory cut short";
      target = below->front().target;
    }
    if (target & kResourceSubdirectory) return "manifest resource nested too deep";
    // A data entry, relative to the root, holds the data's image RVA at +0 and its size at +4; a
    // zero size counts as outside the file.
    const auto data_rva = read.U32(*root + target);
    const auto size = read.U32(*root + target + 4);
    const auto data = data_rva ? layout.Offset(*data_rva) : std::nullopt;
    const auto text = data && size ? read.Text(*data, *size) : std::nullopt;
    if (!text) return "manifest data outside the file";
    image.manifest = *text;
    // Only the first manifest type entry is read, even if others follow.
    return {};
  }
  // No manifest resource is not an error: the error stays empty and manifest is left unset.
  return {};
}

}  // namespace

PeImage ReadPeImage(std::span<const std::uint8_t> bytes) {
  PeImage image;
  Layout layout(bytes);
  image.error = layout.ReadHeaders();
  if (image.error.empty()) image.error = ReadImports(layout, image);
  if (image.error.empty()) image.error = ReadDelayImports(layout, image);
  if (image.error.empty()) image.error = ReadManifest(layout, image);
  return image;
}

// An unopenable file gives an error with nothing else read; otherwise the whole file is loaded
// into memory before parsing.
PeImage ReadPeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    PeImage image;
    image.error = "cannot open " + path.string();
    return image;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return ReadPeImage(bytes);
}

}  // namespace pe
