// boot.ini and its saved copies are only ever touched through the Windows
// private-profile functions, with a full path: they replace a key's value in
// place and leave every other line, its bytes and its line ends, alone.
#pragma once

#include <string>
#include <vector>

namespace pellucor {

// Writes section/key = value; throws PlatformError "Unable to write to
// <path>" when the system refuses.
void writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);

// Removes the key's line from its section; throws as writeProfileString.
void deleteProfileKey(const std::string& path, const std::string& section, const std::string& key);

// The stored value with one enclosing pair of double quotes removed (the
// profile functions do that); a missing key reads as "".
std::string readProfileString(const std::string& path, const std::string& section,
                              const std::string& key);

// The keys of a section, in file order; none when it is missing.
std::vector<std::string> profileKeys(const std::string& path, const std::string& section);

}  // namespace pellucor
