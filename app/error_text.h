#pragma once

#include <string>

namespace pellucor {

// The standard error box ends a message with a full stop unless its last
// character already sorts at or before '.' (so "...!" gains none, but
// "...path" does).
inline std::string withFullStop(const std::string& text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}

}  // namespace pellucor
