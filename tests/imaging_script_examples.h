// The worked examples of the two imaging batch files, byte for byte: the
// image D:\Ghost\SysBak.gho on partition 2. The native tests hold the text
// builders to them, the Wine tests the files the main window writes.
#pragma once

#include "tests/imaging_script_bytes.h"

namespace pellucor::examples {

inline constexpr char kImagePath[] = "D:\\Ghost\\SysBak.gho";
inline constexpr int kImagePartition = 2;

// The restore menu's script. The record the boot-time side writes when its
// restore fails names the staging by pgid and the operation by pgop.
inline constexpr char kRestoreScript[] =
    "@echo off\r\n\r\n"
    "set pgid=01DB6C4F8E3A2B00\r\n\r\n"
    "set pgop=menu\r\n\r\n"
    "Ghost.exe -nousb -clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1 -sure -rb\r\n\r\n"
    "if errorlevel 1 set pgerr=1\r\n\r\n";
static_assert(sizeof kRestoreScript - 1 == 173);

// A staged restore: the same, as the operation "restore".
inline constexpr char kOneTimeRestoreScript[] =
    "@echo off\r\n\r\n"
    "set pgid=01DB6C4F8E3A2B00\r\n\r\n"
    "set pgop=restore\r\n\r\n"
    "Ghost.exe -nousb -clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1 -sure -rb\r\n\r\n"
    "if errorlevel 1 set pgerr=1\r\n\r\n";
static_assert(sizeof kOneTimeRestoreScript - 1 == 176);

// A backup over an image that exists: unlock, dump, lock read-only hidden.
// The exit status is read right after the dump: attrib sets its own.
inline constexpr char kBackupOverExistingImage[] =
    "@echo off\r\n\r\n"
    "set pgid=01DB6C4F8E3A2B00\r\n\r\n"
    "set pgop=backup\r\n\r\n"
    "for %%f in (c d e f g h i j k l m n o p q r s t u v w) do if exist "
    "%%f:\\Ghost\\SysBak.gho set gfile=%%f\r\n\r\n"
    "attrib -r -s -h %gfile%:\\Ghost\\SysBak.gho >nul 2>nul\r\n\r\n"
    "Ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho -z9 -sure -fro\r\n\r\n"
    "if errorlevel 1 set pgerr=1\r\n\r\n"
    "attrib +r +h %gfile%:\\Ghost\\SysBak.gho >nul 2>nul\r\n\r\n";
static_assert(sizeof kBackupOverExistingImage - 1 == 393);

// A backup to a new image: dump first, then lock read-only system hidden.
inline constexpr char kBackupToNewImage[] =
    "@echo off\r\n\r\n"
    "set pgid=01DB6C4F8E3A2B00\r\n\r\n"
    "set pgop=backup\r\n\r\n"
    "Ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho -z9 -sure -fro\r\n\r\n"
    "if errorlevel 1 set pgerr=1\r\n\r\n"
    "for %%f in (c d e f g h i j k l m n o p q r s t u v w) do if exist "
    "%%f:\\Ghost\\SysBak.gho set gfile=%%f\r\n\r\n"
    "attrib +r +s +h %gfile%:\\Ghost\\SysBak.gho >nul 2>nul\r\n\r\n";
static_assert(sizeof kBackupToNewImage - 1 == 340);

}  // namespace pellucor::examples
