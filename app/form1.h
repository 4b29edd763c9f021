// TForm1: the main window's state and its handlers. It owns every field the
// staging steps share and reaches the user only through Form1View, so the
// same code runs in the window and in tests.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/form1_view.h"
#include "staging/imaging_scripts.h"
#include "staging/staging_layout.h"

namespace pellucor {

inline constexpr const char* kApplicationTitle = "PellucorV2.0";
inline constexpr const char* kMakerWebAddress = "http://www.corvanta.com/";
inline constexpr const char* kInitialImagePath = "D:\\ghost\\winxp.gho";

class TForm1 {
 public:
  explicit TForm1(Form1View& view) : view_(view) {}
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Handlers.
  void FormCreate();
  void BackupClick();
  void EscClick();  // the exit button (Esc is its name, not the Escape key)
  void Image1Click();
  void WMDROPFILES(const std::vector<std::string>& droppedNames);
  void FindClick();
  void RunClick();
  void CansleClick();  // the undo button (Cansle): walks a staged operation back

  // Image-path checks; each shows its own message and leaves a verdict.
  void open();  // the browse dialog for the image path
  void Name();  // puts ".gho" on the path field where it lacks it
  void go();    // refuses an empty path field (verdict PathOk)
  void jczw();  // refuses double-byte (Chinese) characters in the path (TextOk)
  void jcfh();  // refuses what DOS's command line would not read as one path (SymbolOk)

  // Whether the restore menu may be installed for `imagePath` as it stands:
  // every check a run makes before it stages a restore of it from a fixed
  // drive, with no word to the user. The start-up offer installs the
  // restore menu for a recorded path only when this holds.
  bool wouldOfferMenuFor(const std::string& imagePath);

  // Staging steps. They take the image and mode a run has checked (the
  // start-up offer: the recorded image), never the path field.
  // Makes C:\Avldr.bin the pending boot.ini default, timeout 0, named
  // after the operation.
  void WriteToIni(ImagingMode mode);
  // Writes \ghost\Restore.bat, the restore menu's script.
  void hf(const std::string& imagePath);
  // Writes \ghost\ghost.bat, the one-time imaging script.
  void WriteGhostBat(const std::string& imagePath, ImagingMode mode);
  void GFiles();  // writes the four payloads out of the exe's resources

  StagingLayout layout() const { return StagingLayout(SysDrive, volume_); }
  // Tests stand in for a system drive whose volume compresses files.
  void useVolume(const VolumeCompression& volume) { volume_ = &volume; }

  // The undo button as the system drive stands: shown exactly when an
  // operation is pending, captioned after the operation the next start
  // runs (staging/pending_operation.h), whose name it leaves in BootEntry
  // for the undo's messages; hidden, BootEntry untouched, when none is.
  void showUndoForPendingOperation();

  // At start, after a staged backup has run: whether it made a usable
  // image, and what the restore menu restores when it did not.
  void checkLastBackup();

  // State shared by the handlers; names as the system's documents use them.
  std::int32_t ScanDriveType = 0;  // drive type of DriveRoot during the drive scan
  // The imaging tool's partition number of the scanned letter. (A run keeps
  // the image drive's type in its CheckedImage.)
  std::int32_t PartitionNo = 0;
  bool TextOk = false;
  bool SymbolOk = false;  // result of jcfh
  bool PathOk = false;
  std::string LastImage;
  std::string CopySource;
  std::string DriveRoot;
  std::string UndoCaption;
  std::string OpName;
  std::string BootEntry;
  // The id of the staging being written; its scripts carry it, and so does
  // the record the boot-time side writes after the imaging tool has run.
  std::string StagingId;
  std::string SysDrive;
  SHFILEOPSTRUCTA FileOp{};
  // The shell copy's name lists: one path and two zero bytes each, as long
  // as the path needs.
  std::vector<char> CopyFrom;
  std::vector<char> CopyTo;
  std::string MenuTimeout;
  bool MenuConfirmed = false;

  Form1View& view() { return view_; }

 private:
  // The name of the operation the next start runs, as the system drive
  // stands (form1_pending_operation.cpp).
  std::string pendingOperationOnDisk() const;
  void warnMenuTargetStays(const std::string& error);

  Form1View& view_;
  const VolumeCompression* volume_ = nullptr;  // the system's
};

}  // namespace pellucor
