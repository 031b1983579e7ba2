// What a link tells screen readers (MSAA, which UI Automation reads too):
// role link, its text as its name, linked and focusable, and "Jump" as its
// default action. Everything else (place, parent, focus, navigation) is
// the system's standard answer for the window.
#pragma once

#include <windows.h>

#include <string>

namespace shell {

// The answer to WM_GETOBJECT(OBJID_CLIENT) for `link`: an accessible
// object whose default action posts `run_message` to the link. 0 when
// the system's accessibility library is not there; the caller then lets
// DefWindowProc answer.
LRESULT AnswerAccessibleLink(HWND link, WPARAM wparam, UINT run_message);

// A caption as it reads: "&&" is one "&", a single "&" marks an access key
// and is not read.
std::wstring ReadableCaption(const std::wstring& caption);

}  // namespace shell
