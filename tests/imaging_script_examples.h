// The worked examples of the two imaging batch files, byte for byte: the
// image D:\Ghost\SysBak.gho on partition 2. The native tests hold the text
// builders to them, the Wine tests the files the main window writes.
#pragma once

namespace pellucor::examples {

inline constexpr char kImagePath[] = "D:\\Ghost\\SysBak.gho";
inline constexpr int kImagePartition = 2;

inline constexpr char kRestoreScript[] =
    "@echo off\r\n\r\n"
    "Ghost.exe -nousb -clone,mode=pload,src=1:2\\Ghost\\SysBak.gho:1,dst=1:1 -sure -rb\r\n\r\n";
static_assert(sizeof kRestoreScript - 1 == 96);

// A backup over an image that exists: unlock, dump, lock read-only hidden.
inline constexpr char kBackupOverExistingImage[] =
    "@echo off\r\n\r\n"
    "for %%f in (c d e f g h i j k l m n o p q r s t u v w) do if exist "
    "%%f:\\Ghost\\SysBak.gho set gfile=%%f\r\n\r\n"
    "attrib -r -s -h %gfile%:\\Ghost\\SysBak.gho >nul 2>nul\r\n\r\n"
    "Ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho -z9 -sure -fro\r\n\r\n"
    "attrib +r +h %gfile%:\\Ghost\\SysBak.gho >nul 2>nul\r\n\r\n";
static_assert(sizeof kBackupOverExistingImage - 1 == 314);

// A backup to a new image: dump first, then lock read-only system hidden.
inline constexpr char kBackupToNewImage[] =
    "@echo off\r\n\r\n"
    "Ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:2\\Ghost\\SysBak.gho -z9 -sure -fro\r\n\r\n"
    "for %%f in (c d e f g h i j k l m n o p q r s t u v w) do if exist "
    "%%f:\\Ghost\\SysBak.gho set gfile=%%f\r\n\r\n"
    "attrib +r +s +h %gfile%:\\Ghost\\SysBak.gho >nul 2>nul\r\n\r\n";
static_assert(sizeof kBackupToNewImage - 1 == 261);

}  // namespace pellucor::examples
