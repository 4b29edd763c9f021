// The image file of the imaging stand-in: a pax tar archive (LZ4-compressed
// for any -z level) of every directory and file of a partition, each with its DOS
// attributes as the extended attribute user.DOSATTRIB ("0x%x": read-only,
// hidden, system). A marker entry first tells our images from other files.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

struct ImageError : std::runtime_error {
  explicit ImageError(const std::string& what, int systemError = 0)
      : std::runtime_error(what), systemError(systemError) {}
  bool diskFull() const;

  int systemError;  // errno of a failed write, 0 when none
};

struct DumpSummary {
  size_t files = 0;
  size_t directories = 0;
  std::vector<std::string> spans;  // host paths of the span files written, in order
};

// compressionLevel 0 writes no compression filter, any other level LZ4.
// Loading reads any filter libarchive knows (images of earlier builds are
// gzip). A write that fails (the image's disk is full: diskFull()) throws
// and leaves what was written of the image where it is. With a span size
// the image file holds that many bytes at most and the rest goes on into
// span files (image_spans.h); span files of an earlier image at the same
// path are removed first, whatever the span size.
DumpSummary dumpPartitionImage(const std::string& partitionRoot, const std::string& imagePath,
                               int compressionLevel, std::uint64_t spanSize = 0);

// Reads the whole image first, the image file and its span files as one;
// only a good image replaces the partition's contents. Throws ImageError
// when the file is not an image of ours or is damaged (a span missing); the
// partition is then untouched.
DumpSummary loadPartitionImage(const std::string& imagePath, const std::string& partitionRoot);

}  // namespace sim
