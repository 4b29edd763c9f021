#include "app/run_messages.h"

#include <initializer_list>
#include <string_view>

#include "app/error_text.h"

namespace pellucor {
namespace {

// One text of its pieces, in one place: joined with + at each message, the
// pieces' temporaries cost the program more than all the texts.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text.append(piece.data(), piece.size());
  return text;
}

}  // namespace

RunMessage imageIsFolder(const std::string& imagePath, const std::string& opName) {
  return {joined({imagePath, "是一个文件夹，不能用作镜像文件，重启后Ghost无法使用它，不能执行",
                  opName, "！"}),
          "镜像路径不正确"};
}

RunMessage imageNamesDosDevice(const std::string& fileName, const std::string& opName) {
  return {joined({"镜像文件名", fileName,
                  "是DOS的设备名，重启后Ghost会把它当作设备而不是文件，不能执行", opName,
                  "，请换一个文件名！"}),
          "镜像文件名不可用"};
}

RunMessage folderNamesDosDevice(const std::string& folderName, const std::string& opName) {
  return {
      joined({"镜像路径中的文件夹名", folderName,
              "是DOS的设备名，重启后DOS会把它当作设备而不是文件夹，Ghost找不到镜像文件，不能执行",
              opName, "，请换一个文件夹名！"}),
      "镜像路径不正确"};
}

RunMessage pathHasDotFolder(const std::string& name, const std::string& opName) {
  return {joined({"镜像路径中不能有“", name,
                  "”这样的目录，重启后DOS下的Ghost会照原样使用这个路径，找不到镜像文件，不能执行",
                  opName, "，请输入完整的路径！"}),
          "镜像路径不正确"};
}

RunMessage imageFileNameEmpty(const std::string& opName) {
  return {joined({"镜像路径中没有文件名（“.gho”前面是空的），重启后Ghost无法使用它，不能执行",
                  opName, "，请输入文件名！"}),
          "镜像文件名不可用"};
}

RunMessage nameEndsInDotOrBlank(const std::string& name, const std::string& opName) {
  return {
      joined(
          {"镜像路径中的“", name,
           "”以点或空格结尾，Windows会去掉末尾的点和空格，重启后DOS下按原样找不到这个文件或文件夹，不能执行",
           opName, "，请去掉末尾的点和空格！"}),
      "镜像路径不正确"};
}

RunMessage imageOnAnotherDisk(const std::string& imageDrive, const std::string& sysDrive,
                              const std::string& opName) {
  return {joined({imageDrive, "与系统盘", sysDrive,
                  "不在同一块硬盘上，重启后Ghost只在系统所在的硬盘上找镜像文件，不能执行", opName,
                  "！"}),
          "镜像位置不正确"};
}

RunMessage partitionsNotCountable(const std::string& imageDrive, const std::string& opName) {
  return {
      joined(
          {"无法确定", imageDrive,
           "在Ghost中的分区号：硬盘上它前面有隐藏分区或不是FAT/NTFS的分区，或者分区的编号与它们在硬盘上的顺序不一致。重启后Ghost可能会使用另一个分区，不能执行",
           opName, "！"}),
      "无法确定分区号"};
}

RunMessage letterCountUntrusted(const std::string& imageDrive, const std::string& letter,
                                const std::string& opName) {
  return {
      joined({"无法确定", imageDrive, "在Ghost中的分区号：系统没有给出它的分区号，而它前面的",
              letter, "不是系统能给出分区号的硬盘分区。重启后Ghost可能会使用另一个分区，不能执行",
              opName, "！"}),
      "无法确定分区号"};
}

RunMessage samePathOnAnotherDrive(const std::string& otherPath, const std::string& opName) {
  return {
      joined(
          {otherPath,
           "与镜像文件的目录和文件名相同，重启后DOS下的批处理只按目录和文件名查找镜像文件，会改动这个文件，不能执行",
           opName, "！请换一个目录或文件名。"}),
      "镜像路径重复"};
}

RunMessage systemNotFirstPartition(const std::string& sysDrive, const std::string& opName) {
  return {
      joined(
          {"系统盘", sysDrive,
           "不是硬盘上的第一个分区，重启后引导程序只能从第一个分区启动DOS，电脑将停在启动过程中，不能执行",
           opName, "！"}),
      "系统分区不正确"};
}

RunMessage onDynamicDisk(const std::string& drive, bool system, const std::string& opName) {
  return {joined({system ? "系统盘" : "镜像所在的", drive, system ? "" : "盘",
                  "在动态磁盘上。重启后的镜像工具只能按分区编号找到基本磁盘上的分区，"
                  "不能执行",
                  opName, "，没有写入任何文件。"}),
          "动态磁盘"};
}

RunMessage restartFailed(const std::string& opName) {
  return {joined({"无法重新启动计算机。", opName,
                  "已经准备好，将在下次启动计算机时执行，请手动重新启动计算机！"}),
          "重启失败"};
}

RunMessage stagingStopped(const std::string& error, const std::string& opName,
                          const std::string& pendingEntry,
                          const std::vector<std::string>& notPutBack) {
  std::string text = opName + "没有完成暂存：" + withoutClosingStop(error) + "。\n\n";
  if (notPutBack.empty()) {
    text +=
        "boot.ini、启动菜单的“还原系统”和镜像记录都保持原样，本次暂存写入系统盘的文件已删除或恢复原样。";
    text += pendingEntry.empty()
                ? "下次启动时将照常进入Windows，不会执行" + opName + "。"
                : "之前暂存的“" + pendingEntry + "”操作没有改变，下次启动时仍将执行它。";
  } else {
    text += "以下内容无法恢复原样：";
    for (std::size_t i = 0; i < notPutBack.size(); ++i) {
      text += (i == 0 ? "" : "、") + notPutBack[i];
    }
    text += "。下次启动可能不正常，请在重启计算机之前检查" + std::string("boot.ini") +
            "，或用撤消按钮撤消暂存的操作。";
  }
  return {text, "暂存失败"};
}

RunMessage spaceMayRunOut(const std::string& imageDrive, std::uint64_t availableMegabytes,
                          const std::string& sysDrive, std::uint64_t imagedMegabytes) {
  return {
      "镜像所在的" + imageDrive + "盘可用空间约" + std::to_string(availableMegabytes) +
          " MB，而系统盘" + sysDrive + "已用约" + std::to_string(imagedMegabytes) +
          " MB（不计pagefile.sys和hiberfil.sys）。压缩后的镜像可能放不下；空间不够时，重启后的备份会失败，启动菜单的“还原系统”也不会得到新镜像。\n\n是否仍然继续备份？",
      "磁盘空间可能不够"};
}

RunMessage spaceMayRunOutOverImage(const std::string& imagePath, std::uint64_t availableMegabytes,
                                   std::uint64_t replacedMegabytes, const std::string& sysDrive,
                                   std::uint64_t imagedMegabytes) {
  return {
      joined(
          {"镜像所在的", imagePath.substr(0, 2), "盘可用空间约", std::to_string(availableMegabytes),
           " MB（其中约", std::to_string(replacedMegabytes), " MB是将被替换的原镜像", imagePath,
           "，所以比资源管理器显示的多），而系统盘", sysDrive, "已用约",
           std::to_string(imagedMegabytes),
           " MB（不计pagefile.sys和hiberfil.sys）。压缩后的镜像可能放不下；空间不够时，重启后的备份会失败，原镜像也会被毁掉，不能再用来还原系统。建议换一个文件名备份，以保留原镜像。\n\n是否仍然继续备份？"}),
      "磁盘空间可能不够"};
}

}  // namespace pellucor
