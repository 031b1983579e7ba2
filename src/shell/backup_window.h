// hivesafe's only window (frmMain): the description, the backup list, and
// "Backup", "Restore", "Delete" and "Close". It is the view of
// backup::BackupTool: the tool does the work, the window mirrors its
// listing into the list view and says which backup the user chose.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "backup/backup_list.h"
#include "backup/backup_tool.h"
#include "common/text_source.h"
#include "platform/file_access.h"
#include "platform/file_system.h"
#include "platform/locale_format.h"
#include "platform/message_boxes.h"
#include "platform/win32/handle_owners.h"
#include "platform/process_runner.h"
#include "shell/background.h"
#include "shell/base_window.h"
#include "shell/colour_scheme.h"
#include "shell/designed_controls.h"
#include "shell/display_changes.h"
#include "shell/focus.h"
#include "shell/fonts.h"
#include "shell/layout.h"
#include "shell/link_label.h"

namespace shell {

// Control IDs of the backup tool's window; the link is lblLinks(9).
enum BackupControlId : int {
  kBackupLabel6 = 500,
  kBackupDesc,
  kLstBackups,
  kCmdBackup,
  kCmdRestore,
  kCmdDelete,
  kCmdClose,
  kBackupLink9,
};

class BackupWindow : public BaseWindow<BackupWindow>, private DisplayFollower {
 public:
  // `program_folder`: the folder beside which "Backups" is kept, no trailing "\".
  // `elevated`: the program runs with the administrators' rights;
  // `user_sid`: the running user's (see backup::BackupTool).
  BackupWindow(platform::FileSystem& files, platform::FileAccess& access,
               platform::ProcessRunner& runner, platform::MessageBoxes& boxes,
               common::TextSource& texts, platform::LocaleFormat& locale,
               std::string program_folder, bool elevated, std::string user_sid);
  ~BackupWindow();

  // Creates the window, invisible, and runs its load step: icon, centred,
  // texts, the list, then the first backup. The caller shows it. False
  // when the window cannot be created.
  bool Create();
  // True once the window has gone (Close, the close box); it has then also
  // posted WM_QUIT, which ends the program's message loop.
  bool closed() const { return created_ && !hwnd(); }
  // A control by its ID (null for an unknown one); the window for 0.
  HWND control(int id) const;

  // CheckRegs: the list rebuilt from the backup folder, following the
  // running export; the completion message once it has ended, the failure
  // message instead when it ended with an error. The timer runs it every
  // five seconds.
  void CheckRegs();

  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);

 private:
  // backup_window_layout.cpp: the design, control by control.
  void SizeWindow();
  void CreateControls();
  HWND Add(int id, const wchar_t* window_class, DWORD style, const TwipRect& place,
           const FontStyle& font, const wchar_t* text, DWORD ex_style = 0);
  // The colour scheme now and the pictures drawn in it at the window's size.
  void MakePictures();
  // DisplayFollower
  int Dpi() const override { return layout_.dpi(); }
  SIZE DesignedSize(int dpi) const override;
  void LayOut(int dpi) override;
  const ColourScheme& Scheme() const override { return scheme_; }
  void Recolour() override { MakePictures(); }
  void Paint(HDC dc, const RECT& client) const;
  void ApplyBackupTexts();
  void FitColumns();
  // From the design, the room its texts need (text_room.h): the list moves
  // down under a description that needs more lines, the buttons grow and
  // move aside, the window widens for them.
  void MakeRoom();

  void Load();
  void ShowRows(const backup::BackupListing& listing);
  std::string SelectedBackup() const;
  void EnableButtons(bool enabled);
  void StartTimer();
  void OnCommand(int id, int code);
  void OnBackup();
  void OnRestore();
  void OnDelete();
  LRESULT OnCtlColor(HDC dc, HWND target);

  platform::MessageBoxes& boxes_;
  common::TextSource& texts_;
  std::string program_folder_;
  backup::BackupTool tool_;
  Layout layout_;
  Fonts fonts_;
  LinkArt link_art_;
  Background background_;
  ColourScheme scheme_;
  Palette palette_ = PaletteFor(scheme_);
  platform::GdiObject<HBITMAP> picture_;  // the emblem of the picture at the left
  std::map<int, HWND> controls_;
  DesignedControls designed_;
  int extra_width_ = 0;  // twips the texts need beyond the designed width
  bool created_ = false;
  FocusKeeper focus_keeper_;
  FocusMemory focus_memory_;
};

}  // namespace shell
