#include "batch_trace.h"

namespace sim {

std::string formatTraceEvent(const TraceEvent& event) {
  const std::string indent(event.depth > 0 ? 2 * (event.depth - 1) : 0, ' ');
  switch (event.kind) {
    case TraceEvent::Kind::kCommand:
      return indent + "[" + (event.batchFile.empty() ? "prompt" : event.batchFile) + "] " +
             event.text;
    case TraceEvent::Kind::kOutput:
      return indent + "    | " + event.text +
             (event.redirectedTo.empty() ? "" : "   (>" + event.redirectedTo + ")");
    case TraceEvent::Kind::kBadCommand:
      return indent + "    ! Bad command or file name: " + event.text;
    case TraceEvent::Kind::kProgram:
      return indent + "    = " + event.text;
    case TraceEvent::Kind::kMissingStandIn:
      return indent + "    ? no stand-in for " + event.text + ", taken as exit code 0";
    case TraceEvent::Kind::kNote:
      break;
  }
  return indent + "    - " + event.text;
}

TraceSink traceInto(std::string& text) {
  return [&text](const TraceEvent& event) { text += formatTraceEvent(event) + "\n"; };
}

}  // namespace sim
