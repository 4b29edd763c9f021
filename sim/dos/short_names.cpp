#include "short_names.h"

#include <cstring>
#include <set>

#include "cp936.h"

namespace sim {
namespace {

bool isForbidden(const std::string& character) {
  if (character.size() != 1) return false;  // double-byte characters are allowed
  const unsigned char c = static_cast<unsigned char>(character[0]);
  return c < 0x20 || std::strchr(" \"*+,/:;<=>?[\\]|", c) != nullptr;
}

std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> result;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = cp936::charLength(text, i);
    result.push_back(text.substr(i, length));
    i += length;
  }
  return result;
}

// The first `limit` bytes of `text`, never half a double-byte character.
std::string cutTo(const std::string& text, std::size_t limit) {
  std::string result;
  for (const std::string& character : characters(text)) {
    if (result.size() + character.size() > limit) break;
    result += character;
  }
  return result;
}

struct Parts {
  std::string base;
  std::string extension;
  bool dotted = false;
};

// Split at the one dot an 8.3 name may have; nullopt for a second dot or a
// forbidden character.
std::optional<Parts> splitAtDot(const std::string& name) {
  Parts parts;
  for (const std::string& character : characters(cp936::toUpper(name))) {
    if (isForbidden(character)) return std::nullopt;
    if (character == ".") {
      if (parts.dotted) return std::nullopt;
      parts.dotted = true;
    } else {
      (parts.dotted ? parts.extension : parts.base) += character;
    }
  }
  return parts;
}

std::string joined(const std::string& base, const std::string& extension) {
  return extension.empty() ? base : base + "." + extension;
}

// What an alias keeps of a piece of a long name: no blanks or dots, a
// forbidden character as '_'.
std::string aliasPiece(const std::string& text) {
  std::string result;
  for (const std::string& character : characters(cp936::toUpper(text))) {
    if (character == " " || character == ".") continue;
    result += isForbidden(character) ? "_" : character;
  }
  return result;
}

std::string makeAlias(const std::string& name, const std::set<std::string>& taken) {
  const std::size_t firstNonDot = name.find_first_not_of('.');
  const std::string trimmed =
      firstNonDot == std::string::npos ? std::string() : name.substr(firstNonDot);
  const std::size_t lastDot = trimmed.rfind('.');
  std::string basis = aliasPiece(trimmed.substr(0, lastDot));
  const std::string extension = lastDot == std::string::npos
                                    ? std::string()
                                    : cutTo(aliasPiece(trimmed.substr(lastDot + 1)), 3);
  if (basis.empty()) basis = "_";
  for (int number = 1;; ++number) {
    const std::string tail = "~" + std::to_string(number);
    const std::string candidate = joined(cutTo(basis, 8 - tail.size()) + tail, extension);
    if (taken.count(candidate) == 0) return candidate;
  }
}

}  // namespace

bool isShortName(const std::string& name) {
  const std::optional<Parts> parts = splitAtDot(name);
  if (!parts || parts->base.empty() || parts->base.size() > 8) return false;
  if (parts->dotted && (parts->extension.empty() || parts->extension.size() > 3)) return false;
  return true;
}

std::optional<std::string> typedShortName(const std::string& name) {
  const std::optional<Parts> parts = splitAtDot(name);
  if (!parts || parts->base.empty()) return std::nullopt;
  return joined(cutTo(parts->base, 8), cutTo(parts->extension, 3));
}

std::vector<std::string> directoryShortNames(const std::vector<std::string>& names) {
  std::vector<std::string> result(names.size());
  std::set<std::string> taken;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!isShortName(names[i])) continue;
    result[i] = cp936::toUpper(names[i]);
    taken.insert(result[i]);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!result[i].empty()) continue;
    result[i] = makeAlias(names[i], taken);
    taken.insert(result[i]);
  }
  return result;
}

}  // namespace sim
