#include "cp936.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace sim::cp936 {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::optional<std::string> convert(const std::string& text) const {
    if (!valid()) return std::nullopt;
    std::string input = text;
    std::vector<char> output(text.size() * 4 + 4);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    return std::string(output.data(), output.size() - outLeft);
  }

 private:
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t handle_;
};

}  // namespace

bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

std::size_t charLength(const std::string& text, std::size_t pos) {
  if (isLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) return 2;
  return 1;
}

std::string toUpper(const std::string& text) {
  std::string result = text;
  for (std::size_t i = 0; i < result.size();) {
    std::size_t length = charLength(result, i);
    if (length == 1 && result[i] >= 'a' && result[i] <= 'z')
      result[i] = static_cast<char>(result[i] - 'a' + 'A');
    i += length;
  }
  return result;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && toUpper(a) == toUpper(b);
}

namespace {
bool isAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}
}  // namespace

std::optional<std::string> toUtf8(const std::string& text) {
  if (isAscii(text)) return text;
  return Converter("UTF-8", "CP936").convert(text);
}

std::optional<std::string> fromUtf8(const std::string& text) {
  if (isAscii(text)) return text;
  return Converter("CP936", "UTF-8").convert(text);
}

}  // namespace sim::cp936
