#pragma once
// Text matching shared by the engine, the console and the driver: letter case
// of Windows-1252, the pattern match and the add-once list helper.
//
// Texts are single-byte Windows-1252 in std::string, as the client holds them.

#include <string>
#include <string_view>

namespace qv {

// Upper and lower case as the Windows ANSI functions give them for code page
// 1252: ASCII letters and the accented letters (and œ/Œ, š/Š, ž/Ž, ÿ/Ÿ).
char UpperChar(char c);
char LowerChar(char c);
std::string Upper(std::string_view text);
std::string Lower(std::string_view text);

// The whole `text` against the whole `pattern`: `*` any run of characters,
// `?` any one character, `#` one decimal digit, `[list]` one character of the
// list, `[!list]` one not in it (`a-z` ranges); every other character matches
// itself by code. Letter case counts. Total: never throws or hangs; a `[`
// without its `]` matches a literal `[`. Worst case O(len(text) x len(pattern)).
bool PatternMatch(std::string_view text, std::string_view pattern);

// Leading and trailing blanks (character 32) removed.
std::string_view TrimBlanks(std::string_view text);

// The form of a text under which list entries are told apart: trimmed of
// blanks, letters in lower case. Two texts are equal entries when they have the
// same key: equal once both are trimmed and compared without regard to case.
std::string EntryKey(std::string_view text);

// Adds `text`, unchanged, at the end of `list` unless an equal entry (above)
// is present. Gives true if one was present. `List` offers
// HasEqualEntry(text) and Add(entry).
template <class List>
bool AddIfAbsent(List& list, std::string_view text) {
  if (list.HasEqualEntry(text)) return true;
  list.Add(std::string(text));
  return false;
}

}  // namespace qv
