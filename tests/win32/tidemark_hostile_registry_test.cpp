// tidemark over registry shapes at the registry's own limits, end to end
// in-process: a tree 512 levels deep, value names of 16,383 characters,
// 1 MB of string data, 100,000 values in one key, names holding every
// control character; each with missing and existing file references,
// seeded under HKCU\Software\SuiteTest\hostile. The real window scans the
// area HKCU and must list exactly the missing references, and a second
// press on the scan button must end the scan within a second wherever in
// these shapes the scan is. tidescan.exe, run over the same shapes, must
// give the same rows.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/strings.h"
#include "console/counting_registry.h"
#include "fakes/json_reader.h"
#include "tidemark_test_window.h"
#include "tidescan_runner.h"

namespace {

using tidemark_test::Row;
using Clock = std::chrono::steady_clock;

constexpr wchar_t kTestKey[] = L"Software\\SuiteTest\\hostile";
// As the scan shows it: the HKCU area starts at the key "software".
constexpr char kShownKey[] = "HKEY_CURRENT_USER\\software\\SuiteTest\\hostile";
// Levels the test key lies below HKEY_CURRENT_USER.
constexpr int kTestKeyDepth = 3;

// The registry's limits.
constexpr int kDeepestLevel = 512;
constexpr std::size_t kLongestKeyName = 255;
// The name of the 512th level: as long as a key name may be.
const std::wstring kDeepestKeyName(kLongestKeyName, L'z');
constexpr std::size_t kLongestValueName = 16383;
constexpr std::size_t kBigDataBytes = 1 << 20;  // the terminator included
constexpr int kManyValues = 100000;
constexpr int kManyBrokenEvery = 4;  // every fourth of them names a missing file

constexpr wchar_t kMissingFolder[] = L"C:\\missing\\hostile\\";
constexpr wchar_t kSoundFile[] = L"C:\\windows\\notepad.exe";

// A stop press must end the scan within this, however loaded the machine.
constexpr auto kStopBound = std::chrono::seconds(1);

struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

std::wstring Padded(std::wstring text, std::size_t length, wchar_t pad) {
  text.resize(length, pad);
  return text;
}

std::wstring Digits(int number, int width) {
  std::wstring text = std::to_wstring(number);
  return std::wstring(width - std::min<int>(width, static_cast<int>(text.size())), L'0') + text;
}

// Every control character: 1 to 31 and 127.
std::vector<wchar_t> ControlCharacters() {
  std::vector<wchar_t> characters;
  for (wchar_t c = 1; c < 32; ++c) characters.push_back(c);
  characters.push_back(L'\x7f');
  return characters;
}

// Writes one shape's keys and values, each key made below its parent's
// handle (so any depth is reachable), and keeps the rows a scan must list:
// one per missing reference whose name the scan can read.
class ShapeWriter {
 public:
  explicit ShapeWriter(std::string reason) : reason_(std::move(reason)) {}

  struct Key {
    UniqueKey handle;
    std::wstring shown;  // the location a row shows
  };

  Key Root() {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    return {UniqueKey(key), platform::Utf8ToWide(kShownKey)};
  }

