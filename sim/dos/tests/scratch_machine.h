// A throw-away set of host directories for the DOS tests: each drive letter
// a directory under one temporary root, removed at the end of the test.
#pragma once

#include <string>

#include "host_file_system.h"

namespace sim::testing {

class ScratchMachine {
 public:
  ScratchMachine();
  ~ScratchMachine();
  ScratchMachine(const ScratchMachine&) = delete;
  ScratchMachine& operator=(const ScratchMachine&) = delete;

  // Makes the drive's directory and mounts it; returns the host directory.
  std::string addDrive(char letter);
  // Host paths below the drive's directory, '/'-separated, UTF-8 names.
  std::string hostPath(char letter, const std::string& relative) const;
  void writeFile(char letter, const std::string& relative, const std::string& content) const;
  std::string readFile(char letter, const std::string& relative) const;
  bool hostExists(char letter, const std::string& relative) const;
  void makeDirectory(char letter, const std::string& relative) const;

  const std::string& root() const { return root_; }
  HostFileSystem fs;

 private:
  std::string root_;
};

}  // namespace sim::testing
