// DOS attributes of a host file, kept the way Wine 8 keeps them so that the
// program under Wine and the simulated DOS see one truth:
// - hidden and system in the extended attribute user.DOSATTRIB, as the text
//   "0x" + lower-case hex of those two bits alone ("0x2", "0x6"), no NUL;
//   the attribute is removed when neither bit is set;
// - read-only as "no write bit at all" in the Unix mode; clearing it gives
//   back owner write, and group/other write where they may read, within the
//   umask; directories never become read-only by a write;
// - archive is reported for every file, directory for every directory.
#pragma once

#include <optional>
#include <string>

namespace sim {

inline constexpr char kDosAttribXattr[] = "user.DOSATTRIB";

// Wine's reading of the attribute value: hex text after "0x" that parses to
// its end (a NUL ends it); anything else counts as 0. Hidden and system only.
unsigned parseDosAttribValue(const std::string& value);
// The value Wine writes for these attributes; nullopt when it removes it.
std::optional<std::string> formatDosAttribValue(unsigned attrs);

// nullopt when the host path does not exist.
std::optional<unsigned> readHostAttributes(const std::string& hostPath);
// false when the host refused the change.
bool writeHostAttributes(const std::string& hostPath, unsigned attrs);

}  // namespace sim
