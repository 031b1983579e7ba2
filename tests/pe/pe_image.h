// Reads what a Windows program or library asks the loader for: the DLLs
// named in its import directory and in its delay-load import directory, and
// its own manifest. Portable: it reads the file's bytes and needs no Windows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pe {

struct PeImage {
  // The DLL names as the image spells them, in table order.
  std::vector<std::string> imports;
  std::vector<std::string> delay_imports;
  // The text of its RT_MANIFEST resource; empty when it has none.
  std::string manifest;
  // Why the image could not be read; empty when it was.
  std::string error;
};

// Reads a PE32 or PE32+ image held in `bytes`. Every offset and RVA is
// checked against the bytes: a malformed image gives an error, never a
// read outside them.
PeImage ReadPeImage(std::span<const std::uint8_t> bytes);

// The same for the file at `path`.
PeImage ReadPeFile(const std::filesystem::path& path);

}  // namespace pe
