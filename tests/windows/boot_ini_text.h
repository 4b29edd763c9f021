// boot.ini texts of a Windows XP machine, as the tests of staging and undo
// write them and expect them back.
#pragma once

#include <string>

namespace pellucor::test {

inline const std::string kXpDefault = "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS";

// An XP boot.ini; `entryValue`, when given, is the stored value of the
// "C:\Avldr.bin" line at the end of the operating systems.
inline std::string xpBootIni(const std::string& timeout = "30",
                             const std::string& defaultEntry = kXpDefault,
                             const std::string& entryValue = "") {
  std::string text =
      "[boot loader]\r\n"
      "timeout=" +
      timeout +
      "\r\n"
      "default=" +
      defaultEntry +
      "\r\n"
      "[operating systems]\r\n"
      "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" "
      "/noexecute=optin /fastdetect\r\n";
  if (!entryValue.empty()) text += "C:\\Avldr.bin=" + entryValue + "\r\n";
  return text;
}

}  // namespace pellucor::test
