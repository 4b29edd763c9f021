// The readable record of a run: what the screen shows, which commands run,
// what each stage decides and which files change. Texts are UTF-8; the
// boot-time side's CP936 bytes are converted on the way in.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sim {

enum class TraceKind {
  kStart,    // a new start of the machine
  kStage,    // a boot stage reports what it does or finds
  kScreen,   // a line the screen shows
  kCommand,  // a command line DOS runs
  kFiles,    // a change on partition 1
  kEnd,      // how the start ends
};

struct TraceLine {
  TraceKind kind;
  std::string text;
};

class Trace {
 public:
  // With `live`, every line is also printed as it comes.
  explicit Trace(std::ostream* live = nullptr) : live_(live) {}

  void add(TraceKind kind, const std::string& utf8);
  void stage(const std::string& utf8) { add(TraceKind::kStage, utf8); }
  void screenCp936(const std::string& cp936);
  void commandCp936(const std::string& cp936);

  const std::vector<TraceLine>& lines() const { return lines_; }
  // Whether some line of this kind contains `utf8`.
  bool contains(TraceKind kind, const std::string& utf8) const;
  static std::string render(const TraceLine& line);

 private:
  std::ostream* live_;
  std::vector<TraceLine> lines_;
};

}  // namespace sim
