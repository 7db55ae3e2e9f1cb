/*
 * Turns mouse, key and character messages into clicks, edits, sent lines and list selections.
 * Clicks, lines and split keystrokes leave through callbacks given at construction. The text of a
 * field lives in the host and is read and written through id_, so a field must be bound before it
 * receives characters.
 */
#include "client/Controls.h"

namespace qv::aol {

namespace {
constexpr int kVkSpace = 0x20;
constexpr int kVkHome = 0x24;
}  // namespace

void Clickable::OnLButtonUp() {
  if (!pressed_) return;
  // Cleared before the callback, so another release arriving while it runs is not a second click.
  pressed_ = false;
  if (onClick_) onClick_();
}

void Clickable::OnKeyDown(int virtualKey) {
  if (virtualKey == kVkSpace) spaceDown_ = true;
}

void Clickable::OnKeyUp(int virtualKey) {
  if (virtualKey != kVkSpace || !spaceDown_) return;
  spaceDown_ = false;
  if (onClick_) onClick_();
}

void EditField::OnChar(unsigned char code) {
  std::string text = host_.Text(id_);
  if (code == 8) {
    if (!text.empty()) text.pop_back();
  } else if (code >= 32 || code == 9) {
    text += static_cast<char>(code);
  } else {
    return;
  }
  host_.SetText(id_, text);
}

void EntryBox::OnChar(unsigned char code) {
  if (code == 13) {
    SendLine();
  } else {
    EditField::OnChar(code);
  }
}

void EntryBox::SendLine() {
  std::string line = host_.Text(id_);
  if (line.empty()) return;
  if (maxLines_ > 0) {
    // A time exactly perSeconds_ old no longer counts. With 2 lines in 10 seconds, sent at 0 and
    // 3, an Enter at 9 is held back and one at 10 goes out.
    const double now = host_.Now();
    while (!sentAt_.empty() && sentAt_.front() <= now - perSeconds_) sentAt_.pop_front();
    if (static_cast<int>(sentAt_.size()) >= maxLines_) return;  // held back in the box
    sentAt_.push_back(now);
  }
  host_.SetText(id_, "");
  if (onLine_) onLine_(std::move(line));
}

ListControl::ListControl(std::vector<std::string> entries) : entries_(std::move(entries)) {
  if (!entries_.empty()) selection_ = 0;
}

std::string ListControl::ListText(int index) {
  if (index < 0 || index >= ListCount()) return {};
  return entries_[static_cast<std::size_t>(index)];
}

void ListControl::ListSetCurSel(int index) { selection_ = (index >= 0 && index < ListCount()) ? index : -1; }

void ListControl::Remove(int index) {
  if (index < 0 || index >= ListCount()) return;
  entries_.erase(entries_.begin() + index);
  // With the selection on 3, removing 1 makes it 2, still the same entry.
  if (selection_ > index) --selection_;
  if (selection_ >= ListCount()) selection_ = ListCount() - 1;
}

void ListControl::OnKeyDown(int virtualKey) {
  if (virtualKey == kVkHome) selection_ = entries_.empty() ? -1 : 0;
}

void KeyTarget::OnKeys(std::string_view keys) {
  char modifier = 0;
  for (char c : keys) {
    // Of two modifiers in a row the second is the key: "^%" gives '%' with '^'.
    if ((c == '^' || c == '%') && modifier == 0) {
      modifier = c;
      continue;
    }
    if (onKey_) onKey_(modifier, c);
    modifier = 0;
  }
}

}  // namespace qv::aol
