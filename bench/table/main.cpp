// bench-table: the latency run's scenario, and the one table of every figure
// beside its baseline.
//
//   bench-table scenario            the replacement client's scenario for the
//                                   latency run under Wine (standard output)
//   bench-table scenario --practice the same run as a practice scenario, with
//                                   the operator's clicks
//   bench-table table DIR           the Markdown table from the results in DIR:
//     intake.json match.json find.json styling.json world-1000.json
//     world-10000.json (Google Benchmark, JSON), latency.json (the
//     replacement client's report of the latency run), latency-practice.json
//     (the practice runner's report of the same run), memory.txt (two
//     numbers: quorvane.exe's private memory in KB before and after it).
//   A missing result gives its rows as "not run", and a target it bears does
//   not hold.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "bench/table/BenchResults.h"
#include "bench/table/Latency.h"

namespace {

using qv::bench::BenchResults;
using qv::bench::Result;

// Takes a format with exactly one floating-point conversion, as a single double is all that is
// passed on. Counts therefore go through as doubles with %.0f.
std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Picks the unit by size so that small and large times stay readable: 5e-9 gives "5.0 ns", 2.5e-7
// gives "250 ns" and 0.0032 gives "3.20 ms". The limits must be tested from the smallest up,
// because each test relies on the earlier ones having failed.
std::string Time(double seconds) {
  if (seconds < 1e-8) return Format("%.1f ns", seconds * 1e9);
  if (seconds < 1e-6) return Format("%.0f ns", seconds * 1e9);
  if (seconds < 1e-3) return Format("%.2f µs", seconds * 1e6);
  if (seconds < 1) return Format("%.2f ms", seconds * 1e3);
  return Format("%.3f s", seconds);
}

// Decimals are kept where a ratio may lie close to a limit: 1.038 prints as "1.04×", but 42.3 as
// "42×".
std::string Times(double ratio) { return Format(ratio < 10 ? "%.2f×" : "%.0f×", ratio); }

// One line of a Markdown table with its cells already formatted. Print shows `target` and `holds`
// only when it is asked for the target columns.
struct Row {
  std::string figure;
  std::string baseline;
  std::string ratio;
  std::string target;
  std::optional<bool> holds;  // nothing: no target
};

void Print(const std::string& title, const std::vector<Row>& rows, bool withTarget) {
  std::cout << "\n" << title << "\n\n";
  if (withTarget) {
    std::cout << "| figure | baseline | ratio | target | holds |\n|---|---|---|---|---|\n";
  } else {
    std::cout << "| figure | baseline | ratio |\n|---|---|---|\n";
  }
  for (const Row& r : rows) {
    std::cout << "| " << r.figure << " | " << r.baseline << " | " << r.ratio;
    // A row without a verdict prints "no" here, so whoever makes a row for the target table has to
    // set `holds`.
    if (withTarget) std::cout << " | " << r.target << " | " << (r.holds.value_or(false) ? "yes" : "no");
    std::cout << " |\n";
  }
}

// A benchmark beside its baseline; `limit` is the highest ratio that holds.
Row Pair(const std::string& what, const Result& figure, const Result& baseline, std::optional<double> limit) {
  Row row;
  row.figure = what + ": " + (figure.seconds ? Time(*figure.seconds) : figure.error);
  row.baseline = baseline.seconds ? Time(*baseline.seconds) : baseline.error;
  // The ratio needs both times and a baseline above zero, which keeps the division defined. A
  // figure of 6 µs beside a baseline of 2.4 µs gives 2.5, printed as "2.50×", and holds under a
  // limit of 3.
  if (figure.seconds && baseline.seconds && *baseline.seconds > 0) {
    const double ratio = *figure.seconds / *baseline.seconds;
    row.ratio = Times(ratio);
    if (limit) row.holds = ratio <= *limit;
  } else if (figure.seconds && baseline.error.rfind("gave up", 0) == 0) {
    // An error text that begins with "gave up" is told apart from other missing times, which get a
    // dash. Rewording that text where it is made would turn this cell into a dash too.
    row.ratio = "baseline gave up";
  } else {
    row.ratio = "—";
  }
  if (limit) {
    row.target = Format("≤ %g×", *limit);
    // `holds` is still unset when no ratio could be formed. With a limit that counts as a miss, so
    // a missing result cannot pass for a target met.
    if (!row.holds) row.holds = false;
  }
  return row;
}

// Gives -1 when the counter is absent. WorldRows asks for counters only after it has seen that the
// run has a time. A counter that is present must be a number, or the conversion throws.
double Counter(const Result& r, const char* name) {
  return r.counters.is_object() && r.counters.contains(name) ? r.counters[name].get<double>() : -1;
}

// The list is taken by value, so sorting leaves the caller's order alone. An even count averages
// the two middle values: 1, 2, 3 and 10 give 2.5. An empty list gives -1, which LatencyRows avoids
// by testing for it first.
double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Table fills these fields by position, so their order has to match the order of the files loaded
// there.
struct Native {
  BenchResults intake, match, find, styling, world1k, world10k;
};

void IntakeRows(const Native& n, std::vector<Row>& targets, std::vector<Row>& others) {
  struct Size {
    const char* arg;
    const char* label;
  };
  for (const Size& size : {Size{"1024", "1 KB"}, Size{"65536", "64 KB"}, Size{"1048576", "1 MB"}}) {
    // Only the two larger sizes bear the limit of 3; the 1 KB rows go to the other table. That
    // makes four target rows and two others.
    const bool target = std::string(size.arg) != "1024";
    // Fetched once for each size, because both modes are set against the same copy.
    const Result copy = n.intake.Get(std::string("BM_CopyTranscriptTwice/") + size.arg);
    for (const char* mode : {"TwoNew", "AllNew"}) {
      const std::string what = std::string("one tick's intake and anchor move, ") + size.label +
                               (std::string(mode) == "TwoNew" ? ", two new lines" : ", all lines new");
      Row row = Pair(what, n.intake.Get(std::string("BM_Intake") + mode + "/" + size.arg), copy,
                     target ? std::optional<double>(3.0) : std::nullopt);
      row.baseline = "copying the transcript twice: " + row.baseline;
      (target ? targets : others).push_back(row);
    }
  }
}

void MatchRows(const Native& n, std::vector<Row>& others) {
  for (const char* c : {"command_line", "ban_test", "find_entry", "stars_a_b", "many_question_marks", "many_digits",
                        "long_lists"}) {
    // No limit is given, so these rows carry no verdict. Either matcher may lack a time, and Pair
    // then shows its error text in place of one.
    Row row = Pair(std::string("pattern match, ") + c, n.match.Get(std::string("Match/") + c),
                   n.match.Get(std::string("Backtrack/") + c), std::nullopt);
    row.baseline = "backtracking matcher: " + row.baseline;
    others.push_back(row);
  }
}

void FindRow(const Native& n, std::vector<Row>& targets) {
  const Result find = n.find.Get("BM_FindHostileWord");
  // This target is an absolute time and not a ratio, so Pair gets no limit and the target and
  // verdict are filled in below.
  Row row = Pair("a find over 300 entries of 128 characters, word \"a*a*…*b\"", find,
                 n.find.Get("BM_BacktrackFindScan"), std::nullopt);
  row.baseline = "the same scan by the backtracking matcher: " + row.baseline;
  row.target = "< 10 ms";
  // The test for a time comes first: a find that did not run is a miss, and its empty optional is
  // never read.
  row.holds = find.seconds && *find.seconds < 0.010;
  targets.push_back(row);
}

void StylingRows(const Native& n, std::vector<Row>& others) {
  for (const char* chars : {"48", "1000"}) {
    const double count = std::stod(chars);
    Result style = n.styling.Get(std::string("BM_StyleChatLine/") + chars);
    Result fixed = n.styling.Get(std::string("BM_FixedTagLine/") + chars);
    // Both times are divided by the line's length, so the ratio stays the same while the cells
    // show the cost of one character: 96 µs for 48 characters becomes 2 µs. The division works on
    // local copies, not on the loaded results.
    if (style.seconds) *style.seconds /= count;
    if (fixed.seconds) *fixed.seconds /= count;
    Row row = Pair(std::string("styling per character, lines of ") + chars, style, fixed, std::nullopt);
    row.baseline = "a line of the same length with one fixed tag: " + row.baseline;
    others.push_back(row);
  }
  Row row = Pair("one status reply, 1,000 entries in each queue", n.styling.Get("BM_StatusReply/1000"),
                 n.styling.Get("BM_PlainCountReply/1000"), std::nullopt);
  row.baseline = "counting by plain substring search, same two lines: " + row.baseline;
  others.push_back(row);
}

void WorldRows(const Native& n, std::vector<Row>& targets, std::vector<Row>& others) {
  const Result small = n.world1k.Get("World/1000/iterations:1");
  const Result large = n.world10k.Get("World/10000/iterations:1");
  for (const Result* r : {&small, &large}) {
    // The loop goes over addresses, so comparing the pointer tells which of the two runs this is.
    const double requests = r == &small ? 1000 : 10000;
    Row row;
    row.figure = "practice world, " + Format("%.0f", requests) + " requests: ";
    if (!r->seconds) {
      row.figure += r->error;
      row.baseline = row.ratio = "—";
    } else {
      const double perReal = Counter(*r, "virtual_per_real");
      row.figure += Format("%.0f virtual s per real s", perReal) + Format(" (%.0f served)", Counter(*r, "served"));
      // Two clocks appear in this cell: the counter real_s is elapsed time, while the result's own
      // seconds are shown as CPU time.
      row.baseline = Format("%.0f virtual s in ", Counter(*r, "virtual_s")) + Time(Counter(*r, "real_s")) + " (" +
                     Time(*r->seconds) + " CPU)";
      row.ratio = Times(perReal) + " real time";
    }
    others.push_back(row);
  }
  Row row;
  row.figure = "peak RSS, 10,000 requests against 1,000";
  row.target = "no growth beyond the world's own memory and the queues' text (≤ 1.05×: the world's part is an estimate)";
  // The growth is a difference between two runs, so one missing run leaves nothing to compare and
  // the target fails.
  if (small.seconds && large.seconds) {
    // Subtracting the small run removes what both runs need anyway, such as the program itself,
    // and leaves what 9,000 more requests added.
    const double grown = Counter(large, "peak_rss_kb") - Counter(small, "peak_rss_kb");
    const double world = Counter(large, "world_kb") - Counter(small, "world_kb");
    // The queues' text is allowed at its larger value and not as a difference, so it widens the
    // allowance in full.
    const double queues = std::max(Counter(large, "queue_text_kb"), Counter(small, "queue_text_kb"));
    // The counters are in KB and the runs differ by 9,000 requests, hence the factor 1024 and the
    // divisor 9000: 18,000 KB of growth is 2,048 bytes per request.
    row.figure += Format(": %.1f MB", Counter(large, "peak_rss_kb") / 1024) +
                  Format(" against %.1f MB", Counter(small, "peak_rss_kb") / 1024) +
                  Format(", %.0f bytes more per request", grown * 1024 / 9000);
    row.baseline = Format("the world's own memory grew %.1f MB", world / 1024) +
                   Format(" (%.0f bytes per request)", world * 1024 / 9000) +
                   Format(", the queues held at most %.1f KB", queues);
    // Growth is measured against what is allowed to grow. With 20,600 KB grown, 19,000 KB of world
    // and 1,000 KB of queues, the ratio is 1.03 and the target holds.
    const double ratio = grown / (world + queues);
    row.ratio = Times(ratio);
    row.holds = ratio <= 1.05;
    // The same allowance set against the heap counter, as a second view of the growth. It bears no
    // target and so goes to the other table.
    Row heap;
    const double heapGrown = Counter(large, "heap_kb") - Counter(small, "heap_kb");
    heap.figure = Format("heap in use at the end, 10,000 requests against 1,000: %.1f MB more", heapGrown / 1024);
    heap.baseline = Format("the world's own memory: %.1f MB more", world / 1024);
    heap.ratio = Times(heapGrown / (world + queues));
    others.push_back(heap);
  } else {
    row.baseline = row.ratio = "not run";
    row.holds = false;
  }
  targets.push_back(row);
}

// The latency rows of one report: `where` names the world it ran in; only the
// run under Wine bears the target.
void LatencyRows(const std::string& path, const std::string& where, std::vector<Row>& rows, bool target) {
  // The report is read against a freshly made plan, so MakePlan has to give the same plan here as
  // when the scenario was written. After a change to the plan, older reports no longer fit.
  const qv::bench::LatencyPlan plan = qv::bench::MakePlan();
  std::ifstream in(path);
  // Parsing is told not to throw. A broken file gives a discarded value, which is not an object,
  // and so ends up as "not run" just like a missing file.
  nlohmann::json report = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  const bool ran = report.is_object() && report.contains("room");
  const std::vector<qv::bench::Measured> measured =
      ran ? qv::bench::Measure(plan, report) : std::vector<qv::bench::Measured>();
  for (qv::bench::Kind kind : {qv::bench::Kind::Send, qv::bench::Kind::Find, qv::bench::Kind::List,
                               qv::bench::Kind::Status}) {
    const qv::bench::Fixed fixed = qv::bench::FixedPauses(kind, plan.delay);
    for (bool mail : {true, false}) {
      // A status request is answered in the room only, so each report gives seven rows: two for
      // each of the other three kinds and one for this one.
      if (mail && kind == qv::bench::Kind::Status) continue;
      std::vector<double> waited, expected;
      int total = 0;
      for (const auto& m : measured) {
        if (m.request.kind != kind) continue;
        // Counted before the `clean` test, so that the cell can say how many of the kind's
        // requests the median rests on.
        ++total;
        if (!m.clean) continue;
        waited.push_back((mail ? m.mail : m.room) - m.line);
        // The baseline uses the request's own wait for its tick, so the phase at which it was said
        // does not distort the ratio. A line at 10.0 taken by a tick at 10.6 with 2.0 s of fixed
        // pauses is expected to take 2.6 s; an answer after 2.7 s is then 1.04 times that.
        expected.push_back(m.tick - m.line + (mail ? fixed.mail : fixed.room));
      }
      Row row;
      row.figure = where + ", " + qv::bench::KindName(kind) + ", line in the room to its " +
                   (mail ? "mail" : "room line");
      if (target) row.target = "≤ 1.05×";
      if (waited.empty()) {
        row.figure += ": not run";
        row.baseline = row.ratio = "—";
        if (target) row.holds = false;
      } else {
        const double figure = Median(waited);
        const double baseline = Median(expected);
        row.figure += ": median " + Time(figure) + Format(" (%.0f", static_cast<double>(waited.size())) +
                      Format(" of %.0f requests)", total);
        row.baseline = "wait for the tick + " + Time(mail ? fixed.mail : fixed.room) +
                       " fixed pauses and client reactions: median " + Time(baseline);
        row.ratio = Times(figure / baseline);
        if (target) row.holds = figure / baseline <= 1.05;
      }
      rows.push_back(row);
    }
  }
}

void MemoryRow(const std::string& dir, std::vector<Row>& others) {
  std::ifstream memory(dir + "/memory.txt");
  double before = -1, after = -1;
  Row row;
  row.figure = "quorvane.exe private memory after the 110 requests";
  // Both numbers must be read. A missing file, an empty one or one with a single number fails the
  // condition and gives "not run".
  if (memory >> before >> after) {
    row.figure += Format(": %.0f KB", after);
    row.baseline = Format("before them: %.0f KB", before);
    // The plus flag keeps the sign of the change visible: 2000 before and 2100 after gives "1.05×
    // (+100 KB)".
    row.ratio = Times(after / before) + Format(" (%+.0f KB)", after - before);
  } else {
    row.figure += ": not run";
    row.baseline = row.ratio = "—";
  }
  others.push_back(row);
}

// The rows are collected first, because several of the helpers feed both tables. The exit code is
// 0 even when a target is missed; the verdicts are only in the printed table.
int Table(const std::string& dir) {
  Native n{BenchResults::Load(dir + "/intake.json"),     BenchResults::Load(dir + "/match.json"),
           BenchResults::Load(dir + "/find.json"),       BenchResults::Load(dir + "/styling.json"),
           BenchResults::Load(dir + "/world-1000.json"), BenchResults::Load(dir + "/world-10000.json")};
  std::vector<Row> targets, others;
  IntakeRows(n, targets, others);
  FindRow(n, targets);
  WorldRows(n, targets, others);
  LatencyRows(dir + "/latency.json", "under Wine", targets, true);
  LatencyRows(dir + "/latency-practice.json",
              "the same run in the practice world (virtual time)",
              others, false);
  MemoryRow(dir, others);
  MatchRows(n, others);
  StylingRows(n, others);
  Print("Targets (native times are medians of CPU time over the repetitions of one run)", targets, true);
  Print("Other figures, without a target", others, false);
  return 0;
}

}  // namespace

// Each command demands its exact number of arguments. Anything else prints the usage to standard
// error and exits with 2, so standard output carries nothing but a scenario or a table.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "scenario" && argc == 2) {
    std::cout << qv::bench::ScenarioText(qv::bench::MakePlan());
    return 0;
  }
  if (command == "scenario" && argc == 3 && std::string(argv[2]) == "--practice") {
    std::cout << qv::bench::PracticeScenarioText(qv::bench::MakePlan());
    return 0;
  }
  if (command == "table" && argc == 3) return Table(argv[2]);
  std::cerr << "usage: bench-table scenario [--practice] | bench-table table DIR\n";
  return 2;
}
