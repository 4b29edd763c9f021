#include "ghost_image.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_attributes.h"
#include "host/host_files.h"
#include "image_spans.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

constexpr const char* kMarkerName = "PELLUCOR-SIM-IMAGE";
constexpr const char* kMarkerText = "simulated partition image, format 1\n";
constexpr const char* kAttributeKey = "user.DOSATTRIB";

struct WriteArchiveDeleter {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct ReadArchiveDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct EntryDeleter {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};
using WriteArchive = std::unique_ptr<archive, WriteArchiveDeleter>;
using ReadArchive = std::unique_ptr<archive, ReadArchiveDeleter>;
using Entry = std::unique_ptr<archive_entry, EntryDeleter>;

void check(archive* a, int rc, const std::string& what) {
  if (rc < ARCHIVE_WARN) {
    const char* text = archive_error_string(a);
    throw ImageError(what + ": " + (text ? text : "archive error"), archive_errno(a));
  }
}

void writeEntry(archive* a, const std::string& name, bool directory, const std::string& content,
                unsigned attrs, time_t mtime) {
  Entry entry(archive_entry_new());
  archive_entry_set_pathname(entry.get(), name.c_str());
  archive_entry_set_filetype(entry.get(), directory ? AE_IFDIR : AE_IFREG);
  archive_entry_set_perm(entry.get(), directory ? 0755 : ((attrs & kReadOnly) ? 0444 : 0644));
  archive_entry_set_size(entry.get(), directory ? 0 : static_cast<la_int64_t>(content.size()));
  archive_entry_set_mtime(entry.get(), mtime, 0);
  char text[16];
  int length = std::snprintf(text, sizeof(text), "0x%x", attrs & (kReadOnly | kHidden | kSystem));
  archive_entry_xattr_add_entry(entry.get(), kAttributeKey, text, static_cast<size_t>(length));
  check(a, archive_write_header(a, entry.get()), "writing " + name);
  if (!directory && !content.empty()) {
    if (archive_write_data(a, content.data(), content.size()) < 0)
      check(a, ARCHIVE_FATAL, "writing " + name);
  }
}

struct ImageItem {
  std::string name;  // '/' separated, relative
  bool directory = false;
  std::string content;
  unsigned attrs = 0;
  time_t mtime = 0;
};

bool safeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
  for (const auto& part : fs::path(name)) {
    if (part == "..") return false;
  }
  return true;
}

unsigned attributesOf(archive_entry* entry) {
  unsigned attrs = 0;
  archive_entry_xattr_reset(entry);
  const char* name = nullptr;
  const void* value = nullptr;
  size_t size = 0;
  while (archive_entry_xattr_next(entry, &name, &value, &size) == ARCHIVE_OK) {
    if (name && std::strcmp(name, kAttributeKey) == 0) {
      std::string text(static_cast<const char*>(value), size);
      attrs = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 0));
    }
  }
  return attrs & (kReadOnly | kHidden | kSystem);
}

// The image file and its span files, read one after the other as one
// stream.
class SpannedReader {
 public:
  explicit SpannedReader(const std::string& imagePath) : files_{imagePath} {
    for (const std::string& span : existingSpanFiles(imagePath)) files_.push_back(span);
  }
  ~SpannedReader() { closeCurrent(); }
  SpannedReader(const SpannedReader&) = delete;
  SpannedReader& operator=(const SpannedReader&) = delete;

  static la_ssize_t read(archive* a, void* self, const void** buffer) {
    return static_cast<SpannedReader*>(self)->next(a, buffer);
  }
  static int close(archive*, void* self) {
    static_cast<SpannedReader*>(self)->closeCurrent();
    return ARCHIVE_OK;
  }

 private:
  la_ssize_t next(archive* a, const void** buffer) {
    *buffer = buffer_.data();
    for (;;) {
      if (fd_ < 0) {
        if (nextFile_ == files_.size()) return 0;
        fd_ = ::open(files_[nextFile_].c_str(), O_RDONLY);
        if (fd_ < 0) {
          archive_set_error(a, errno, "opening %s", files_[nextFile_].c_str());
          return -1;
        }
        ++nextFile_;
      }
      const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
      if (got < 0) {
        archive_set_error(a, errno, "reading the image");
        return -1;
      }
      if (got > 0) return got;
      closeCurrent();
    }
  }

