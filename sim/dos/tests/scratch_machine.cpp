#include "scratch_machine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace sim::testing {

namespace stdfs = std::filesystem;

ScratchMachine::ScratchMachine() {
  std::string pattern = (stdfs::temp_directory_path() / "sim-dos-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a scratch directory");
  root_ = buffer.data();
}

ScratchMachine::~ScratchMachine() {
  std::error_code ignored;
  stdfs::remove_all(root_, ignored);
}

std::string ScratchMachine::addDrive(char letter) {
  const std::string dir = root_ + "/" + std::string(1, letter);
  stdfs::create_directories(dir);
  fs.mount(letter, dir);
  return dir;
}

std::string ScratchMachine::hostPath(char letter, const std::string& relative) const {
  return root_ + "/" + std::string(1, letter) + (relative.empty() ? "" : "/" + relative);
}

void ScratchMachine::writeFile(char letter, const std::string& relative,
                               const std::string& content) const {
  const stdfs::path path = hostPath(letter, relative);
  stdfs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string ScratchMachine::readFile(char letter, const std::string& relative) const {
  std::ifstream in(hostPath(letter, relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchMachine::hostExists(char letter, const std::string& relative) const {
  return stdfs::exists(hostPath(letter, relative));
}

void ScratchMachine::makeDirectory(char letter, const std::string& relative) const {
  stdfs::create_directories(hostPath(letter, relative));
}

}  // namespace sim::testing
