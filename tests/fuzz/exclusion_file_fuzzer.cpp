// The exclusion file "Exclude.lst" as anyone may have edited it: whatever it
// holds, reading it and writing the rules back gives a file that reads as
// the same rules, and that file is written again byte for byte; with its
// byte order mark it reads back as the same text. A location or rule in any
// bytes, upper-cased for the match, stays as it is when upper-cased again.
#include <cstdint>
#include <string>
#include <vector>

#include "common/upper_case.h"
#include "fuzz_check.h"
#include "repair/exclusion_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(bytes), size);
  const std::vector<scan::ExcludeRule> rules = repair::ParseExcludeFile(file, "Yes");
  const std::string written = repair::FormatExcludeFile(rules);
  const std::vector<scan::ExcludeRule> reread = repair::ParseExcludeFile(written, "Yes");
  FUZZ_CHECK(reread == rules);
  FUZZ_CHECK(repair::FormatExcludeFile(reread) == written);
  // Every line the writer writes ends in CR LF, the last one included.
  FUZZ_CHECK(written.empty() || written.ends_with("\r\n"));
  FUZZ_CHECK(repair::Utf8ExcludeFileText(repair::ExcludeFileBytes(rules)) == written);
  const std::string upper = common::UpperCaseText(file);
  FUZZ_CHECK(common::UpperCaseText(upper) == upper);
  return 0;
}
