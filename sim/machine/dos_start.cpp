#include "dos_start.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "compressed_mark.h"
#include "dos/batch_interpreter.h"
#include "dos/host_file_system.h"
#include "dos_machine.h"
#include "drive_holding.h"
#include "host/codepage.h"
#include "host/host_files.h"
#include "machine_events.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

// What CONFIG.SYS's SHELL= line gives the primary COMMAND.COM: the file
// %COMSPEC% names, and the environment size of its /E: switch.
struct PrimaryShell {
  std::string comspec = "A:\\COMMAND.COM";
  std::size_t environmentSize = kDefaultEnvironmentSize;
};

void readShellLine(const std::string& value, PrimaryShell& shell, Trace& trace) {
  std::istringstream words(value);
  std::string word;
  if (words >> word) shell.comspec = word;
  while (words >> word) {
    const std::string upper = toUpperAscii(word);
    if (upper.rfind("/E:", 0) == 0) {
      shell.environmentSize = environmentSizeFromSwitch(std::atol(upper.c_str() + 3));
    }
  }
  trace.stage("CONFIG.SYS: the shell is " + cp936ToUtf8(shell.comspec) + ", environment " +
              std::to_string(shell.environmentSize) + " bytes");
}

PrimaryShell runConfigSys(const DosMachine& dos) {
  PrimaryShell shell;
  auto config = findIgnoringCase(dos.floppyDir, "CONFIG.SYS");
  if (!config) {
    dos.trace.stage("CONFIG.SYS: none");
    return shell;
  }
  std::istringstream lines(readWholeFile(*config));
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    dos.trace.commandCp936("[A:\\CONFIG.SYS] " + line);
    size_t equals = line.find('=');
    const std::string key = toUpperAscii(line.substr(0, equals));
    if (equals != std::string::npos && key == "SHELL") {
      readShellLine(line.substr(equals + 1), shell, dos.trace);
      continue;
    }
    if (equals == std::string::npos || (key != "DEVICE" && key != "DEVICEHIGH")) continue;
    std::istringstream value(line.substr(equals + 1));
    std::string driver;
    value >> driver;
    std::string name = driver.substr(
        driver.find_last_of("\\:") == std::string::npos ? 0 : driver.find_last_of("\\:") + 1);
    if (!findIgnoringCase(dos.floppyDir, name)) dos.trace.screenCp936("Bad or missing " + driver);
  }
  return shell;
}

bool isEcho(const std::string& command) {
  if (toUpperAscii(command.substr(0, 4)) != "ECHO") return false;
  return command.size() == 4 || command[4] == ' ' || command[4] == '.';
}

TraceSink traceSinkFor(Trace& trace) {
  return [&trace](const TraceEvent& event) {
    const std::string where =
        event.batchFile.empty() ? std::string() : "[" + event.batchFile + "] ";
    switch (event.kind) {
      case TraceEvent::Kind::kCommand:
        // Each turn of a FOR shows again as the (if) it runs, and an echo as
        // the line it prints: leave both out to keep the trace readable.
        if (event.text.rfind("(for) ", 0) == 0 || isEcho(event.text)) break;
        trace.commandCp936(where + event.text);
        break;
      case TraceEvent::Kind::kOutput:
        if (event.redirectedTo.empty()) trace.screenCp936(event.text);
        break;
      case TraceEvent::Kind::kBadCommand:
        trace.screenCp936("Bad command or file name");
        trace.stage("DOS: " + cp936ToUtf8(where + event.text) + " is not found");
        break;
      case TraceEvent::Kind::kMissingStandIn:
        trace.stage("DOS: no stand-in for " + cp936ToUtf8(event.text) + "; taken as exit code 0");
        break;
      case TraceEvent::Kind::kNote:
        trace.stage("DOS: " + cp936ToUtf8(where + event.text));
        break;
      case TraceEvent::Kind::kProgram:
        break;
    }
  };
}

// The driver of a machine set to fail on compressed files fails on an NTFS
// file that carries the compressed mark of its own. A partition marked
// compressed as a whole does not count here: the simulator cannot tell which
// of its files were written before the setting, and taking all of them
// would leave nothing the program stored uncompressed to tell apart.
HostFileSystem::UnreadableFile compressedFilesOf(const MachineDir& machine, Trace& trace) {
  const fs::path root = fs::weakly_canonical(machine.root());
  return [&machine, root, &trace](const std::string& hostPath) {
    const bool onNtfs =
        driveHolding(machine, hostPath, [](const DriveEntry& drive) {
          return drive.kind == DriveKind::kFixed && drive.format == PartitionFormat::kNtfs;
        }).has_value();
    if (!onNtfs || !hasCompressedMark(hostPath)) return false;
    const fs::path path = fs::weakly_canonical(hostPath);
    trace.stage("NTFS driver: cannot read " + path.lexically_relative(root).string() +
                ", a compressed file (the machine is set so); Access denied");
    return true;
  };
}

}  // namespace

StartResult runDos(const MachineDir& machine, TempDir floppy, ScriptedUser& user, Trace& trace,
                   const StandInTable& standIns) {
  HostFileSystem fs;
  fs.setLongNames(false);  // MS-DOS itself serves 8.3 names only
  if (machine.config().compressedFilesUnreadable)
    fs.setUnreadable(compressedFilesOf(machine, trace));
  DosMachine dos(machine, fs, trace, user, floppy.path());
  trace.stage("MS-DOS 7.1 starts from A:");
  letterDosDrives(dos);
  const PrimaryShell shell = runConfigSys(dos);

  ShellSettings settings;
  settings.environmentSize = shell.environmentSize;
  settings.reloadFromComspec = true;
  BatchInterpreter interpreter(fs, traceSinkFor(trace), BatchLimits{}, settings);
  for (auto& [name, program] : standIns(dos)) interpreter.registerProgram(name, program);
  interpreter.environment()["COMSPEC"] = shell.comspec;
  interpreter.environment()["PROMPT"] = "$p$g";

  try {
    if (findIgnoringCase(floppy.path(), "AUTOEXEC.BAT")) {
      interpreter.runBatchFile("A:\\AUTOEXEC.BAT");
    } else {
      trace.stage("DOS: no AUTOEXEC.BAT");
    }
  } catch (const MachineRestart& restart) {
    return {StartEnd::kRestart, restart.how};
  } catch (const MachineWaits& waits) {
    return {StartEnd::kWaiting, waits.why};
  } catch (const BatchRunaway& runaway) {
    return {StartEnd::kWaiting, std::string("the scripts never end: ") + runaway.what()};
  } catch (const SystemHalted& halted) {
    return {StartEnd::kBootStopped, "DOS halts: " + halted.why};
  }
  const char drive = fs.currentDrive();
  return {StartEnd::kWaiting,
          std::string("the scripts end; DOS waits at the prompt ") + drive + ":\\>"};
}

}  // namespace sim