  void closeCurrent() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::vector<std::string> files_;
  std::size_t nextFile_ = 0;
  int fd_ = -1;
  std::vector<char> buffer_ = std::vector<char>(64 * 1024);
};

std::vector<ImageItem> readImage(const std::string& imagePath) {
  SpannedReader reader(imagePath);
  ReadArchive a(archive_read_new());
  archive_read_support_filter_all(a.get());
  archive_read_support_format_tar(a.get());
  if (archive_read_open(a.get(), &reader, nullptr, &SpannedReader::read, &SpannedReader::close) !=
      ARCHIVE_OK) {
    throw ImageError("not an image file");
  }
  std::vector<ImageItem> items;
  bool sawMarker = false;
  archive_entry* entry = nullptr;
  for (;;) {
    int rc = archive_read_next_header(a.get(), &entry);
    if (rc == ARCHIVE_EOF) break;
    if (rc < ARCHIVE_WARN)
      throw ImageError(sawMarker ? "the image is damaged" : "not an image file");
    std::string name = archive_entry_pathname(entry);
    if (!sawMarker) {
      if (name != kMarkerName) throw ImageError("not an image file");
      sawMarker = true;
      archive_read_data_skip(a.get());
      continue;
    }
    while (!name.empty() && name.back() == '/') name.pop_back();
    if (!safeName(name)) throw ImageError("the image names a path outside the partition: " + name);
    ImageItem item;
    item.name = name;
    item.directory = archive_entry_filetype(entry) == AE_IFDIR;
    item.attrs = attributesOf(entry);
    item.mtime = archive_entry_mtime(entry);
    if (!item.directory) {
      if (archive_entry_filetype(entry) != AE_IFREG) throw ImageError("unexpected entry " + name);
      char buffer[64 * 1024];
      for (;;) {
        la_ssize_t n = archive_read_data(a.get(), buffer, sizeof(buffer));
        if (n < 0) throw ImageError("the image is damaged");
        if (n == 0) break;
        item.content.append(buffer, static_cast<size_t>(n));
      }
    }
    items.push_back(std::move(item));
  }
  if (!sawMarker) throw ImageError("not an image file");
  return items;
}

// A symbolic link in a partition is not the partition's: the Wine prefix of
// the program under test links its own windows folder into partition 1, and
// a dump or a load must neither copy that tree nor destroy the link.
void clearDirectory(const std::string& root) {
  for (const auto& entry : fs::directory_iterator(root)) {
    if (!entry.is_symlink()) fs::remove_all(entry.path());
  }
}

// Writes the archive's bytes into the image file and, past the span size,
// into its span files.
class SpannedFile {
 public:
  SpannedFile(std::string imagePath, std::uint64_t spanSize)
      : imagePath_(std::move(imagePath)), spanSize_(spanSize) {}
  ~SpannedFile() { closeCurrent(); }
  SpannedFile(const SpannedFile&) = delete;
  SpannedFile& operator=(const SpannedFile&) = delete;

  static int open(archive* a, void* self) { return static_cast<SpannedFile*>(self)->start(a); }
  static la_ssize_t write(archive* a, void* self, const void* buffer, size_t length) {
    return static_cast<SpannedFile*>(self)->append(a, static_cast<const char*>(buffer), length);
  }
  static int close(archive*, void* self) {
    return static_cast<SpannedFile*>(self)->closeCurrent() ? ARCHIVE_OK : ARCHIVE_FATAL;
  }

  const std::vector<std::string>& spans() const { return spans_; }

 private:
  int start(archive* a) { return openFile(a, imagePath_) ? ARCHIVE_OK : ARCHIVE_FATAL; }

  la_ssize_t append(archive* a, const char* data, size_t length) {
    size_t done = 0;
    while (done < length) {
      if (spanSize_ != 0 && inCurrent_ == spanSize_) {
        if (!closeCurrent()) return fail(a, "closing " + current_);
        const fs::path image(imagePath_);
        const std::string span =
            (image.parent_path() /
             spanFileName(image.filename().string(), static_cast<int>(spans_.size()) + 1))
                .string();
        if (!openFile(a, span)) return -1;
        spans_.push_back(span);
      }
      size_t chunk = length - done;
      if (spanSize_ != 0)
        chunk = static_cast<size_t>(std::min<std::uint64_t>(chunk, spanSize_ - inCurrent_));
      const ssize_t written = ::write(fd_, data + done, chunk);
      if (written < 0) return fail(a, "writing " + current_);
      done += static_cast<size_t>(written);
      inCurrent_ += static_cast<std::uint64_t>(written);
    }
    return static_cast<la_ssize_t>(length);
  }

