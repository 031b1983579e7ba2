#include "platform/win32/desktop_shell.h"

#include <windows.h>
#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <wrl/client.h>

#include "platform/win32/com_apartment.h"
#include "platform/win32/text_convert.h"

namespace platform {

namespace {

using Microsoft::WRL::ComPtr;

// A VARIANT cleared when its owner goes (a BSTR inside is freed).
class OwnedVariant {
 public:
  OwnedVariant() { VariantInit(&value_); }
  explicit OwnedVariant(int number) : OwnedVariant() {
    value_.vt = VT_I4;
    value_.lVal = number;
  }
  explicit OwnedVariant(const std::wstring& text) : OwnedVariant() {
    value_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (value_.bstrVal) value_.vt = VT_BSTR;
  }
  ~OwnedVariant() { VariantClear(&value_); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;

  VARIANT* get() { return &value_; }
  bool holds_text() const { return value_.vt == VT_BSTR; }

 private:
  VARIANT value_;
};

// The view the desktop's shell shows the desktop folder in.
ComPtr<IShellView> DesktopView() {
  ComPtr<IShellWindows> windows;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER,
                              IID_PPV_ARGS(&windows)))) {
    return nullptr;
  }
  OwnedVariant desktop(CSIDL_DESKTOP);
  OwnedVariant no_root;
  LONG window = 0;
  ComPtr<IDispatch> found;
  if (windows->FindWindowSW(desktop.get(), no_root.get(), SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                            &found) != S_OK ||
      !found) {
    return nullptr;
  }
  ComPtr<IServiceProvider> services;
  ComPtr<IShellBrowser> browser;
  ComPtr<IShellView> view;
  if (FAILED(found.As(&services)) ||
      FAILED(services->QueryService(SID_STopLevelBrowser, IID_PPV_ARGS(&browser))) ||
      FAILED(browser->QueryActiveShellView(&view))) {
    return nullptr;
  }
  return view;
}

// The desktop shell's own automation object, which runs in its process.
ComPtr<IShellDispatch2> DesktopShellDispatch() {
  const ComPtr<IShellView> view = DesktopView();
  if (!view) return nullptr;
  ComPtr<IDispatch> background;
  ComPtr<IShellFolderViewDual> folder_view;
  ComPtr<IDispatch> application;
  ComPtr<IShellDispatch2> shell;
  if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_PPV_ARGS(&background))) ||
      FAILED(background.As(&folder_view)) || FAILED(folder_view->get_Application(&application)) ||
      !application || FAILED(application.As(&shell))) {
    return nullptr;
  }
  return shell;
}

}  // namespace

bool OpenThroughDesktopShell(const std::string& target, const std::string& folder) {
  // Joins the caller's apartment when it has one; a thread without one
  // gets its own for the call.
  const ComApartment apartment;
  const ComPtr<IShellDispatch2> shell = DesktopShellDispatch();
  if (!shell) return false;
  OwnedVariant file(Utf8ToWide(target));
  OwnedVariant no_arguments;
  OwnedVariant directory(Utf8ToWide(folder));
  OwnedVariant verb(std::wstring(L"open"));
  OwnedVariant show(SW_SHOWNORMAL);
  if (!file.holds_text() || !directory.holds_text() || !verb.holds_text()) return false;
  // The shell may bring what it opens to the front.
  CoAllowSetForegroundWindow(shell.Get(), nullptr);
  return SUCCEEDED(shell->ShellExecute(file.get()->bstrVal, *no_arguments.get(),
                                       *directory.get(), *verb.get(), *show.get()));
}

}  // namespace platform
