// Build tool: makes Avldr.bin from Debian's g2ldr.mbr.
//   make_avldr G2LDR_MBR AVLDR_BIN
// Debian's grub-ntldr-img would do the FAT and ext2 records but refuses a
// name that does not fit the NTFS record, so the patch is ours.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "g2ldr_patch.h"

namespace {

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return bytes;
}

// Writes beside the target and renames, so a failed run leaves no partial
// Avldr.bin that the build would take as up to date.
void writeFileWhole(const std::string& path, const std::vector<unsigned char>& bytes) {
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(partial.c_str());
      throw std::runtime_error("cannot write " + partial);
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    throw std::runtime_error("cannot rename " + partial + " to " + path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_avldr G2LDR_MBR AVLDR_BIN\n";
    return 2;
  }
  const std::string input = argv[1];
  try {
    std::vector<unsigned char> image = readFile(input);
    pellucor::patchG2ldr(image);
    writeFileWhole(argv[2], image);
  } catch (const pellucor::G2ldrLayoutMismatch& mismatch) {
    std::cerr << "make_avldr: " << input << ": " << mismatch.what()
              << "\nmake_avldr: the patch was made for the g2ldr.mbr of Debian's grub-pc-bin"
                 " 2.06-13+deb12u2; for another version work it out again"
                 " (payload/avldr/README.md).\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "make_avldr: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
