// The undo file's .reg writer against the strict test reader: every value
// CanSaveInRegFile accepts comes back exactly (root, key, name, type, data),
// grouped by key in the order the keys first appear; the values it refuses
// are the only ones left out; the reader finds no fault in the file.
#include <fuzzer/FuzzedDataProvider.h>
#include <gtest/gtest-spi.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fakes/reg_file_reader.h"
#include "fuzz_check.h"
#include "platform/registry.h"
#include "repair/undo_file.h"

namespace {

constexpr std::uint32_t kRoots[] = {platform::kClassesRoot,      platform::kCurrentUser,
                                    platform::kLocalMachine,     platform::kUsers,
                                    platform::kPerformanceData,  platform::kCurrentConfig,
                                    platform::kDynData};
constexpr std::uint32_t kTypes[] = {platform::kRegNone,   platform::kRegSz,
                                    platform::kRegExpandSz, platform::kRegBinary,
                                    platform::kRegDword,  platform::kRegMultiSz};
constexpr int kMostValues = 5;

repair::SavedValue SomeValue(FuzzedDataProvider& input, const std::vector<repair::SavedValue>& earlier) {
  repair::SavedValue value;
  if (!earlier.empty() && input.ConsumeBool()) {
    // Another value of a key already written.
    const repair::SavedValue& other =
        earlier[input.ConsumeIntegralInRange<std::size_t>(0, earlier.size() - 1)];
    value.root = other.root;
    value.key_path = other.key_path;
  } else {
    value.root = input.ConsumeBool() ? input.PickValueInArray(kRoots)
                                     : input.ConsumeIntegral<std::uint32_t>();
    value.key_path = input.ConsumeRandomLengthString(40);
  }
  value.name = input.ConsumeRandomLengthString(24);
  value.type = input.ConsumeBool() ? input.PickValueInArray(kTypes)
                                   : input.ConsumeIntegral<std::uint32_t>();
  value.data = input.ConsumeRandomLengthString(200);
  return value;
}

// The accepted values, each key's together in the order the keys first appear.
std::vector<repair::SavedValue> ExpectedBack(const std::vector<repair::SavedValue>& values) {
  std::vector<repair::SavedValue> back;
  std::vector<std::pair<std::uint32_t, std::string>> keys;
  for (const repair::SavedValue& value : values) {
    if (!repair::CanSaveInRegFile(value)) continue;
    const std::pair<std::uint32_t, std::string> key{value.root, value.key_path};
    bool known = false;
    for (const auto& seen : keys) known = known || seen == key;
    if (!known) keys.push_back(key);
  }
  for (const auto& key : keys) {
    for (const repair::SavedValue& value : values) {
      if (repair::CanSaveInRegFile(value) && value.root == key.first &&
          value.key_path == key.second) {
        back.push_back(value);
      }
    }
  }
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider input(bytes, size);
  std::vector<repair::SavedValue> values;
  const int count = input.ConsumeIntegralInRange(1, kMostValues);
  for (int i = 0; i < count; ++i) values.push_back(SomeValue(input, values));

  const std::string file = repair::RegFileBytes(values);
  ::testing::TestPartResultArray faults;
  std::vector<repair::SavedValue> back;
  {
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &faults);
    back = fakes::ReadRegFile(file);
  }
  for (int i = 0; i < faults.size(); ++i) {
    std::fprintf(stderr, "%s\n", faults.GetTestPartResult(i).message());
  }
  FUZZ_CHECK(faults.size() == 0);
  FUZZ_CHECK(back == ExpectedBack(values));
  return 0;
}
