// The pattern match against every text and pattern: it never throws and never
// reads past either end, it gives what a plain table-driven match gives, a
// pattern without wildcards matches exactly the equal text (both upper-cased),
// and its time stays within a bound proportional to len(text) x len(pattern).

#include <fuzzer/FuzzedDataProvider.h>
#include <time.h>

#include <cstdint>
#include <string>

#include "driver/Text.h"
#include "fuzz/support/Check.h"
#include "fuzz/support/ExactText.h"
#include "fuzz/support/Reference.h"

namespace qv::fuzz {
namespace {

bool Match(std::string_view text, std::string_view pattern) {
  const ExactText exactText(text), exactPattern(pattern);
  try {
    return PatternMatch(exactText.View(), exactPattern.View());
  } catch (...) {
    Broken(__FILE__, __LINE__, "PatternMatch threw",
           "text \"" + Shown(text) + "\" pattern \"" + Shown(pattern) + "\"");
  }
}

double CpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Generous for a sanitized build on a busy machine: a fixed allowance, one
// for reading each list range (up to 256 codes) and one per step of text
// against pattern. A match that backtracks beyond that grows far past it.
double TimeBound(std::size_t text, std::size_t pattern) {
  return 2e6 + 300.0 * 256 * static_cast<double>(pattern) +
         300.0 * static_cast<double>(text + 1) * static_cast<double>(pattern + 1);
}

void CheckTime(std::string_view text, std::string_view pattern) {
  const double bound = TimeBound(text.size(), pattern.size());
  for (int attempt = 0; attempt < 2; ++attempt) {  // a second look past a hiccup of the machine
    const double start = CpuNanoseconds();
    Match(text, pattern);
    if (CpuNanoseconds() - start <= bound) return;
  }
  Broken(__FILE__, __LINE__, "time within len(text) x len(pattern)",
         "text of " + std::to_string(text.size()) + " pattern of " + std::to_string(pattern.size()) +
             ": \"" + Shown(pattern) + "\"");
}

std::string WithoutWildcards(std::string_view pattern) {
  std::string plain;
  for (char c : pattern)
    if (c != '*' && c != '?' && c != '#' && c != '[') plain += c;
  return plain;
}

// `plain` with the letter case of its letters flipped where `mask` says so.
std::string CaseFlipped(std::string_view plain, std::string_view mask) {
  std::string out(plain);
  for (std::size_t i = 0; i < out.size() && !mask.empty(); ++i) {
    if ((mask[i % mask.size()] >> (i % 8)) & 1) out[i] = LowerChar(out[i]);
  }
  return out;
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::fuzz;
  FuzzedDataProvider input(data, size);
  const std::string pattern = input.ConsumeRandomLengthString();
  const std::string text = input.ConsumeRemainingBytesAsString();

  const bool got = Match(text, pattern);
  QV_FUZZ_CHECK(got == ReferenceMatch(text, pattern),
                "text \"" + Shown(text) + "\" pattern \"" + Shown(pattern) + "\" gave " +
                    (got ? "true" : "false"));

  const std::string upperText = qv::Upper(text);
  QV_FUZZ_CHECK(upperText == ReferenceUpper(text), "upper case of \"" + Shown(text) + "\"");
  const std::string plain = qv::Upper(WithoutWildcards(pattern));
  QV_FUZZ_CHECK(Match(upperText, plain) == (upperText == plain),
                "plain pattern \"" + Shown(plain) + "\" against \"" + Shown(upperText) + "\"");
  const std::string sameText = qv::Upper(CaseFlipped(plain, text));
  QV_FUZZ_CHECK(Match(sameText, plain), "plain pattern \"" + Shown(plain) + "\" against itself");

  CheckTime(text, pattern);
  return 0;
}