  bool openFile(archive* a, const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd_ < 0) {
      fail(a, "opening " + path);
      return false;
    }
    current_ = path;
    inCurrent_ = 0;
    return true;
  }

  bool closeCurrent() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

  la_ssize_t fail(archive* a, const std::string& what) {
    const int error = errno;
    archive_set_error(a, error, "%s: %s", what.c_str(), std::strerror(error));
    return -1;
  }

  std::string imagePath_;
  std::uint64_t spanSize_;
  std::vector<std::string> spans_;
  std::string current_;
  std::uint64_t inCurrent_ = 0;
  int fd_ = -1;
};

}  // namespace

bool ImageError::diskFull() const { return systemError == ENOSPC; }

DumpSummary dumpPartitionImage(const std::string& partitionRoot, const std::string& imagePath,
                               int compressionLevel, std::uint64_t spanSize) {
  for (const std::string& span : existingSpanFiles(imagePath)) fs::remove(span);
  SpannedFile file(imagePath, spanSize);
  WriteArchive a(archive_write_new());
  check(a.get(), archive_write_set_format_pax_restricted(a.get()), "image format");
  // The stand-in need not compress like the real tool: whatever level -z
  // asks for, LZ4 at its fastest keeps a partition of some hundred MB to
  // seconds (gzip -9 took over a minute).
  if (compressionLevel > 0) check(a.get(), archive_write_add_filter_lz4(a.get()), "compression");
  // No padding after the last byte, as for a file opened by name.
  check(a.get(), archive_write_set_bytes_in_last_block(a.get(), 1), "image format");
  check(a.get(),
        archive_write_open(a.get(), &file, &SpannedFile::open, &SpannedFile::write,
                           &SpannedFile::close),
        "opening " + imagePath);
  writeEntry(a.get(), kMarkerName, false, kMarkerText, 0, 0);

  DumpSummary summary;
  for (auto it = fs::recursive_directory_iterator(partitionRoot);
       it != fs::recursive_directory_iterator(); ++it) {
    const std::string host = it->path().string();
    if (it->is_symlink()) {
      it.disable_recursion_pending();
      continue;
    }
    std::error_code ec;
    if (fs::equivalent(host, imagePath, ec)) continue;  // never the image into itself
    const std::string name = fs::relative(it->path(), partitionRoot).generic_string();
    struct stat st {};
    ::stat(host.c_str(), &st);
    const bool directory = it->is_directory();
    writeEntry(a.get(), name, directory, directory ? std::string() : readWholeFile(host),
               readHostAttributes(host).value_or(0), st.st_mtime);
    ++(directory ? summary.directories : summary.files);
  }
  check(a.get(), archive_write_close(a.get()), "closing " + imagePath);
  summary.spans = file.spans();
  return summary;
}

DumpSummary loadPartitionImage(const std::string& imagePath, const std::string& partitionRoot) {
  const std::vector<ImageItem> items = readImage(imagePath);
  clearDirectory(partitionRoot);
  DumpSummary summary;
  for (const auto& item : items) {
    const fs::path host = fs::path(partitionRoot) / item.name;
    fs::create_directories(host.parent_path());
    if (item.directory) {
      fs::create_directories(host);
      ++summary.directories;
    } else {
      writeWholeFile(host.string(), item.content);
      ++summary.files;
    }
  }
  // Attributes and times last: a read-only directory entry must not stop
  // the files inside it from being written.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const fs::path host = fs::path(partitionRoot) / it->name;
    if (!writeHostAttributes(host.string(), it->attrs))
      throw ImageError("cannot set attributes of " + host.string());
    struct timespec times[2] = {{it->mtime, 0}, {it->mtime, 0}};
    ::utimensat(AT_FDCWD, host.c_str(), times, 0);
  }
  return summary;
}

}  // namespace sim
