// Goodness-of-fit of random draws: the chi-square statistic of observed counts against the
// probabilities they should have. Compare the result with the distribution's quantile for
// (number of outcomes - 1) degrees of freedom.
#pragma once

#include <limits>
#include <map>

namespace kv::testutil {

// Every probability in `expected` must be above 0; an outcome seen that `expected` does not list
// makes the statistic infinite, and an expected outcome never seen counts with 0.
template <typename Outcome>
double ChiSquare(const std::map<Outcome, int>& seen, const std::map<Outcome, double>& expected) {
  double draws = 0;
  for (const auto& [outcome, count] : seen) {
    if (expected.find(outcome) == expected.end()) return std::numeric_limits<double>::infinity();
    draws += count;
  }
  double chiSquare = 0;
  for (const auto& [outcome, probability] : expected) {
    const auto it = seen.find(outcome);
    const double count = it == seen.end() ? 0 : it->second;
    const double e = probability * draws;
    chiSquare += (count - e) * (count - e) / e;
  }
  return chiSquare;
}

// The same for outcomes that should all be equally likely: `outcomes` is how many there are.
template <typename Outcome>
double UniformChiSquare(const std::map<Outcome, int>& seen, int outcomes) {
  double draws = 0;
  for (const auto& entry : seen) draws += entry.second;
  const double e = draws / outcomes;
  double chiSquare = (outcomes - static_cast<int>(seen.size())) * e;  // outcomes never seen
  for (const auto& entry : seen) chiSquare += (entry.second - e) * (entry.second - e) / e;
  return chiSquare;
}

}  // namespace kv::testutil
