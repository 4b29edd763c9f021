#include "ghost.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "dos/dos_attributes.h"
#include "ghost_command_line.h"
#include "ghost_image.h"
#include "host/host_files.h"
#include "image_spans.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

constexpr int kFailed = 1;

struct GhostError {
  std::string text;
};

std::string describe(const GhostLocation& location) {
  std::string text =
      std::to_string(location.disk) + ":" + std::to_string(location.partition) + location.file;
  if (location.imagePartition) text += ":" + std::to_string(*location.imagePartition);
  return text;
}

// The tool numbers disks in BIOS order from 1 and a disk's partitions as the
// machine does: the primary ones first, then the logical drives.
std::string partitionRoot(const DosMachine& dos, const GhostLocation& location, const char* role) {
  if (location.disk < 1 || location.disk > dos.machine.config().disks())
    throw GhostError{std::string("Invalid ") + role + " disk " + std::to_string(location.disk)};
  const std::string root = dos.machine.partitionDir(location.disk, location.partition);
  if (root.empty()) {
    throw GhostError{std::string("Invalid ") + role + " partition " +
                     std::to_string(location.disk) + ":" + std::to_string(location.partition)};
  }
  return root;
}

void leaveTool(const GhostCommand& command, Trace& trace, const char* completed) {
  trace.add(TraceKind::kScreen, completed);
  if (command.rebootAfter) {
    trace.stage("Ghost: -rb, the tool restarts the machine");
    throw MachineRestart{"the imaging tool (-rb)"};
  }
  if (command.exitAfter) {
    trace.stage("Ghost: -fx, the tool ends by itself");
    return;
  }
  trace.stage("Ghost: the tool stays on screen; the user presses Continue and quits it");
}

void confirm(const GhostCommand& command, Trace& trace, const char* question) {
  if (command.sure) return;
  trace.add(TraceKind::kScreen, question);
  trace.stage("Ghost: without -sure the tool asks; the user answers Yes");
}

// FAT keeps a file's time as the local time of the clock that wrote it, and
// Windows reads it as its own local time: an image written under DOS
// carries DOS's clock, off from Windows' by the machine's offset. NTFS keeps
// UTC; what the DOS tools make of DOS's clock there is not known, and the
// host's time stays.
void stampWithDosClock(const DosMachine& dos, const GhostLocation& destination,
                       const std::vector<std::string>& files) {
  const std::int64_t offset = dos.machine.config().dosClockOffsetSeconds;
  const auto partition = dos.machine.config().partition(destination.disk, destination.partition);
  if (offset == 0 || !partition || partition->format != PartitionFormat::kFat32) return;
  const auto stamped = fs::file_time_type::clock::now() + std::chrono::seconds(offset);
  for (const std::string& file : files) {
    std::error_code ec;
    fs::last_write_time(file, stamped, ec);
  }
  dos.trace.stage("Ghost: DOS's clock is " + clockOffsetText(offset) +
                  " from Windows' time; FAT keeps it, so the image's time is that far off");
}

// What the stand-in refuses to replace, for the image and each of its span
// files alike; attributes the host cannot read count as none.
bool isReadOnlyHiddenOrSystem(const std::string& hostPath) {
  return (readHostAttributes(hostPath).value_or(0) & (kReadOnly | kHidden | kSystem)) != 0;
}

