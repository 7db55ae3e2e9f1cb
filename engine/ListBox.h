#pragma once
// The model of one of the main window's list boxes: entries in order (index 0
// is the head) and the selected entry. The Win32 window and the practice report
// only show it. Beside the entries it counts their keys (EntryKey), so that
// whether an equal entry is present is one look, however long the list.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "driver/Text.h"

namespace qv {

class ListBox {
 public:
  const std::vector<std::string>& Entries() const { return entries_; }
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  // The head entry, or the empty text for an empty list.
  std::string Head() const { return entries_.empty() ? std::string() : entries_.front(); }
  // The entry at `index`, or the empty text when there is none.
  std::string At(std::size_t index) const {
    return index < entries_.size() ? entries_[index] : std::string();
  }
  // The selected index, or -1.
  int Selected() const { return selected_; }
  // Whether an entry equals `text` once both are trimmed of blanks and
  // compared without regard to letter case.
  bool HasEqualEntry(std::string_view text) const { return keys_.count(EntryKey(text)) != 0; }

  void Add(std::string entry) {
    ++keys_[EntryKey(entry)];
    entries_.push_back(std::move(entry));
    Changed();
  }
  // Removes the entry at `index`; nothing for an index out of range.
  void RemoveAt(std::size_t index) {
    if (index >= entries_.size()) return;
    Forget(entries_[index]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    if (selected_ >= static_cast<int>(entries_.size()) || selected_ == static_cast<int>(index))
      selected_ = -1;
    else if (selected_ > static_cast<int>(index))
      --selected_;
    Changed();
  }
  void Clear() {
    entries_.clear();
    keys_.clear();
    selected_ = -1;
    Changed();
  }
  void Replace(std::vector<std::string> entries) {
    entries_ = std::move(entries);
    keys_.clear();
    for (const std::string& entry : entries_) ++keys_[EntryKey(entry)];
    selected_ = -1;
    Changed();
  }
  void Select(int index) {
    selected_ = (index >= 0 && index < static_cast<int>(entries_.size())) ? index : -1;
    Changed();
  }

  // Called after every change; the views redraw from it.
  std::function<void()> onChange;

 private:
  void Changed() {
    if (onChange) onChange();
  }
  void Forget(const std::string& entry) {
    const auto it = keys_.find(EntryKey(entry));
    if (it != keys_.end() && --it->second == 0) keys_.erase(it);
  }
  std::vector<std::string> entries_;
  // How many entries have each key.
  std::unordered_map<std::string, std::size_t> keys_;
  int selected_ = -1;
};

}  // namespace qv
