/*
 * Turns raw chat and mail text into the forms the client shows and compares. Refusing mail is a
 * chain: the recipient field is split into names, each name is compared with the refused list in
 * normalised form, and the matching names go into the error text as typed. Mark-up removal stands
 * apart from that chain. The functions share no state; each result depends on the arguments alone.
 */
#include "client/ClientTexts.h"

namespace qv::aol {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The unsigned cast matters: in a signed char the codes from 0x80 up are negative and would miss
// the ranges below. 0xD7 is left out because it is the multiplication sign, not a letter.
char LowerLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  // Windows-1252: accented capitals, and Š Œ Ž Ÿ.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string StripMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<' && i + 1 < text.size() &&
        (IsAsciiLetter(text[i + 1]) || text[i + 1] == '/' || text[i + 1] == '!')) {
      const auto close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        // Stops on the ">" itself and lets the loop's ++i step past it, so "a<b>c" gives "ac".
        i = close;
        continue;
      }
    }
    out += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return out;
}

std::string NormalName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c != ' ') out += LowerLetter(c);
  }
  return out;
}

std::vector<std::string> Recipients(std::string_view field) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // With "<=" a field such as "Ann," takes one more turn for the empty piece after the comma,
  // which is then dropped.
  while (start <= field.size()) {
    auto comma = field.find(',', start);
    if (comma == std::string_view::npos) comma = field.size();
    std::string_view one = Trim(field.substr(start, comma - start));
    if (one.size() >= 2 && one.front() == '(' && one.back() == ')') one = Trim(one.substr(1, one.size() - 2));
    if (!one.empty()) out.emplace_back(one);
    start = comma + 1;
  }
  return out;
}

std::vector<std::string> RefusedRecipients(std::string_view field, const std::vector<std::string>& refused) {
  std::vector<std::string> out;
  for (const std::string& name : Recipients(field)) {
    const std::string normal = NormalName(name);
    for (const std::string& r : refused) {
      if (NormalName(r) == normal) {
        out.push_back(name);
        // Without this, a name listed twice among the refused would be reported twice.
        break;
      }
    }
  }
  return out;
}

std::string ErrorText(const std::vector<std::string>& names) {
  std::string out = kErrorHead;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '\r';
    out += names[i] + " - " + kRefusedReason;
  }
  return out;
}

}  // namespace qv::aol
