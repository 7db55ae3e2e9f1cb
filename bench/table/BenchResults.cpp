/*
 * Looks up one benchmark's CPU time, in seconds, in a parsed JSON report. Loading keeps either the
 * document or a problem text, and each later lookup returns that text as its error.
 */
#include "bench/table/BenchResults.h"

#include <fstream>

namespace qv::bench {
namespace {

double UnitSeconds(const std::string& unit) {
  if (unit == "ns") return 1e-9;
  if (unit == "us") return 1e-6;
  if (unit == "ms") return 1e-3;
  return 1.0;
}

}  // namespace

BenchResults BenchResults::Load(const std::string& path) {
  BenchResults results;
  std::ifstream in(path);
  if (!in) {
    results.problem_ = "no results (" + path + ")";
    return results;
  }
  // With exceptions off, malformed JSON comes back as a discarded value, tested next.
  results.doc_ = nlohmann::json::parse(in, nullptr, false);
  if (results.doc_.is_discarded() || !results.doc_.contains("benchmarks")) {
    results.problem_ = "unreadable results (" + path + ")";
    results.doc_ = nlohmann::json();
  }
  return results;
}

Result BenchResults::Get(const std::string& name) const {
  Result result;
  // Must come first: the const lookup of "benchmarks" below requires the key to exist.
  if (!problem_.empty()) {
    result.error = problem_;
    return result;
  }
  const nlohmann::json* single = nullptr;
  for (const auto& entry : doc_["benchmarks"]) {
    if (entry.value("run_name", entry.value("name", "")) != name) continue;
    if (entry.value("error_occurred", false)) {
      result.error = entry.value("error_message", "failed");
      return result;
    }
    const std::string aggregate = entry.value("aggregate_name", "");
    // The first plain run stands in until a median turns up; other aggregates, such as the mean,
    // are passed over.
    if (aggregate == "median" || (aggregate.empty() && single == nullptr)) {
      single = &entry;
      if (aggregate == "median") break;
    }
  }
  if (single == nullptr) {
    result.error = "not run";
    return result;
  }
  // A cpu_time of 250 in "us" gives 0.00025.
  result.seconds = (*single)["cpu_time"].get<double>() * UnitSeconds((*single).value("time_unit", "ns"));
  result.counters = *single;
  return result;
}

}  // namespace qv::bench
