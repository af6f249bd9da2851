#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Whether a transcript begins with the spoken name of Kleos: one of its first three plain
// words is a spelling of the name ("kleos", "cleos", "klios", "kleous"...), or a first half
// of the name ("kle", "cli"...) followed by the word "os".
bool startsWithKleos(std::string_view text);

// The plain words of a UTF-8 text: lower-cased, apostrophes removed, accented letters
// folded to their plain letter, split at every run of characters other than a-z and 0-9.
// Stops after `limit` words, so that only the start of a long transcript is looked at.
std::vector<std::string> plainWords(std::string_view text, std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace orvane
