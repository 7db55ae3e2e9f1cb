#pragma once
// A text in a heap block of exactly its size, so that AddressSanitizer catches
// a read one past its end (a std::string's spare capacity would hide it).

#include <cstring>
#include <memory>
#include <string_view>

namespace qv::fuzz {

class ExactText {
 public:
  explicit ExactText(std::string_view text) : size_(text.size()), bytes_(new char[text.size()]) {
    if (size_ > 0) std::memcpy(bytes_.get(), text.data(), size_);
  }
  std::string_view View() const { return {bytes_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<char[]> bytes_;
};

}  // namespace qv::fuzz