void dump(DosMachine& dos, const GhostCommand& command) {
  if (!command.source.file.empty())
    throw GhostError{"The source of a partition dump is a partition"};
  const std::string source = partitionRoot(dos, command.source, "source");
  const std::string destinationRoot = partitionRoot(dos, command.destination, "destination");
  if (command.destination.file.empty()) throw GhostError{"No image file name given"};
  if (command.destination.disk == command.source.disk &&
      command.destination.partition == command.source.partition) {
    throw GhostError{"The image file cannot be written to the partition being imaged"};
  }
  auto image = resolveInside(destinationRoot, command.destination.file);
  if (!image) throw GhostError{"Path not found: " + describe(command.destination)};
  std::error_code ec;
  if (fs::is_directory(*image, ec)) throw GhostError{"The image file name names a directory"};
  if (fs::exists(*image, ec)) {
    // The tool's documentation promises to replace an image, not one that
    // is read-only, hidden or system; the stand-in does not guess.
    if (isReadOnlyHiddenOrSystem(*image)) {
      dos.trace.stage("Ghost: " + describe(command.destination) +
                      " exists read-only, hidden or system; replacing it is not documented, the "
                      "stand-in refuses");
      throw GhostError{"Unable to replace the image file " + describe(command.destination) +
                       ": it is read-only, hidden or system"};
    }
    confirm(command, dos.trace, "The image file exists. Overwrite? (Yes/No)");
  }
  for (const std::string& span : existingSpanFiles(*image)) {
    if (isReadOnlyHiddenOrSystem(span)) {
      dos.trace.stage("Ghost: the span file " + fs::path(span).filename().string() +
                      " of the image is read-only, hidden or system; the stand-in refuses");
      throw GhostError{"Unable to replace the span file " + fs::path(span).filename().string()};
    }
  }
  confirm(command, dos.trace, "Proceed with partition image creation? (Yes/No)");

  // The tool writes a new file through its own file-system code; the old
  // file's DOS attributes do not carry over.
  fs::remove(*image, ec);
  DumpSummary summary;
  try {
    summary =
        dumpPartitionImage(source, *image, command.compression, dos.machine.config().spanSizeBytes);
  } catch (const ImageError& error) {
    // What the real tool leaves of an image it could not finish is not
    // documented; the worse case is a cut-off image under the full name.
    const auto written = fs::file_size(*image, ec);
    const std::string left =
        ec ? std::string("no image file is left")
           : "the cut-off image (" + std::to_string(written) + " bytes) stays behind";
    if (!ec) stampWithDosClock(dos, command.destination, {*image});
    if (error.diskFull()) {
      dos.trace.stage("Ghost: the disk of " + describe(command.destination) +
                      " is full before the image is complete; " + left);
      throw GhostError{"Unable to write the image file: the destination disk is full"};
    }
    dos.trace.stage("Ghost: writing " + describe(command.destination) + " fails; " + left);
    throw GhostError{std::string("Unable to write the image file: ") + error.what()};
  }
  dos.trace.stage("Ghost: partition " + describe(command.source) + " written to " +
                  describe(command.destination) + " (" + std::to_string(summary.files) +
                  " files, " + std::to_string(summary.directories) + " directories, -z" +
                  std::to_string(command.compression) + ")");
  std::vector<std::string> written{*image};
  written.insert(written.end(), summary.spans.begin(), summary.spans.end());
  stampWithDosClock(dos, command.destination, written);
  if (!summary.spans.empty()) {
    std::string names;
    for (const std::string& span : summary.spans) names += " " + fs::path(span).filename().string();
    dos.trace.stage("Ghost: the image goes on in span files of " +
                    sizeText(dos.machine.config().spanSizeBytes) + " at most:" + names);
  }
  leaveTool(command, dos.trace, "Dump Completed Successfully");
}

void load(DosMachine& dos, const GhostCommand& command) {
  if (command.source.file.empty())
    throw GhostError{"The source of a partition load is an image file"};
  if (!command.source.imagePartition)
    throw GhostError{"No source partition was specified from image"};
  if (*command.source.imagePartition != 1) throw GhostError{"Invalid image source partition"};
  const std::string imageRoot = partitionRoot(dos, command.source, "source");
  const std::string destination = partitionRoot(dos, command.destination, "destination");
  if (!command.destination.file.empty())
    throw GhostError{"The destination of a partition load is a partition"};
  if (command.source.disk == command.destination.disk &&
      command.source.partition == command.destination.partition) {
    throw GhostError{"The image file lies on the destination partition"};
  }
  auto image = resolveInside(imageRoot, command.source.file);
  std::error_code ec;
  if (!image || !fs::is_regular_file(*image, ec))
    throw GhostError{"Unable to open image file " + describe(command.source)};
  confirm(command, dos.trace,
          "Proceed with partition restore? Destination partition will be permanently overwritten "
          "(Yes/No)");
  DumpSummary summary;
  try {
    summary = loadPartitionImage(*image, destination);
  } catch (const ImageError& error) {
    throw GhostError{std::string("Invalid image file ") + describe(command.source) + ": " +
                     error.what()};
  }
  dos.trace.stage("Ghost: partition " + describe(command.destination) + " replaced from " +
                  describe(command.source) + " (" + std::to_string(summary.files) + " files, " +
                  std::to_string(summary.directories) + " directories)");
  leaveTool(command, dos.trace, "Clone Completed Successfully");
}

}  // namespace

int runGhost(DosMachine& dos, ProgramContext& ctx) {
  // The banner, then the command line on a line of its own, as the
  // tool's first screen shows them.
  dos.trace.add(TraceKind::kScreen, "Symantec Ghost 11.0 (simulated)");
  dos.trace.add(TraceKind::kScreen, ctx.commandLine);
  try {
    std::string error;
    auto command = parseGhostCommandLine(ctx.args, error);
    if (!command) throw GhostError{error};
    if (command->mode == GhostCommand::Mode::kPartitionDump) {
      dump(dos, *command);
    } else {
      load(dos, *command);
    }
    return 0;
  } catch (const GhostError& error) {
    dos.trace.add(TraceKind::kScreen, "Ghost error: " + error.text);
    dos.trace.stage(
        "Ghost: the tool shows its error and waits; the user presses OK and the tool ends");
    return kFailed;
  }
}

}  // namespace sim