  Key Child(const Key& parent, const std::wstring& name) {
    HKEY key = nullptr;
    const LONG status = RegCreateKeyExW(parent.handle.get(), name.c_str(), 0, nullptr, 0,
                                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
    EXPECT_EQ(status, ERROR_SUCCESS) << "a key of " << name.size() << " characters";
    return {UniqueKey(key), parent.shown + L"\\" + name};
  }

  // A value naming a missing file: listed when its name can be read.
  void Broken(const Key& key, const std::wstring& name, const std::wstring& data) {
    Write(key, name, data);
    if (name.size() > platform::kMaxNameLength) return;
    expected_.push_back({platform::WideToUtf8(key.shown), platform::WideToUtf8(name),
                         platform::WideToUtf8(data), reason_, "1", ""});
  }
  // A value naming a missing file in a key no registry call can open by its path.
  void Unreachable(const Key& key, const std::wstring& name, const std::wstring& data) {
    Write(key, name, data);
  }
  // A value naming an existing file: never listed.
  void Sound(const Key& key, const std::wstring& name, const std::wstring& data = kSoundFile) {
    Write(key, name, data);
  }

  const std::vector<Row>& expected() const { return expected_; }

 private:
  static void Write(const Key& key, const std::wstring& name, const std::wstring& data) {
    const LONG status =
        RegSetValueExW(key.handle.get(), name.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(status, ERROR_SUCCESS) << "a value named with " << name.size() << " characters";
  }

  std::string reason_;
  std::vector<Row> expected_;
};

// A key path 512 levels deep below HKEY_CURRENT_USER, the last level's
// name as long as a key name can be; a missing and an existing reference
// at every level.
void SeedDeep(ShapeWriter& writer) {
  ShapeWriter::Key key = writer.Child(writer.Root(), L"deep");
  for (int level = kTestKeyDepth + 1;; ++level) {
    const std::wstring level_name = L"L" + Digits(level, 3);
    writer.Broken(key, L"gone", kMissingFolder + level_name + L"\\gone.exe");
    writer.Sound(key, L"here");
    if (level == kDeepestLevel) break;
    const std::wstring child =
        level + 1 == kDeepestLevel ? kDeepestKeyName : L"L" + Digits(level + 1, 3);
    key = writer.Child(key, child);
  }
}

// Value names from the reader's longest (260 characters) to the
// registry's longest (16,383), and a key name of 255 characters.
void SeedLongNames(ShapeWriter& writer) {
  const ShapeWriter::Key key = writer.Child(writer.Root(), L"names");
  for (const std::size_t length : {kLongestKeyName, platform::kMaxNameLength,
                                   platform::kMaxNameLength + 1, kLongestValueName}) {
    const std::wstring n = std::to_wstring(length);
    writer.Broken(key, Padded(L"gone" + n, length, L'n'), kMissingFolder + n + L".exe");
    writer.Sound(key, Padded(L"here" + n, length, L's'));
  }
  const ShapeWriter::Key long_key = writer.Child(key, Padded(L"key", kLongestKeyName, L'k'));
  writer.Broken(long_key, L"gone", kMissingFolder + std::wstring(L"longkey.exe"));
  writer.Sound(long_key, L"here");
}

// 1 MB of string data: a missing program and an existing one, each with
// arguments that fill the megabyte.
void SeedBigData(ShapeWriter& writer) {
  const ShapeWriter::Key key = writer.Child(writer.Root(), L"big");
  constexpr std::size_t kCharacters = kBigDataBytes / sizeof(wchar_t) - 1;
  writer.Broken(key, L"gone", Padded(kMissingFolder + std::wstring(L"big.exe /"), kCharacters, L'x'));
  writer.Sound(key, L"here", Padded(kSoundFile + std::wstring(L" /"), kCharacters, L'y'));
}

// 100,000 values in one key, which the walk enters after the other
// shapes' keys: a stop anywhere in them leaves work undone.
void SeedManyValues(ShapeWriter& writer) {
  const ShapeWriter::Key key = writer.Child(writer.Root(), L"values");
  for (int i = 0; i < kManyValues; ++i) {
    const std::wstring n = Digits(i, 6);
    if (i % kManyBrokenEvery == 0) {
      writer.Broken(key, L"v" + n, kMissingFolder + (L"many\\app" + n + L".exe"));
    } else {
      writer.Sound(key, L"v" + n);
    }
  }
}

// Keys named as long as a key name may be, 200 levels of them: the paths
// outgrow the longest a registry call takes (32,766 characters), so the
// deeper keys cannot be opened by their path and are passed over. Beside
// the first such key lies one named as its path's cut would read: a walk
// that let the cut stand would open it in the deeper key's place.
void SeedLongPath(ShapeWriter& writer) {
  constexpr std::size_t kLongestPath = 0xFFFC / sizeof(wchar_t);
  const std::size_t shown_root = std::wstring(L"HKEY_CURRENT_USER\\").size();
  ShapeWriter::Key key = writer.Child(writer.Root(), L"longpath");
  bool trapped = false;
  for (int level = 0; level < 200; ++level) {
    const std::wstring name = Padded(L"L" + Digits(level, 3), kLongestKeyName, L'p');
    const std::size_t path_length = key.shown.size() - shown_root + 1 + name.size();
    if (path_length > kLongestPath && !trapped) {
      trapped = true;
      const std::size_t cut = name.size() - (path_length - kLongestPath);
      const ShapeWriter::Key trap = writer.Child(key, name.substr(0, cut));
      writer.Broken(trap, L"gone", kMissingFolder + std::wstring(L"trap.exe"));
    }
    key = writer.Child(key, name);
    if (path_length > kLongestPath) {
      writer.Unreachable(key, L"gone", kMissingFolder + std::wstring(L"deeper.exe"));
    } else {
      writer.Broken(key, L"gone", kMissingFolder + std::wstring(L"longpath.exe"));
    }
  }
}

// Key and value names with each control character, and with all of them.
void SeedControlCharacters(ShapeWriter& writer) {
  const ShapeWriter::Key key = writer.Child(writer.Root(), L"control");
  std::wstring all;
  for (const wchar_t c : ControlCharacters()) {
    const std::wstring one(1, c);
    all += one;
    writer.Broken(key, L"v" + one + L"v", kMissingFolder + std::wstring(L"control.exe"));
    writer.Sound(key, L"s" + one + L"s");
    const ShapeWriter::Key child = writer.Child(key, L"k" + one + L"k");
    writer.Broken(child, L"gone" + one, kMissingFolder + std::wstring(L"control.exe"));
    writer.Sound(child, L"here" + one);
  }
  writer.Broken(key, all, kMissingFolder + std::wstring(L"all.exe"));
  const ShapeWriter::Key all_key = writer.Child(key, all);
  writer.Broken(all_key, all, kMissingFolder + std::wstring(L"all.exe"));
  writer.Sound(all_key, L"here");
}

struct Shape {
  const char* name;
  void (*seed)(ShapeWriter&);
};

const Shape kShapes[] = {
    {"Deep", &SeedDeep},
    {"LongNames", &SeedLongNames},
    {"BigData", &SeedBigData},
    {"ManyValues", &SeedManyValues},
    {"ControlCharacters", &SeedControlCharacters},
    {"LongPath", &SeedLongPath},
};

bool UnderTestKey(const Row& row) {
  const std::string& location = row[0];
  return location == kShownKey || location.starts_with(std::string(kShownKey) + "\\");
}

// A cell fit for a failure message: long ones by their length and ends,
// control characters by their numbers.
std::string Printable(const std::string& cell) {
  std::string shown;
  const std::string cut =
      cell.size() <= 120 ? cell : cell.substr(0, 60) + "..." + cell.substr(cell.size() - 60);
  for (const char c : cut) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
      shown += "\\x" + std::to_string(static_cast<unsigned char>(c));
    } else {
      shown += c;
    }
  }
  if (cut.size() != cell.size()) shown += " (" + std::to_string(cell.size()) + " bytes)";
  return shown;
}

std::string Printable(const Row& row) {
  std::string shown;
  for (const std::string& cell : row) shown += "[" + Printable(cell) + "] ";
  return shown;
}

// Compares rows in any order, reporting each one missing or too many.
void ExpectSameRows(std::vector<Row> found, std::vector<Row> expected) {
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  std::vector<Row> missing, extra;
  std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                      std::back_inserter(missing));
  std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  EXPECT_EQ(found.size(), expected.size());
  constexpr std::size_t kShownRows = 5;
  for (std::size_t i = 0; i < std::min(missing.size(), kShownRows); ++i) {
    ADD_FAILURE() << "not listed: " << Printable(missing[i]);
  }
  for (std::size_t i = 0; i < std::min(extra.size(), kShownRows); ++i) {
    ADD_FAILURE() << "listed wrongly: " << Printable(extra[i]);
  }
}

