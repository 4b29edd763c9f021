#include "boot_ini.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "host/host_files.h"

namespace sim {
namespace {

std::string trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

BootIniEntry parseEntry(const std::string& key, const std::string& value) {
  BootIniEntry entry;
  entry.key = key;
  if (!value.empty() && value[0] == '"') {
    size_t close = value.find('"', 1);
    if (close == std::string::npos) {
      entry.description = value.substr(1);
    } else {
      entry.description = value.substr(1, close - 1);
      entry.options = trim(value.substr(close + 1));
    }
  } else {
    entry.description = value;
  }
  return entry;
}

}  // namespace

BootIni parseBootIni(const std::string& bytes) {
  BootIni ini;
  std::istringstream lines(bytes);
  std::string line;
  std::string section;
  while (std::getline(lines, line)) {
    line = trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      section = toUpperAscii(
          trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      continue;
    }
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = trim(line.substr(0, equals));
    const std::string value = trim(line.substr(equals + 1));
    if (section == "BOOT LOADER") {
      const std::string upperKey = toUpperAscii(key);
      if (upperKey == "TIMEOUT") {
        ini.timeoutText = value;
        ini.timeout.reset();
        char* end = nullptr;
        long number = std::strtol(value.c_str(), &end, 10);
        // Beyond int the value is out of the loader's range all the same; a
        // plain cast could wrap it into it.
        if (!value.empty() && end && *end == '\0')
          ini.timeout = static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
      } else if (upperKey == "DEFAULT") {
        ini.defaultKey = value;
      }
    } else if (section == "OPERATING SYSTEMS") {
      ini.systems.push_back(parseEntry(key, value));
    }
  }
  return ini;
}

}  // namespace sim
