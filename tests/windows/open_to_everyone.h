// Gives a file or folder on the test machine an access list of Everyone
// full control, as a data volume formatted by XP has it. Wine keeps no
// lists: it turns this one into a Unix mode writable for everyone, and
// reports that back as Everyone may change it.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

namespace pellucor::test {

inline void openToEveryone(const std::string& path) {
  BYTE everyone[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof everyone;
  ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size));
  BYTE buffer[256];
  const PACL list = reinterpret_cast<PACL>(buffer);
  ASSERT_TRUE(InitializeAcl(list, sizeof buffer, ACL_REVISION));
  ASSERT_TRUE(AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, everyone));
  SECURITY_DESCRIPTOR descriptor;
  ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE));
  ASSERT_TRUE(SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, &descriptor));
}

}  // namespace pellucor::test
