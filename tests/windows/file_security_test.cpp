// The Win32 side of the access rules: the descriptors handed to the system
// when a file or folder is taken over, read back through the seam with the
// system's own functions; the translation of descriptors the system hands
// out; and what the real calls do on the test machine. Wine keeps no
// access lists (it maps them to Unix modes and reports the file's Unix
// owner), so what Windows would store is shown by the seam, and what the
// staging under Wine meets by the real calls.
#include "platform/file_security.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "staging/access_rules.h"
#include "staging/system_access_control.h"
#include "tests/windows/test_machine.h"

namespace pellucor::test {
namespace {

// One call of the setter, the descriptor copied out as the system reads it.
struct SetCall {
  std::string path;
  SECURITY_INFORMATION what = 0;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  bool ownerIsAdministrators = false;
  bool ownerPresent = false;
  bool listPresent = false;
  struct Ace {
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
    WELL_KNOWN_SID_TYPE account;
  };
  std::vector<Ace> aces;
};

WELL_KNOWN_SID_TYPE accountOf(PSID sid) {
  for (const auto type :
       {WinLocalSystemSid, WinBuiltinAdministratorsSid, WinBuiltinUsersSid, WinWorldSid}) {
    if (IsWellKnownSid(sid, type)) return type;
  }
  return WinNullSid;
}

SetCall copyOf(const std::string& path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR sd) {
  SetCall call;
  call.path = path;
  call.what = what;
  DWORD revision = 0;
  GetSecurityDescriptorControl(sd, &call.control, &revision);
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  GetSecurityDescriptorOwner(sd, &owner, &defaulted);
  call.ownerPresent = owner != nullptr;
  call.ownerIsAdministrators =
      owner != nullptr && IsWellKnownSid(owner, WinBuiltinAdministratorsSid);
  BOOL present = FALSE;
  PACL list = nullptr;
  GetSecurityDescriptorDacl(sd, &present, &list, &defaulted);
  call.listPresent = present && list != nullptr;
  if (call.listPresent) {
    for (DWORD i = 0; i < list->AceCount; ++i) {
      void* raw = nullptr;
      GetAce(list, i, &raw);
      auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
      call.aces.push_back(
          {ace->Header.AceType, ace->Header.AceFlags, ace->Mask, accountOf(&ace->SidStart)});
    }
  }
  return call;
}

struct Recorder {
  std::vector<SetCall> calls;
  DWORD failWith = ERROR_SUCCESS;
  FileSecuritySetter setter() {
    return [this](const std::string& path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR sd) {
      calls.push_back(copyOf(path, what, sd));
      return failWith;
    };
  }
};

TEST(FileSecuritySeam, TakingOverSetsTheOwnerThenTheProtectedList) {
  const struct {
    ObjectKind kind;
    BYTE entryFlags;
  } cases[] = {{ObjectKind::File, 0},
               {ObjectKind::Folder, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE}};
  for (const auto& c : cases) {
    Recorder recorder;
    SystemAccessControl access(recorder.setter());
    access.apply("C:\\ghost\\ghost.bat", administratorsOnly(c.kind));
    ASSERT_EQ(recorder.calls.size(), 2u);

    const SetCall& owner = recorder.calls[0];
    EXPECT_EQ(owner.path, "C:\\ghost\\ghost.bat");
    EXPECT_EQ(owner.what, static_cast<SECURITY_INFORMATION>(OWNER_SECURITY_INFORMATION));
    EXPECT_TRUE(owner.ownerIsAdministrators);
    EXPECT_FALSE(owner.listPresent);

    const SetCall& list = recorder.calls[1];
    EXPECT_EQ(list.what, static_cast<SECURITY_INFORMATION>(DACL_SECURITY_INFORMATION |
                                                           PROTECTED_DACL_SECURITY_INFORMATION));
    EXPECT_NE(list.control & SE_DACL_PROTECTED, 0);
    EXPECT_FALSE(list.ownerPresent);
    ASSERT_EQ(list.aces.size(), 3u);
    const SetCall::Ace expected[] = {
        {ACCESS_ALLOWED_ACE_TYPE, c.entryFlags, FILE_ALL_ACCESS, WinLocalSystemSid},
        {ACCESS_ALLOWED_ACE_TYPE, c.entryFlags, FILE_ALL_ACCESS, WinBuiltinAdministratorsSid},
        {ACCESS_ALLOWED_ACE_TYPE, c.entryFlags, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE,
         WinBuiltinUsersSid}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(list.aces[i].type, expected[i].type) << i;
      EXPECT_EQ(list.aces[i].flags, expected[i].flags) << i;
      EXPECT_EQ(list.aces[i].mask, expected[i].mask) << i;
      EXPECT_EQ(list.aces[i].account, expected[i].account) << i;
    }
  }
}

TEST(FileSecuritySeam, AnOwnerThatCannotBeSetStopsBeforeTheList) {
  Recorder recorder;
  recorder.failWith = ERROR_ACCESS_DENIED;
  SystemAccessControl access(recorder.setter());
  try {
    access.apply("C:\\ghost", administratorsOnly(ObjectKind::Folder));
    FAIL() << "no error";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("C:\\ghost"), std::string::npos) << e.what();
  }
  EXPECT_EQ(recorder.calls.size(), 1u);
}

// A descriptor made here with the system's functions, as a limited user's
// folder could carry it.
TEST(DescribeSecurity, AccountsKindsAndFlagsOfADescriptor) {
  const SidBytes users = wellKnownSid(WinBuiltinUsersSid);
  const SidBytes everyone = wellKnownSid(WinWorldSid);
  const SidBytes administrators = wellKnownSid(WinBuiltinAdministratorsSid);
  const SidBytes me = runningUserSid();
  std::vector<BYTE> buffer(1024);
  const PACL list = reinterpret_cast<PACL>(buffer.data());
  ASSERT_TRUE(InitializeAcl(list, static_cast<DWORD>(buffer.size()), ACL_REVISION));
  ASSERT_TRUE(AddAccessDeniedAceEx(list, ACL_REVISION, 0, FILE_WRITE_DATA,
                                   const_cast<BYTE*>(users.data())));
  ASSERT_TRUE(AddAccessAllowedAceEx(list, ACL_REVISION, INHERITED_ACE | CONTAINER_INHERIT_ACE,
                                    FILE_ALL_ACCESS, const_cast<BYTE*>(everyone.data())));
  ASSERT_TRUE(AddAccessAllowedAceEx(list, ACL_REVISION, 0, FILE_GENERIC_READ,
                                    const_cast<BYTE*>(me.data())));
  ASSERT_TRUE(AddAccessAllowedAceEx(list, ACL_REVISION, 0, FILE_ALL_ACCESS,
                                    const_cast<BYTE*>(administrators.data())));

  const ObjectSecurity described =
      describeSecurity(const_cast<BYTE*>(users.data()), list, SE_DACL_PROTECTED, me);
  EXPECT_EQ(described.owner, Trustee::Users);
  EXPECT_TRUE(described.hasAccessList);
  EXPECT_TRUE(described.listProtected);
  const std::vector<AccessEntry> expected = {
      {Trustee::Users, EntryKind::Deny, FILE_WRITE_DATA, 0},
      {Trustee::Everyone, EntryKind::Allow, FILE_ALL_ACCESS, INHERITED_ACE | CONTAINER_INHERIT_ACE},
      {Trustee::RunningUser, EntryKind::Allow, FILE_GENERIC_READ, 0},
      {Trustee::Administrators, EntryKind::Allow, FILE_ALL_ACCESS, 0}};
  EXPECT_EQ(described.entries, expected);

  const ObjectSecurity nullList = describeSecurity(const_cast<BYTE*>(me.data()), nullptr, 0, me);
  EXPECT_EQ(nullList.owner, Trustee::RunningUser);
  EXPECT_FALSE(nullList.hasAccessList);
  EXPECT_FALSE(nullList.listProtected);
}

// What the staging meets under Wine: files and folders the program makes
// and those it has given the list are its own, so nothing is announced as
// taken over in the staging tests and the whole cycles.
TEST(FileSecurityOnTheTestMachine, WhatTheProgramMakesIsJudgedItsOwn) {
  wipeDrive('C');
  SystemAccessControl access;
  EXPECT_TRUE(access.keepsAccessLists("C:\\"));
  EXPECT_TRUE(access.runningUserIsAdministrator());

  writeFile("C:\\plain.bin", "x");
  access.makeFolder("C:\\ghost", administratorsOnly(ObjectKind::Folder));
  writeFile("C:\\ghost\\ghost.bat", "@echo off\r\n");
  access.apply("C:\\ghost\\ghost.bat", administratorsOnly(ObjectKind::File));
  for (const char* path : {"C:\\plain.bin", "C:\\ghost", "C:\\ghost\\ghost.bat"}) {
    const auto found = access.find(path);
    ASSERT_TRUE(found) << path;
    EXPECT_FALSE(found->isReparsePoint) << path;
    EXPECT_EQ(judgeStagedItem(found->security, found->isReparsePoint, true),
              TakeOverVerdict::FineAsIs)
        << path;
  }
  EXPECT_TRUE(access.find("C:\\ghost")->isFolder);
  EXPECT_FALSE(access.find("C:\\missing"));
  // Written to again after the list was set.
  writeFile("C:\\ghost\\ghost.bat", "@echo off\r\n\r\n");
  EXPECT_EQ(readFile("C:\\ghost\\ghost.bat"), "@echo off\r\n\r\n");
}

TEST(FileSecurityOnTheTestMachine, AFolderThatCannotBeMadeNamesIt) {
  wipeDrive('C');
  SystemAccessControl access;
  try {
    access.makeFolder("C:\\no\\such", administratorsOnly(ObjectKind::Folder));
    FAIL() << "no error";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("C:\\no\\such"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace pellucor::test
