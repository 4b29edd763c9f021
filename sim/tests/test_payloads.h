// The payloads the tests boot: the build's own, and its boot image when it
// carries the start-up scripts; otherwise a boot image made here from the
// scripts in the source tree (the DOS components are played by the
// simulator either way).
#pragma once

#include <memory>
#include <string>

#include "machine/payloads.h"
#include "machine/temp_dir.h"

namespace sim::testing {

class TestPayloads {
 public:
  // Shared by all tests of a run.
  static const TestPayloads& instance();

  bool available() const { return whyMissing_.empty(); }
  const std::string& dir() const { return dir_; }
  const Payloads& payloads() const { return payloads_; }
  std::string file(const std::string& name) const;  // host path in dir()
  const std::string& whyMissing() const { return whyMissing_; }

 private:
  std::string dir_;
  Payloads payloads_;
  std::unique_ptr<TempDir> made_;
  std::string whyMissing_;
};

}  // namespace sim::testing
