#pragma once
// The room as the fuzz target grows and trims it: every byte ever shown has a
// fixed place in one stream, and the transcript is the stream from `first` to
// its end. A line is known by where it begins and ends in the stream, so the
// same words said twice are two lines, and a line that grows is a new one.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace qv::fuzz {

struct LineSpan {
  std::size_t begin = 0, end = 0;  // in the stream
  bool operator<(const LineSpan& o) const { return std::pair(begin, end) < std::pair(o.begin, o.end); }
  bool operator==(const LineSpan& o) const { return begin == o.begin && end == o.end; }
};

class Room {
 public:
  std::string Transcript() const { return stream_.substr(first_); }
  std::size_t First() const { return first_; }
  std::size_t End() const { return stream_.size(); }
  char At(std::size_t place) const { return stream_[place]; }
  std::string_view Text(LineSpan span) const {
    return std::string_view(stream_).substr(span.begin, span.end - span.begin);
  }

  void Append(std::string_view text) { stream_ += text; }
  // The first `count` characters of the transcript drop out of it.
  void Trim(std::size_t count) { first_ += std::min(count, End() - first_); }
  // The transcript from just after its `index`-th line break (counted from 0)
  // or from that line break on; nothing happens without such a line break.
  void TrimToLine(std::size_t index, bool keepBreak) {
    std::size_t at = first_;
    for (std::size_t i = 0; i <= index; ++i) {
      at = stream_.find('\r', i == 0 ? at : at + 1);
      if (at == std::string::npos) return;
    }
    first_ = keepBreak ? at : at + 1;
  }
  void Clear() { first_ = End(); }

 private:
  std::string stream_;
  std::size_t first_ = 0;
};

}  // namespace qv::fuzz
