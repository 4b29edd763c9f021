// Runs a host tool (mtools) with an argument vector, never through a shell,
// so file names cannot change what the command does.
#pragma once

#include <string>
#include <vector>

namespace sim {

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

ProcessResult runProcess(const std::vector<std::string>& argv);

}  // namespace sim