// The window's registry, telling where the scan is: when the scan
// enumerates value `index` of the key whose path ends with `key_suffix`,
// a press on the scan button arrives, as a click of the user's would.
class PressingRegistry : public console::CountingRegistry {
 public:
  explicit PressingRegistry(platform::Registry& inner) : CountingRegistry(inner) {}

  void PressAt(HWND button, std::string key_suffix, std::uint32_t index) {
    button_ = button;
    key_suffix_ = common::UpperAscii(key_suffix);
    index_ = index;
  }
  std::optional<Clock::time_point> pressed_at() const { return pressed_at_; }

  long OpenKeyHandle(platform::KeyHandle parent, const std::string& path, std::uint32_t access,
                     platform::KeyHandle* key) override {
    const long status = CountingRegistry::OpenKeyHandle(parent, path, access, key);
    if (status == platform::kOk && !key_suffix_.empty() &&
        common::UpperAscii(path).ends_with(key_suffix_)) {
      watched_ = *key;
    }
    return status;
  }
  long EnumValue(platform::KeyHandle key, std::uint32_t index,
                 platform::RegValue* value) override {
    if (key == watched_ && index == index_ && !pressed_at_) {
      PostMessageW(button_, BM_CLICK, 0, 0);
      pressed_at_ = Clock::now();
    }
    return CountingRegistry::EnumValue(key, index, value);
  }

