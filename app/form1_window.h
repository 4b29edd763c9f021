// The main window: class "TForm1" of the system, its controls at their fixed
// positions, and the Win32 side of the Form1View seam. It owns the TForm1
// logic object and is the boundary where handler errors stop.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app/banner.h"
#include "app/form1.h"
#include "app/form1_view.h"
#include "platform/file_dialogs.h"
#include "platform/unique_handle.h"

namespace pellucor {

class Form1Window : public Form1View {
 public:
  static constexpr const char* kClassName = "TForm1";

  explicit Form1Window(HINSTANCE instance);
  ~Form1Window() override;
  Form1Window(const Form1Window&) = delete;
  Form1Window& operator=(const Form1Window&) = delete;

  // Creates the window and its controls and runs the start-up check; the
  // window is shown by the caller. Throws PlatformError when the window
  // class, the window or one of its controls cannot be made.
  void create();
  HWND hwnd() const { return hwnd_; }
  TForm1& form() { return form_; }

  // Form1View.
  std::string editText() const override;
  void setEditText(const std::string& text) override;
  bool isBackupChecked() const override;
  bool isRestoreChecked() const override;
  void checkRestore() override;
  std::string backupCaption() const override;
  std::string restoreCaption() const override;
  void setLabel1Caption(const std::string& text) override;
  void setRunCaption(const std::string& text) override;
  void setCansleCaption(const std::string& text) override;
  void setCansleVisible(bool visible) override;
  void closeWindow() override;
  int messageBox(const std::string& text, const std::string& caption, unsigned style) override;
  void showTimeoutDialog(std::string& menuTimeout, bool& menuConfirmed) override;
  std::optional<std::string> runOpenDialog(const std::string& filter,
                                           const std::string& initialDir) override;
  void shellOpen(const std::string& program, const std::string& parameters) override;
  std::optional<std::string> runSaveDialog(const std::string& filter,
                                           const std::string& initialDir) override;
  int shellFileOperation(SHFILEOPSTRUCTA& op, bool ownedByWindow) override;
  ProgramRun runHidden(const std::string& applicationPath, const std::string& commandLine) override;
  bool restartWindows() override;

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK groupBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void registerClass() const;
  void createControls();
  void onCommand(int id, int notification);
  void pressFocusedPushButton();
  void onDropFiles(HDROP drop);
  void updateRadioTabStops();
  // Runs a handler; a raised error ends it and shows the standard error box.
  template <typename Handler>
  void guarded(Handler&& handler);

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HWND groupBox1_ = nullptr;
  HWND label1_ = nullptr;
  HWND backup_ = nullptr;
  HWND restore_ = nullptr;
  HWND edit1_ = nullptr;
  HWND esc_ = nullptr;
  HWND run_ = nullptr;
  HWND find_ = nullptr;
  HWND cansle_ = nullptr;  // the undo button, shown only while something is staged
  WNDPROC groupBoxDefaultProc_ = nullptr;
  HWND lastFocus_ = nullptr;
  FileDialogs fileDialogs_;
  UniqueGdiObject font_;
  std::unique_ptr<Banner> banner_;
  TForm1 form_;
};

}  // namespace pellucor
