#include "nt_loader.h"

#include <filesystem>
#include <optional>

#include "host/codepage.h"
#include "host/host_files.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

bool isArcPath(const std::string& key) {
  const std::string upper = toUpperAscii(key);
  return upper.rfind("MULTI(", 0) == 0 || upper.rfind("SCSI(", 0) == 0 ||
         upper.rfind("SIGNATURE(", 0) == 0;
}

size_t defaultIndex(const BootIni& ini, Trace& trace) {
  for (size_t i = 0; i < ini.systems.size(); ++i) {
    if (equalsIgnoringCase(ini.systems[i].key, ini.defaultKey)) return i;
  }
  trace.stage("NT loader: default \"" + cp936ToUtf8(ini.defaultKey) +
              "\" is not listed in [operating systems]; the first entry is the default");
  return 0;
}

void showMenu(const BootIni& ini, size_t highlighted, Trace& trace) {
  trace.add(TraceKind::kScreen, "Please select the operating system to start:");
  trace.add(TraceKind::kScreen, "");
  for (size_t i = 0; i < ini.systems.size(); ++i) {
    trace.add(TraceKind::kScreen, std::string(i == highlighted ? "  > " : "    ") +
                                      std::to_string(i + 1) + ". " +
                                      cp936ToUtf8(ini.systems[i].description));
  }
  trace.add(TraceKind::kScreen, "");
  trace.add(TraceKind::kScreen,
            "Use the up and down arrow keys to move the highlight to your choice.");
  trace.add(TraceKind::kScreen, "Press ENTER to choose.");
  if (*ini.timeout > 0) {
    trace.add(TraceKind::kScreen,
              "Seconds until highlighted choice will be started automatically: " +
                  std::to_string(*ini.timeout));
  }
}

size_t choose(const BootIni& ini, size_t byDefault, ScriptedUser& user, Trace& trace) {
  std::optional<int> choice = user.nextBootChoice();
  if (!choice) {
    trace.stage(*ini.timeout > 0
                    ? "NT loader: no key pressed; the countdown starts the default"
                    : "NT loader: the menu waits; the user presses ENTER on the default");
    return byDefault;
  }
  if (*choice < 1 || static_cast<size_t>(*choice) > ini.systems.size()) {
    trace.stage("NT loader: there is no entry " + std::to_string(*choice) +
                "; the user takes the default");
    return byDefault;
  }
  trace.stage("NT loader: the user chooses entry " + std::to_string(*choice));
  return static_cast<size_t>(*choice - 1);
}

// "C:\Avldr.bin" -> the file on the active partition, whatever letter the
// key names: the loader reads boot-sector files from its own partition. "C:\" alone
// names the saved boot sector of an earlier system.
std::string bootSectorFile(const std::string& key) {
  size_t colon = key.find(':');
  std::string path = colon == std::string::npos ? key : key.substr(colon + 1);
  if (path.empty() || path == "\\") path = "\\BOOTSECT.DOS";
  return path;
}

// Microsoft documents the timeout as 0 to 999 seconds, or -1 to wait; a
// value outside that, like one that is no number, is refused.
std::optional<std::string> timeoutRefusal(const BootIni& ini) {
  if (!ini.timeoutText) return "boot.ini's [boot loader] has no timeout";
  const std::string quoted = "boot.ini's timeout \"" + cp936ToUtf8(*ini.timeoutText) + "\"";
  if (!ini.timeout) return quoted + " is not a number of seconds";
  if (*ini.timeout == -1 || (*ini.timeout >= 0 && *ini.timeout <= 999)) return std::nullopt;
  return quoted + " is not a number of seconds from 0 to 999, nor -1";
}

}  // namespace

LoaderDecision runNtLoader(const MachineDir& machine, ScriptedUser& user, Trace& trace) {
  const DriveEntry system = machine.config().system();
  const std::string root = machine.hostDir(system);
  const std::string where = describePartition(system);
  const std::string windows =
      "multi(0)disk(0)rdisk(0)partition(" + std::to_string(system.partition) + ")\\WINDOWS";
  LoaderDecision decision;
  auto iniPath = findIgnoringCase(root, "boot.ini");
  if (!iniPath) {
    trace.stage("NT loader: boot.ini is missing on " + where + "; it starts Windows from " +
                "\\WINDOWS of " + where);
    decision.entry.key = windows;
    return decision;
  }
  BootIni ini = parseBootIni(readWholeFile(*iniPath));
  trace.stage("NT loader: boot.ini of " + where + ": timeout=" +
              (ini.timeoutText ? cp936ToUtf8(*ini.timeoutText) : std::string("(none)")) +
              " default=" + cp936ToUtf8(ini.defaultKey) + ", " +
              std::to_string(ini.systems.size()) + " entries");
  if (std::optional<std::string> refusal = timeoutRefusal(ini)) {
    decision.kind = LoaderDecision::Kind::kRefused;
    decision.refusal = *refusal;
    trace.stage("NT loader: " + decision.refusal +
                "; what the loader does then is not documented (only 0 to 999 seconds and -1 "
                "are: 0 starts the default at once, -1 waits), so the simulation refuses this "
                "machine");
    return decision;
  }
  if (ini.systems.empty()) {
    trace.stage(
        "NT loader: [operating systems] lists nothing; it starts Windows from \\WINDOWS "
        "of " +
        where);
    decision.entry.key = windows;
    return decision;
  }

  size_t index = defaultIndex(ini, trace);
  if (*ini.timeout == 0) {
    trace.stage("NT loader: timeout 0, the default starts at once");
  } else {
    showMenu(ini, index, trace);
    index = choose(ini, index, user, trace);
  }
  decision.entry = ini.systems[index];
  trace.stage("NT loader: starts " + cp936ToUtf8(decision.entry.key) + " \"" +
              cp936ToUtf8(decision.entry.description) + "\"");

  if (isArcPath(decision.entry.key)) return decision;
  decision.kind = LoaderDecision::Kind::kBootSectorFile;
  auto host = resolveInside(root, bootSectorFile(decision.entry.key));
  decision.bootSectorPath = host ? *host : (fs::path(root) / "missing").string();
  return decision;
}

}  // namespace sim
