#include "staging/payload_status.h"

namespace pellucor {

std::string payloadStatus(HMODULE module) {
  HRSRC resource = FindResourceA(module, "PAYLOADSTATUS", MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!data) return "";
  std::string text(data, SizeofResource(module, resource));
  const auto end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

bool mayStage(HMODULE module) {
  if (payloadStatus(module) == "complete") return true;
  char value[8] = {};
  const DWORD length = GetEnvironmentVariableA(kSimulatedMachineVariable, value, sizeof value);
  return length == 1 && value[0] == '1';
}

}  // namespace pellucor
