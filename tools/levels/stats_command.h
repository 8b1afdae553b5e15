#pragma once

namespace quarn::levels {

/// `quarn-level stats`: the arguments after the word "stats"; returns the exit status.
int runStats(int count, char** arguments);

}  // namespace quarn::levels
