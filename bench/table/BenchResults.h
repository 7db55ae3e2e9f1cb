#pragma once
// Reading what Google Benchmark wrote (--benchmark_format=json): the median
// CPU time of a benchmark over its repetitions, or why it has none.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv::bench {

struct Result {
  std::optional<double> seconds;  // median CPU time of one iteration
  std::string error;              // the benchmark's own error, e.g. where it gave up
  nlohmann::json counters;        // the median's entry (counters included)
};

class BenchResults {
 public:
  // Reads a file; a missing or unreadable file gives results that say so.
  static BenchResults Load(const std::string& path);

  // The benchmark run named `name` (e.g. "BM_IntakeTwoNew/65536"): its median
  // when it ran repeatedly, else its one run.
  Result Get(const std::string& name) const;

 private:
  nlohmann::json doc_;
  std::string problem_;
};

}  // namespace qv::bench
