// A fresh host directory that is removed with everything in it when the
// owner goes: the RAM drives of one start of the machine.
#pragma once

#include <string>

namespace sim {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&& other) noexcept;

  const std::string& path() const { return path_; }

 private:
  void remove() noexcept;
  std::string path_;
};

}  // namespace sim
