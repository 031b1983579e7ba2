// The exclusion file "Exclude.lst" as anyone may have edited it: whatever it
// holds, reading it and writing the rules back gives a file that reads as
// the same rules, and that file is written again byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "repair/exclusion_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(bytes), size);
  const std::vector<scan::ExcludeRule> rules = repair::ParseExcludeFile(file);
  const std::string written = repair::FormatExcludeFile(rules);
  const std::vector<scan::ExcludeRule> reread = repair::ParseExcludeFile(written);
  FUZZ_CHECK(reread == rules);
  FUZZ_CHECK(repair::FormatExcludeFile(reread) == written);
  // Every line the writer writes ends in CR LF, the last one included.
  FUZZ_CHECK(written.empty() || written.ends_with("\r\n"));
  return 0;
}
