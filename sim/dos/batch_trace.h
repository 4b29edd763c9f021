// What the interpreter reports while it runs, for the machine's readable
// trace of a start: each command line as executed, what was printed, and
// the events DOS shows as messages.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace sim {

struct TraceEvent {
  enum class Kind {
    kCommand,         // a command line after expansion ("set drv=e")
    kOutput,          // one line printed by a command or program
    kBadCommand,      // "Bad command or file name" for `text`
    kProgram,         // a program file ran: its path and exit code
    kMissingStandIn,  // a program file with no stand-in: taken as exit code 0
    kNote,            // an interpreter message ("Label not found", ...)
  };
  Kind kind = Kind::kNote;
  std::string text;
  std::string batchFile;     // absolute DOS path of the running batch file, empty at the prompt
  std::size_t depth = 0;     // batch nesting: 1 for the first batch file
  std::string redirectedTo;  // for kOutput: "" on screen, else "NUL" or the file
};

using TraceSink = std::function<void(const TraceEvent&)>;

// One readable line, without line end: "  [A:\RUNGHOST.BAT] set drv=e".
std::string formatTraceEvent(const TraceEvent& event);
// A sink that appends formatted lines (with "\n") to `text`.
TraceSink traceInto(std::string& text);

}  // namespace sim
