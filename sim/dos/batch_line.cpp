#include "batch_line.h"

#include <algorithm>

#include "cp936.h"

namespace sim {

BatchLineSpan batchLineAt(const std::string& content, std::size_t offset) {
  BatchLineSpan span;
  span.start = std::min(offset, content.size());
  const std::size_t end = content.find_first_of("\r\x1a", span.start);
  if (end == std::string::npos || content[end] == '\x1a') {
    span.length = (end == std::string::npos ? content.size() : end) - span.start;
    span.next = content.size();
    return span;
  }
  span.length = end - span.start;
  // MS-DOS's published batch reader (ReadBat) follows the CR with a read it
  // calls "Eat linefeed", and never checks what it read.
  const std::size_t eaten = end + 1;
  span.next = eaten < content.size() && content[eaten] != '\x1a' ? eaten + 1 : content.size();
  return span;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isParameterDelimiter(char c) { return isBlank(c) || c == ',' || c == ';' || c == '='; }

std::string trimLeft(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && isBlank(text[start])) ++start;
  return text.substr(start);
}

std::string trim(const std::string& text) {
  std::string result = trimLeft(text);
  while (!result.empty() && isBlank(result.back())) result.pop_back();
  return result;
}

std::string expandBatchLine(const std::string& line, const std::vector<std::string>& parameters,
                            const std::map<std::string, std::string>& env) {
  std::string result;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t length = cp936::charLength(line, i);
    if (length == 2 || line[i] != '%') {
      result += line.substr(i, length);
      i += length;
      continue;
    }
    if (i + 1 >= line.size()) break;  // a lone % at the end
    const char next = line[i + 1];
    if (next == '%') {
      result += '%';
      i += 2;
    } else if (next >= '0' && next <= '9') {
      const std::size_t index = static_cast<std::size_t>(next - '0');
      if (index < parameters.size()) result += parameters[index];
      i += 2;
    } else {
      const std::size_t close = line.find('%', i + 1);
      if (close == std::string::npos) {
        ++i;  // dropped, the rest stays
        continue;
      }
      const auto it = env.find(cp936::toUpper(line.substr(i + 1, close - i - 1)));
      if (it != env.end()) result += it->second;
      i = close + 1;
    }
  }
  return result;
}

Redirections extractRedirections(const std::string& line) {
  Redirections result;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t length = cp936::charLength(line, i);
    if (length == 2 || (line[i] != '>' && line[i] != '<')) {
      result.command += line.substr(i, length);
      i += length;
      continue;
    }
    const bool isInput = line[i] == '<';
    bool append = false;
    ++i;
    if (!isInput && i < line.size() && line[i] == '>') {
      append = true;
      ++i;
    }
    while (i < line.size() && isBlank(line[i])) ++i;
    std::string target;
    while (i < line.size()) {
      const std::size_t targetLength = cp936::charLength(line, i);
      if (targetLength == 1 &&
          (isBlank(line[i]) || line[i] == '>' || line[i] == '<' || line[i] == '|'))
        break;
      target += line.substr(i, targetLength);
      i += targetLength;
    }
    if (isInput) {
      result.input = target;
    } else {
      result.output = target;
      result.append = append;
    }
  }
  return result;
}

CommandWord splitCommandWord(const std::string& line) {
  std::size_t start = 0;
  while (start < line.size() && isParameterDelimiter(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size()) {
    const std::size_t length = cp936::charLength(line, end);
    if (length == 1) {
      const char c = line[end];
      if (isParameterDelimiter(c) || c == '+' || c == '/' || c == '"') break;
    }
    end += length;
  }
  return {line.substr(start, end - start), line.substr(end)};
}

std::vector<std::string> splitBatchParameters(const std::string& text) {
  std::vector<std::string> parameters;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isParameterDelimiter(text[i])) ++i;
    if (i >= text.size()) break;
    std::string parameter;
    bool quoted = false;
    while (i < text.size()) {
      const std::size_t length = cp936::charLength(text, i);
      if (length == 1) {
        if (text[i] == '"') quoted = !quoted;
        if (!quoted && isParameterDelimiter(text[i])) break;
      }
      parameter += text.substr(i, length);
      i += length;
    }
    parameters.push_back(parameter);
  }
  return parameters;
}

std::vector<std::string> splitProgramArguments(const std::string& text) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i >= text.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < text.size() && (quoted || !isBlank(text[i]))) {
      const std::size_t length = cp936::charLength(text, i);
      if (length == 1 && text[i] == '"') {
        quoted = !quoted;
      } else {
        argument += text.substr(i, length);
      }
      i += length;
    }
    arguments.push_back(argument);
  }
  return arguments;
}

bool labelLineMatches(const std::string& line, const std::string& target) {
  std::size_t i = 0;
  while (i < line.size() && isParameterDelimiter(line[i])) ++i;
  if (i >= line.size() || line[i] != ':') return false;
  ++i;
  while (i < line.size() && isParameterDelimiter(line[i])) ++i;
  constexpr std::size_t kSignificant = 8;
  std::string significant;
  for (std::size_t t = 0; t < target.size();) {
    const std::size_t length = cp936::charLength(target, t);
    if (significant.size() + length > kSignificant) break;
    significant += target.substr(t, length);
    t += length;
  }
  if (significant.empty()) return false;
  if (!cp936::equalsIgnoreCase(line.substr(i, significant.size()), significant)) return false;
  const std::size_t next = i + significant.size();
  return significant.size() >= kSignificant || next >= line.size() ||
         static_cast<unsigned char>(line[next]) <= ' ';
}

std::string takeWord(std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && isParameterDelimiter(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size()) {
    const std::size_t length = cp936::charLength(text, end);
    if (length == 1 && isParameterDelimiter(text[end])) break;
    end += length;
  }
  std::string word = text.substr(start, end - start);
  text = text.substr(end);
  return word;
}

std::string gotoTarget(const std::string& rest) {
  std::string text = trimLeft(rest);
  if (!text.empty() && text[0] == ':') text = text.substr(1);
  return takeWord(text);
}

std::optional<ForCommand> parseForCommand(const std::string& rest) {
  std::string text = trimLeft(rest);
  if (text.size() < 2 || text[0] != '%') return std::nullopt;
  ForCommand result;
  result.variable = text[1];
  text = text.substr(2);
  if (!text.empty() && !isParameterDelimiter(text[0])) return std::nullopt;
  if (cp936::toUpper(takeWord(text)) != "IN") return std::nullopt;
  text = trimLeft(text);
  if (text.empty() || text[0] != '(') return std::nullopt;
  const std::size_t close = text.find(')');
  if (close == std::string::npos) return std::nullopt;
  std::string set = text.substr(1, close - 1);
  for (std::string item = takeWord(set); !item.empty(); item = takeWord(set))
    result.items.push_back(item);
  text = text.substr(close + 1);
  if (cp936::toUpper(takeWord(text)) != "DO") return std::nullopt;
  result.command = trimLeft(text);
  if (result.command.empty()) return std::nullopt;
  return result;
}

}  // namespace sim
