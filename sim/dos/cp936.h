// Text on the DOS side is code page 936 (GBK): a byte from 0x81 to 0xFE
// starts a two-byte character whose second byte may look like '\\', '|' or
// a letter. Everything that scans or folds DOS text goes through here so
// that such a second byte is never taken for a separator or upper-cased.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace sim::cp936 {

bool isLeadByte(unsigned char byte);

// Length in bytes (1 or 2) of the character starting at text[pos].
std::size_t charLength(const std::string& text, std::size_t pos);

// Letters a-z become A-Z; second bytes of double-byte characters stay.
std::string toUpper(const std::string& text);
bool equalsIgnoreCase(const std::string& a, const std::string& b);

// Host file names are UTF-8 (Wine writes them so); nullopt when the text
// has no counterpart in the other encoding.
std::optional<std::string> toUtf8(const std::string& text);
std::optional<std::string> fromUtf8(const std::string& text);

}  // namespace sim::cp936
