// Google Benchmark's console table, keeping the median of each repeated
// benchmark (by its full run name and by its function name) for the summary
// a benchmark prints after it.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tx::bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> median;           // by run name
  std::map<std::string, double> median_function;  // by function name
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        median[r.run_name.str()] = r.GetAdjustedRealTime();
        median_function[r.run_name.function_name] = r.GetAdjustedRealTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace tx::bench
