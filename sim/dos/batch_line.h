// The text rules COMMAND.COM applies to one command line: replaceable
// parameters and variables, redirection, the command word, parameters,
// labels and the parts of a FOR command. Pure text, no file system.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// %0..%9 from `parameters` (missing ones are empty), %NAME% from `env`
// (names looked up in upper case, undefined ones empty), %% -> %. A lone %
// with no closing one is dropped. Done once, when the line is read.
std::string expandBatchLine(const std::string& line, const std::vector<std::string>& parameters,
                            const std::map<std::string, std::string>& env);

// COMMAND.COM reads a batch line into a buffer of 128 bytes with its CR, and
// substitutes parameters and variables while it reads: whatever the
// expanded line holds beyond 127 bytes is skipped up to the line end. A line
// that starts with '@' counts from after the '@'.
inline constexpr std::size_t kBatchLineLimit = 127;

// Where the batch line at `offset` of a batch file's bytes lies. COMMAND.COM
// ends a line at CR alone and then reads one more byte as the line feed
// without looking at it, so whatever follows a CR is lost: a file with CR
// line ends loses the first byte of every line but the first. An LF
// anywhere else is part of the line (a file with LF line ends reads as one
// line). A Ctrl-Z ends the file, also as the byte eaten after a CR.
struct BatchLineSpan {
  std::size_t start = 0;   // the line's first byte
  std::size_t length = 0;  // without its CR
  std::size_t next = 0;    // where the next line starts; the file's size at its end
};
BatchLineSpan batchLineAt(const std::string& content, std::size_t offset);

struct Redirections {
  std::string command;                // the line without them
  std::optional<std::string> output;  // target of > or >>; the last one counts
  bool append = false;
  std::optional<std::string> input;  // target of <
};
// COMMAND.COM knows no handle numbers: in "x 2>nul" the "2" stays part of
// the command and ">nul" redirects standard output.
Redirections extractRedirections(const std::string& line);

struct CommandWord {
  std::string name;  // up to the first blank or , ; = + / "
  std::string rest;  // the text after it, untouched
};
CommandWord splitCommandWord(const std::string& line);

bool isBlank(char c);
std::string trimLeft(const std::string& text);
std::string trim(const std::string& text);
// Blanks and , ; = separate batch parameters and the words of IF and FOR.
bool isParameterDelimiter(char c);

// %1..%9 of a batch file: split at delimiters; a quoted run stays one
// parameter, quotes included.
std::vector<std::string> splitBatchParameters(const std::string& text);
// argv as a DOS C program sees it: split at blanks, quotes group and go.
std::vector<std::string> splitProgramArguments(const std::string& text);

// The label GOTO names: its first word, one leading colon dropped.
std::string gotoTarget(const std::string& rest);
// Whether GOTO `target` stops at `line`, as COMMAND.COM decides: the line is
// a colon (delimiters before and after it allowed) followed by the target's
// first 8 characters without regard to case; a shorter target must then be
// followed by a blank or the end of the line. So ':menu " Pellucor v2.0 "
// [x]' is the label "menu", and only 8 characters of a label count.
bool labelLineMatches(const std::string& line, const std::string& target);

struct ForCommand {
  char variable = 0;               // the c of %c
  std::vector<std::string> items;  // the set, in order
  std::string command;             // after DO
};
// `rest` is the text after FOR, with %% already made %; nullopt on a
// syntax error.
std::optional<ForCommand> parseForCommand(const std::string& rest);

// Cuts the first parameter word off `text` (delimiters skipped first).
std::string takeWord(std::string& text);

}  // namespace sim
