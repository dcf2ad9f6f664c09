#include "model/StrMatches.h"

#include <cstddef>

#include "persist/Assert.h"

namespace kv {

namespace {

constexpr char kAnyRun = '*';
constexpr char kAnyChar = '?';

bool OnlyStars(std::string_view pattern) {
  return pattern.find_first_not_of(kAnyRun) == std::string_view::npos;
}

}  // namespace

bool StrMatches(std::string_view pattern, std::string_view text, int start) {
  KV_ASSERT(start >= 1 && static_cast<size_t>(start) <= text.size() + 1);
  if (pattern.find('\0') != std::string_view::npos || text.find('\0') != std::string_view::npos)
    return false;
  if (pattern.empty()) return text.empty();
  if (OnlyStars(pattern)) return true;
  if (text.empty()) return false;

  size_t t = static_cast<size_t>(start) - 1;
  size_t p = 0;
  // Where the last star's search resumes: the text position after the character it found and
  // the pattern position after the star. Both are set once a star has found its first character.
  bool resumable = false;
  size_t t_resume = 0;
  size_t p_resume = 0;

  // Two states: matching the pattern character by character, and a star looking for where the
  // rest of the pattern can start.
  bool in_star = false;
  for (;;) {
    const bool pattern_end = p == pattern.size();
    const bool text_end = t == text.size();
    if (!in_star) {
      if (pattern_end) {
        if (text_end) return true;
        if (!resumable) return false;
        t = t_resume;
        p = p_resume;
        in_star = true;
      } else if (pattern[p] == kAnyRun) {
        ++p;
        p_resume = p;
        in_star = true;
      } else if (pattern[p] == kAnyChar) {
        if (text_end) return false;
        ++t;
        ++p;
      } else {
        if (text_end) return false;
        if (text[t] == pattern[p]) {
          ++t;
          ++p;
        } else {
          if (!resumable) return false;
          t = t_resume;
          p = p_resume;
          in_star = true;
        }
      }
    } else {
      if (pattern_end) return true;  // a trailing star takes the rest of the text
      if (pattern[p] == kAnyRun) {
        ++p;
        p_resume = p;
      } else if (pattern[p] == kAnyChar) {
        if (text_end) return false;
        ++t;
        ++p;
      } else {
        const size_t found = text.find(pattern[p], t);
        if (found == std::string_view::npos) return false;
        t = found + 1;
        t_resume = t;
        resumable = true;
        ++p;
        in_star = false;
      }
    }
  }
}

}  // namespace kv
