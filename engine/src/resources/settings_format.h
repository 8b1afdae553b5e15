#pragma once

// The text of the settings file and of journal lines (docs/formats.md,
// section 6): reading with the reason of a refusal, and writing.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace engine::settings {

/// Per key: the type ('b' bool, 'i' int) and the value.
using ValueMap = std::map<std::string, std::pair<char, std::int32_t>>;

/// The largest sequence number a file may hold. Far from the top of the
/// 64-bit range, so that counting on from it can never wrap round to 0.
inline constexpr std::uint64_t kLargestSequence = std::uint64_t{1} << 62;

/// Keys are printable ASCII without blanks.
bool validKey(const std::string& key);

/// A settings file's values and sequence number; on failure problem says why.
bool parseSnapshot(const std::string& text, ValueMap& values, std::uint64_t& seq, std::string& problem);
std::string snapshotText(const ValueMap& values, std::uint64_t seq);

struct JournalEntry {
  std::uint64_t seq = 0;
  char type = 0;
  std::string key;
  std::int32_t number = 0;
};

/// One journal line without its line break; on failure problem says why.
bool parseJournalLine(const std::string& line, JournalEntry& entry, std::string& problem);
/// The journal line of a set, with its line break.
std::string journalLine(const JournalEntry& entry);

}  // namespace engine::settings
