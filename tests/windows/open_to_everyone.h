// Gives a file or folder on the test machine an access list of Everyone
// full control, as a data volume formatted by XP has it. Wine keeps no
// lists: it turns this one into a Unix mode writable for everyone, and
// reports that back as Everyone may change it.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/file_security.h"

namespace pellucor::test {

inline void openToEveryone(const std::string& path) {
  AccessListBuffer list;
  list.allow(wellKnownSid(WinWorldSid), FILE_ALL_ACCESS, 0);
  OwnedDescriptor descriptor(nullptr, list.build(), false);
  ASSERT_EQ(setFileSecurity(path, DACL_SECURITY_INFORMATION, descriptor.get()),
            static_cast<DWORD>(ERROR_SUCCESS));
}

}  // namespace pellucor::test