 private:
  HWND button_ = nullptr;
  std::string key_suffix_;
  std::uint32_t index_ = 0;
  platform::KeyHandle watched_ = 0;
  std::optional<Clock::time_point> pressed_at_;
};

class HostileRegistryTest : public tidemark_test::TestKeyWindowTest {
 protected:
  HostileRegistryTest() : TestKeyWindowTest(kTestKey) {}

  void TearDown() override {
    TestKeyWindowTest::TearDown();
    HKEY left = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &left), ERROR_SUCCESS)
        << "the test key outlived the test";
    if (left) RegCloseKey(left);
  }

  platform::Registry& WindowRegistry() override { return pressing_; }

  // Seeds the shapes and returns the rows a scan must list for them.
  std::vector<Row> Seed(const std::vector<Shape>& shapes) {
    ShapeWriter writer(Text("HIVECARE_REGCLEANER_STRING_3"));
    for (const Shape& shape : shapes) {
      const Clock::time_point start = Clock::now();
      shape.seed(writer);
      std::printf("seeded %s in %lld ms\n", shape.name, Milliseconds(Clock::now() - start));
    }
    return writer.expected();
  }

  // Scans the area HKCU; the rows under the test key, from the list view.
  std::vector<Row> ScanUserArea() {
    CheckOnly(0);  // HKEY_CURRENT_USER
    scan_started_ = Clock::now();
    PressScan();
    scan_ended_ = Clock::now();
    std::vector<Row> rows;
    for (Row& row : tidemark_test::Rows(control(shell::kLvInvalidLoc))) {
      if (UnderTestKey(row)) rows.push_back(std::move(row));
    }
    return rows;
  }

  static long long Milliseconds(Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
  }

  PressingRegistry pressing_{registry_};
  Clock::time_point scan_started_, scan_ended_;
};

class HostileShapeTest : public HostileRegistryTest,
                         public ::testing::WithParamInterface<Shape> {};

