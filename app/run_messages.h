// Messages a run adds to the system's own: each refuses, before anything is
// written, what could not run at the next start, or stops a staging whose
// saved copies are missing. Warning icon, a caption of their own, the
// system's words. The messages of the rules added to the system's own are
// built in run_messages.cpp, once, rather than at each place that shows one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellucor {

struct RunMessage {
  std::string text;
  std::string caption;
};

// The image lies on no fixed drive from D: to Z: (C:, a lower-case c:, a
// removable or optical drive): the scripts would hold no imaging command.
inline RunMessage imageNotOnImagingDrive(const std::string& opName) {
  return {"系统镜像文件必须位于D盘到Z盘之间的硬盘分区上，否则重启后Ghost找不到它，不能执行" +
              opName + "！",
          "镜像位置不正确"};
}

// The path names a folder: the imaging tool cannot write or read an image
// there.
RunMessage imageIsFolder(const std::string& imagePath, const std::string& opName);

// The file name is a DOS device's: DOS opens the device, not a file.
RunMessage imageNamesDosDevice(const std::string& fileName, const std::string& opName);

// A folder of the path is named as a DOS device: DOS opens the device, not
// the folder.
RunMessage folderNamesDosDevice(const std::string& folderName, const std::string& opName);

// A "." or ".." in the path: Windows resolves it, the imaging tool at the
// next start takes the path as it stands.
RunMessage pathHasDotFolder(const std::string& name, const std::string& opName);

// Nothing before ".gho": no file the imaging tool could name.
RunMessage imageFileNameEmpty(const std::string& opName);

// A name ends in a dot or a blank: Windows drops them, so the file or folder
// it writes is not the one the scripts name at the next start.
RunMessage nameEndsInDotOrBlank(const std::string& name, const std::string& opName);

// The image lies on another disk than the system: the scripts name the
// system's disk for both.
RunMessage imageOnAnotherDisk(const std::string& imageDrive, const std::string& sysDrive,
                              const std::string& opName);

// The imaging tool may count the partitions before the image's otherwise
// than the system numbers them.
RunMessage partitionsNotCountable(const std::string& imageDrive, const std::string& opName);

// Neither the image's partition number nor a letter before it is known.
RunMessage letterCountUntrusted(const std::string& imageDrive, const std::string& letter,
                                const std::string& opName);

// Another drive holds the image's path below its root: the backup's script
// finds the image by that path and would change the other file.
RunMessage samePathOnAnotherDrive(const std::string& otherPath, const std::string& opName);

// The system is not on partition 1, the only one the boot chain starts
// the boot image from.
// The system's or the image's volume lies on a dynamic disk.
RunMessage onDynamicDisk(const std::string& drive, bool system, const std::string& opName);
RunMessage systemNotFirstPartition(const std::string& sysDrive, const std::string& opName);

// A batch line for the path would pass what COMMAND.COM reads of a line.
inline RunMessage imagePathTooLong() {
  return {
      "镜像文件的路径太长，DOS下的批处理命令行最多只能有127个字符，请使用较短的目录名和文件名！",
      "路径太长"};
}

// The system does not start through boot.ini.
inline RunMessage noBootIni(const std::string& bootIni, const std::string& opName) {
  return {"没有找到" + bootIni + "，本系统不是通过boot.ini启动的，不能执行" + opName + "！",
          "找不到boot.ini"};
}

// The boot image carries stand-ins for the DOS components.
inline RunMessage incompleteBootImage(const std::string& opName) {
  return {"本程序所带的启动镜像不含DOS系统，重启后无法运行Ghost，不能执行" + opName + "！",
          "启动镜像不完整"};
}

// A saved copy of boot.ini is missing after its copy.
inline RunMessage savedCopyMissing(const std::string& copyPath, const std::string& opName) {
  return {"无法将boot.ini保存为" + copyPath + "，" + opName + "已停止，boot.ini没有被修改！",
          "保存boot.ini失败"};
}

// A leftover saved copy could not be removed.
inline RunMessage leftoverCopyStays(const std::string& copyPath, const std::string& opName) {
  return {"无法删除上次未完成的操作留下的" + copyPath + "，" + opName + "已停止！",
          "保存boot.ini失败"};
}

// The copy from media did not end with the whole image at its destination.
inline RunMessage mediaCopyFailed(const std::string& source, const std::string& destination,
                                  const std::string& opName) {
  return {"镜像文件从" + source + "拷贝到" + destination + "失败，没有执行" + opName + "！",
          "拷贝失败"};
}

// A staging stopped by an error before boot.ini was armed, and what was put
// back. `pendingEntry` names an operation staged before this run, which
// stays; `notPutBack` lists what could not be put back.
RunMessage stagingStopped(const std::string& error, const std::string& opName,
                          const std::string& pendingEntry,
                          const std::vector<std::string>& notPutBack);

// The image may not fit on its drive.
RunMessage spaceMayRunOut(const std::string& imageDrive, std::uint64_t availableMegabytes,
                          const std::string& sysDrive, std::uint64_t imagedMegabytes);
// The same over an existing image at that path: the free figure counts the
// image and its span files, which the dump replaces (Explorer shows less),
// and a dump that runs out of space destroys that image.
RunMessage spaceMayRunOutOverImage(const std::string& imagePath, std::uint64_t availableMegabytes,
                                   std::uint64_t replacedMegabytes, const std::string& sysDrive,
                                   std::uint64_t imagedMegabytes);

// Neither the shutdown program nor ExitWindowsEx restarted the computer;
// the operation stays staged for the next start.
RunMessage restartFailed(const std::string& opName);

}  // namespace pellucor
