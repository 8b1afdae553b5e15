#pragma once

// A small level that keeps every rule, drawn as a draft so that tests can
// break one rule at a time by changing a character.

#include <string>

namespace quarn::levels::fixture {

// 30 columns, 10 rows: start at column 2, gate at column 15, three gems.
inline std::string goodDraft() {
  return "theme 1\n"
         "segment\n"
         "..............................\n"
         "..............................\n"
         "..............................\n"
         ".........?B1..................\n"
         "..............................\n"
         "...............*.*.*..........\n"
         "..........................V...\n"
         "..@............!..............\n"
         "##############################\n"
         "##############################\n";
}

}  // namespace quarn::levels::fixture
