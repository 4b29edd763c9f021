#include "dos_path.h"

#include <cctype>

#include "cp936.h"

namespace sim {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The text split into characters, each one or two bytes.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> result;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = cp936::charLength(text, i);
    result.push_back(text.substr(i, length));
    i += length;
  }
  return result;
}

bool matchFrom(const std::vector<std::string>& pattern, std::size_t p,
               const std::vector<std::string>& name, std::size_t n) {
  if (p == pattern.size()) return n == name.size();
  if (pattern[p] == "*") {
    for (std::size_t skip = n; skip <= name.size(); ++skip) {
      if (matchFrom(pattern, p + 1, name, skip)) return true;
    }
    return false;
  }
  if (pattern[p] == "?") {
    if (n < name.size() && matchFrom(pattern, p + 1, name, n + 1)) return true;
    // Where the name part has ended, '?' stands for nothing ("AB?.TXT" finds "AB.TXT").
    return (n == name.size() || name[n] == ".") && matchFrom(pattern, p + 1, name, n);
  }
  return n < name.size() && pattern[p] == name[n] && matchFrom(pattern, p + 1, name, n + 1);
}

}  // namespace

std::optional<DosPath> parseDosPath(const std::string& text) {
  if (text.empty()) return std::nullopt;
  DosPath path;
  std::size_t pos = 0;
  if (text.size() >= 2 && text[1] == ':') {
    if (!isAsciiLetter(text[0])) return std::nullopt;
    path.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    pos = 2;
  }
  if (pos < text.size() && isSeparator(text[pos])) path.fromRoot = true;
  std::string component;
  for (std::size_t i = pos; i < text.size();) {
    std::size_t length = cp936::charLength(text, i);
    if (length == 1 && text[i] == ':') return std::nullopt;
    if (length == 1 && isSeparator(text[i])) {
      if (!component.empty()) path.components.push_back(component);
      component.clear();
    } else {
      component += text.substr(i, length);
    }
    i += length;
  }
  if (!component.empty()) path.components.push_back(component);
  return path;
}

std::vector<std::string> applyComponents(std::vector<std::string> base,
                                         const std::vector<std::string>& relative) {
  for (const std::string& component : relative) {
    if (component == ".") continue;
    if (component == "..") {
      if (!base.empty()) base.pop_back();
      continue;
    }
    base.push_back(component);
  }
  return base;
}

std::string directoryPart(const std::string& text) {
  std::size_t end = 0;
  if (text.size() >= 2 && text[1] == ':') end = 2;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = cp936::charLength(text, i);
    if (length == 1 && isSeparator(text[i])) end = i + 1;
    i += length;
  }
  return text.substr(0, end);
}

std::string namePart(const std::string& text) { return text.substr(directoryPart(text).size()); }

bool hasWildcards(const std::string& name) {
  for (std::size_t i = 0; i < name.size();) {
    std::size_t length = cp936::charLength(name, i);
    if (length == 1 && (name[i] == '*' || name[i] == '?')) return true;
    i += length;
  }
  return false;
}

bool matchesWildcard(const std::string& pattern, const std::string& name) {
  const std::string upperPattern = cp936::toUpper(pattern);
  const std::string upperName = cp936::toUpper(name);
  if (upperPattern == "*.*" || upperPattern == "*") return true;
  const std::vector<std::string> nameChars = characters(upperName);
  if (upperPattern.size() >= 2 && upperPattern.back() == '.' && upperPattern != "..") {
    if (upperName.find('.') != std::string::npos) return false;
    return matchFrom(characters(upperPattern.substr(0, upperPattern.size() - 1)), 0, nameChars, 0);
  }
  if (matchFrom(characters(upperPattern), 0, nameChars, 0)) return true;
  if (upperPattern.size() > 2 && upperPattern.compare(upperPattern.size() - 2, 2, ".*") == 0 &&
      upperName.find('.') == std::string::npos) {
    return matchFrom(characters(upperPattern.substr(0, upperPattern.size() - 2)), 0, nameChars, 0);
  }
  return false;
}

bool isDeviceName(const std::string& name) {
  std::string base = cp936::toUpper(name);
  if (!base.empty() && base.back() == ':') base.pop_back();
  base = base.substr(0, base.find('.'));
  static const char* const kDevices[] = {"NUL",  "CON",  "PRN",  "AUX",  "CLOCK$", "COM1",
                                         "COM2", "COM3", "COM4", "LPT1", "LPT2",   "LPT3"};
  for (const char* device : kDevices) {
    if (base == device) return true;
  }
  return false;
}

bool isNulDevice(const std::string& path) {
  std::string name = cp936::toUpper(namePart(path));
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name.substr(0, name.find('.')) == "NUL";
}

std::string baseNameUpper(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return cp936::toUpper(dot == std::string::npos ? name : name.substr(0, dot));
}

std::string extensionUpper(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : cp936::toUpper(name.substr(dot + 1));
}

}  // namespace sim
