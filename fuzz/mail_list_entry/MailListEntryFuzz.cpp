// Get List over a mailbox tree of any entries (tabs, no tabs, empty, long, NULs)
// and any count the tree reports: one mail list entry per tree entry up to the
// capture's limit, numbered from 1, each the number, ".)     " and the text
// after the entry's second tab (the whole text when it has fewer tabs).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/MailListCapture.h"
#include "fuzz/support/Check.h"
#include "tests/support/FakeDriver.h"

namespace qv::fuzz {
namespace {

// A client whose topmost child window holds a mail tree with `entries`, that
// reports `count` of them (which may be a lie).
class MailboxDriver : public testing::FakeDriver {
 public:
  std::vector<std::string> entries;
  int count = 0;
  int minimized = 0;

  Hwnd ClientMdiArea() override { return 1; }
  Hwnd ChildOfClass(Hwnd parent, std::string_view) override { return parent == 0 ? 0 : parent + 1; }
  int ListCount(Hwnd) override { return count; }
  std::string ListText(Hwnd, int index) override {
    return index >= 0 && static_cast<std::size_t>(index) < entries.size() ? entries[static_cast<std::size_t>(index)]
                                                                           : std::string();
  }
  void Minimize(Hwnd) override { ++minimized; }
};

std::string Title(const std::string& entry) {
  const std::size_t first = entry.find('\t');
  const std::size_t second = first == std::string::npos ? std::string::npos : entry.find('\t', first + 1);
  return second == std::string::npos ? entry : entry.substr(second + 1);
}

std::string Expected(int number, const std::string& entry) {
  return std::to_string(number) + ".)     " + Title(entry);
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::fuzz;
  FuzzedDataProvider input(data, size);
  MailboxDriver driver;
  const int lie = input.ConsumeIntegralInRange(0, 255);
  const auto layout = input.ConsumeBool() ? qv::MailTreeLayout::Flashmail : qv::MailTreeLayout::NewMail;
  while (input.remaining_bytes() > 0) driver.entries.push_back(input.ConsumeRandomLengthString(600));
  const int real = static_cast<int>(driver.entries.size());
  switch (lie) {
    case 0: case 1: case 2: case 3: driver.count = real + 3; break;
    case 4: case 5: case 6: case 7: driver.count = -1; break;
    // An absurd count makes the capture read its whole limit of entries, a
    // thousand times the work of other inputs: kept to the empty tree, it is
    // one input the fuzzer keeps, not one in every handful it tries.
    case 8: driver.count = real == 0 ? 2'000'000'000 : real; break;
    default: driver.count = real; break;
  }

  // Every entry is checked as it arrives rather than kept: a tree that reports
  // an absurd count gives the capture's whole limit of entries, and copies of
  // them all would cost the run more than the capture itself.
  const int taken = std::clamp(driver.count, 0, qv::kMaxMailListEntries);
  const std::string what = std::to_string(real) + " entries reported as " + std::to_string(driver.count);
  int listed = 1;  // the list's size: one stale entry before the capture clears it
  int reads = 0, adds = 0;
  qv::MailListSink sink;
  sink.clear = [&listed] { listed = 0; };
  sink.entryRead = [&](const std::string& entry) {
    ++reads;
    QV_FUZZ_CHECK(reads <= taken && entry == driver.ListText(0, reads - 1),
                  what + ": read " + std::to_string(reads) + " is \"" + Shown(entry) + "\"");
  };
  sink.add = [&](std::string entry) {
    ++listed;
    const int n = ++adds;
    QV_FUZZ_CHECK(n <= taken, what + ": entry " + std::to_string(n) + " added");
    const std::string source = driver.ListText(0, n - 1);
    QV_FUZZ_CHECK(entry == Expected(n, source), "\"" + Shown(source) + "\" became \"" + Shown(entry) + "\"");
    // MailListEntry on the tree's own entries (past them it is the empty one).
    if (n <= real)
      QV_FUZZ_CHECK(qv::MailListEntry(n, source) == entry,
                    "MailListEntry of \"" + Shown(source) + "\" gave \"" + Shown(qv::MailListEntry(n, source)) + "\"");
  };
  const qv::MailListCaptureResult result = qv::CaptureMailList(driver, layout, sink);

  QV_FUZZ_CHECK(result.captured == (taken > 0), what);
  QV_FUZZ_CHECK(result.message == (taken > 0 ? "" : qv::kNoMailToServe), what + ": \"" + result.message + "\"");
  QV_FUZZ_CHECK(driver.minimized == (taken > 0 ? 1 : 0), what);
  QV_FUZZ_CHECK(listed == taken && adds == taken && reads == taken,
                what + ": list of " + std::to_string(listed) + " after " + std::to_string(adds) + " added, " +
                    std::to_string(reads) + " read");
  return 0;
}
