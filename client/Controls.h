#pragma once
// The behaviour of the client's controls, free of any windowing system: each
// is the ClientWindow of one host window. A control knows its host window id
// once the client has made the window (Bind).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "client/ClientHost.h"

namespace qv::aol {

// Base of the client's controls: remembers its window.
class Control : public ClientWindow {
 public:
  void Bind(WindowId id) { id_ = id; }
  WindowId Id() const { return id_; }

 protected:
  WindowId id_ = 0;
};

// A button or icon: a click is a left button pressed and released on it, or
// the space key pressed and released on it.
class Clickable : public Control {
 public:
  explicit Clickable(std::function<void()> onClick) : onClick_(std::move(onClick)) {}
  void OnLButtonDown() override { pressed_ = true; }
  void OnLButtonUp() override;
  void OnKeyDown(int virtualKey) override;
  void OnKeyUp(int virtualKey) override;

 private:
  std::function<void()> onClick_;
  bool pressed_ = false;
  bool spaceDown_ = false;
};

// A text field: typed characters are added to its text, backspace (8)
// removes the last one. The host holds the text.
class EditField : public Control {
 public:
  explicit EditField(ClientHost& host) : host_(host) {}
  void OnChar(unsigned char code) override;

 protected:
  ClientHost& host_;
};

// The chat entry box: character 13 takes its whole text as one line, empties
// the box at once and hands the line on (an empty box sends nothing). With a
// limit of `maxLines` lines in any `perSeconds`, an Enter beyond the limit
// leaves the line in the box; a later Enter sends it once the limit allows.
class EntryBox : public EditField {
 public:
  EntryBox(ClientHost& host, std::function<void(std::string)> onLine, int maxLines = 0, double perSeconds = 0)
      : EditField(host), onLine_(std::move(onLine)), maxLines_(maxLines), perSeconds_(perSeconds) {}
  void OnChar(unsigned char code) override;
  // The Send icon next to the box does the same as character 13.
  void SendLine();

 private:
  std::function<void(std::string)> onLine_;
  int maxLines_;
  double perSeconds_;
  std::deque<double> sentAt_;  // times of the lines sent within the last perSeconds_
};

// A list or tree of text entries with a selection (-1: none). A Home key-down
// selects the first entry.
class ListControl : public Control {
 public:
  explicit ListControl(std::vector<std::string> entries = {});
  int ListCount() override { return static_cast<int>(entries_.size()); }
  std::string ListText(int index) override;
  // An index out of range clears the selection, as a list box does.
  void ListSetCurSel(int index) override;
  void OnKeyDown(int virtualKey) override;
  int Selection() const { return selection_; }
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  // Removes entry `index`. A selection on it moves to the entry that takes
  // its place (the last one if it was last; none once the list is empty); a
  // selection on another entry stays on that entry.
  void Remove(int index);
  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
  int selection_ = -1;
};

// A check box: BM_SETCHECK sets it, a click toggles it.
class CheckBox : public Clickable {
 public:
  explicit CheckBox(bool checked) : Clickable([this] { checked_ = !checked_; }), checked_(checked) {}
  void OnSetCheck(bool checked) override { checked_ = checked; }
  bool Checked() const { return checked_; }

 private:
  bool checked_;
};

// A window that keeps WM_CLOSE to itself and takes keystrokes while it is
// the foreground window.
class KeyTarget : public Control {
 public:
  explicit KeyTarget(std::function<void(char modifier, char key)> onKey) : onKey_(std::move(onKey)) {}
  bool OnClose() override { return true; }
  // Splits the notation into keys: "^x" (modifier '^'), "%x" ('%'), "x" (0).
  void OnKeys(std::string_view keys) override;

 private:
  std::function<void(char, char)> onKey_;
};

}  // namespace qv::aol
