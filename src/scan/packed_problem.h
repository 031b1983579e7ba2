// A problem row in one allocation: its cells' texts end to end, and the
// digest of what the scan read. A list may hold a hundred thousand rows;
// six strings each would take twice the memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "scan/problem_entry.h"

namespace scan {

class PackedProblem {
 public:
  explicit PackedProblem(const ProblemEntry& entry) : read_digest_(entry.read_digest) {
    std::size_t size = 0;
    for (int column = 0; column < kProblemColumnCount; ++column) {
      size += ProblemCell(entry, column).size();
    }
    text_.reserve(size);
    for (int column = 0; column < kProblemColumnCount; ++column) {
      text_ += ProblemCell(entry, column);
      ends_[column] = static_cast<std::uint32_t>(text_.size());
    }
  }

  std::string_view Cell(int column) const {
    const std::uint32_t begin = column == 0 ? 0 : ends_[column - 1];
    return std::string_view(text_).substr(begin, ends_[column] - begin);
  }

  ProblemEntry Unpack() const {
    return {std::string(Cell(0)), std::string(Cell(1)), std::string(Cell(2)),
            std::string(Cell(3)), std::string(Cell(4)), std::string(Cell(5)), read_digest_};
  }

 private:
  std::string text_;
  std::array<std::uint32_t, kProblemColumnCount> ends_{};
  std::uint64_t read_digest_;
};

}  // namespace scan