TEST_P(HostileShapeTest, ListsExactlyTheMissingReferences) {
  const std::vector<Row> expected = Seed({GetParam()});
  ASSERT_FALSE(HasFailure()) << "the shape could not be seeded";

  const std::vector<Row> found = ScanUserArea();
  std::printf("scanned %s in %lld ms: %zu rows\n", GetParam().name, Milliseconds(scan_ended_ - scan_started_),
              found.size());

  ExpectSameRows(found, expected);
  EXPECT_EQ(boxes_.Count(Text("HIVECARE_REGCLEANER_STRING_91")), 1) << "the scan ran to its end";
  EXPECT_EQ(tidemark_test::WindowText(control(shell::kCmdScan)),
            Text("HIVECARE_REGCLEANER_STRING_305"));
}

// The console scanner over all the shapes at once: its records (JSON
// lines, control characters escaped, a megabyte of data in one) read back
// as the rows the window must list.
TEST_F(HostileRegistryTest, TidescanListsTheSameRows) {
  const std::vector<Row> expected = Seed(std::vector<Shape>(std::begin(kShapes), std::end(kShapes)));
  ASSERT_FALSE(HasFailure()) << "the shapes could not be seeded";
  tidescan_test::TidescanRunner tidescan(L"tidescan_hostile");

  const tidescan_test::Outcome outcome = tidescan.Run(L"--areas HKCU --no-exclude");

  EXPECT_EQ(outcome.status, 1u) << outcome.err;
  std::vector<Row> found;
  for (const console::ProblemRecord& r : fakes::ReadJsonLines(outcome.out)) {
    Row row = {r.location, r.value_name, r.value_data, r.reason, std::to_string(r.reg_type), ""};
    if (UnderTestKey(row)) found.push_back(std::move(row));
  }
  ExpectSameRows(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::string(info.param.name);
                         });

// Where in the large shapes the second press comes.
struct StopPoint {
  const char* name;
  std::string key_suffix;  // the key the scan is in
  std::uint32_t index;     // the value it is about to read
};

const StopPoint kStopPoints[] = {
    {"HalfwayThroughManyValues", "\\values", kManyValues / 2},
    {"AtTheBigData", "\\big", 0},
    {"AtTheDeepestLevel", "\\" + platform::WideToUtf8(kDeepestKeyName), 0},
    {"AtTheLongestName", "\\names", 6},
};

class HostileStopTest : public HostileRegistryTest,
                        public ::testing::WithParamInterface<StopPoint> {};

// The press lands in the queue while the scan reads; the scan must see it
// at its next pump and unwind. The bound covers the press to the scan's
// end, completion messages included.
TEST_P(HostileStopTest, SecondPressEndsTheScanWithinASecond) {
  const std::vector<Row> all = Seed({kShapes[0], kShapes[1], kShapes[2], kShapes[3]});
  ASSERT_FALSE(HasFailure()) << "the shapes could not be seeded";
  pressing_.PressAt(control(shell::kCmdScan), GetParam().key_suffix, GetParam().index);

  const std::vector<Row> found = ScanUserArea();

  ASSERT_TRUE(pressing_.pressed_at()) << "the scan never came to " << GetParam().key_suffix;
  const Clock::duration stop_time = scan_ended_ - *pressing_.pressed_at();
  std::printf("stopped %s %lld ms after the press (%zu rows kept)\n", GetParam().name,
              Milliseconds(stop_time), found.size());
  EXPECT_LT(stop_time, kStopBound);
  EXPECT_LT(found.size(), all.size());
  EXPECT_EQ(boxes_.Count(Text("HIVECARE_REGCLEANER_STRING_91")), 2);
  EXPECT_EQ(tidemark_test::WindowText(control(shell::kCmdScan)),
            Text("HIVECARE_REGCLEANER_STRING_305"));
  // What was listed before the stop the shapes hold.
  std::vector<Row> listed = found, seeded = all;
  std::sort(listed.begin(), listed.end());
  std::sort(seeded.begin(), seeded.end());
  EXPECT_TRUE(std::includes(seeded.begin(), seeded.end(), listed.begin(), listed.end()));
}

INSTANTIATE_TEST_SUITE_P(StopPoints, HostileStopTest, ::testing::ValuesIn(kStopPoints),
                         [](const ::testing::TestParamInfo<StopPoint>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
