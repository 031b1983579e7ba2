// The exclusion dialog (frmExcludeLocation): one rule's text and its
// must-begin option. Made anew for every add or edit, shown modal over the
// main window; Choice tells the caller how it was closed.
#pragma once

#include <windows.h>

#include <string>

#include "common/text_source.h"
#include "platform/message_boxes.h"
#include "repair/exclusion_window.h"
#include "shell/base_window.h"
#include "shell/designed_controls.h"
#include "shell/display_changes.h"
#include "shell/fonts.h"
#include "shell/layout.h"

namespace shell {

// Control IDs. OK and Cancel carry the IDs the dialog manager gives Enter
// and Escape.
enum ExcludeDialogId : int {
  kExcludeLabel1 = 100,
  kTxtLocation,
  kChkMustBegin,
  kOKButton = IDOK,
  kCancelButton = IDCANCEL,
};

inline constexpr wchar_t kExcludeDialogClass[] = L"TidemarkExcludeLocation";

class ExcludeDialog : public BaseWindow<ExcludeDialog>, private DisplayFollower {
 public:
  ExcludeDialog(common::TextSource& texts, platform::MessageBoxes& boxes);
  ~ExcludeDialog();

  // Creates the dialog, hidden, owned by `owner`, and runs its load step:
  // texts, icon, centred on the screen, Choice set to "cancelled".
  bool Create(HWND owner);
  void Fill(const repair::ExcludeDialogResult& initial);
  // Shows the dialog with its owner disabled and returns once it is hidden.
  void ShowModal();

  const std::string& Choice() const { return choice_; }
  std::string Location() const;
  bool MustBegin() const;

  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);

 private:
  void CreateControls();
  // DisplayFollower. The dialog draws in the system's colours themselves:
  // it has nothing of its own to make again when they change.
  int Dpi() const override { return layout_.dpi(); }
  SIZE DesignedSize(int dpi) const override;
  void LayOut(int dpi) override;
  const ColourScheme& Scheme() const override { return scheme_; }
  void Recolour() override { scheme_ = CurrentColourScheme(); }
  void SetTexts();
  // From the design, the room its texts need (text_room.h).
  void MakeRoom();
  HWND item(int id) const { return GetDlgItem(hwnd(), id); }
  void OnOk();
  void Close(const char* choice_id);

  common::TextSource& texts_;
  platform::MessageBoxes& boxes_;
  Layout layout_;
  Fonts fonts_;
  DesignedControls designed_;
  int extra_height_ = 0;  // twips a wrapped option adds to the design
  ColourScheme scheme_ = CurrentColourScheme();
  std::string choice_;
  bool shown_ = false;
};

}  // namespace shell
