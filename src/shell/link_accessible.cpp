/*
 * Builds the answer a link gives to WM_GETOBJECT for its client area. AnswerAccessibleLink gets
 * oleacc.dll's two entry points through Library and has the system make its standard IAccessible
 * for the window. It wraps that object in an AccessibleLink and lets LresultFromObject turn the
 * wrapper into the message's result. The wrapper answers name, role, state, default action and
 * keyboard shortcut itself, refuses the two setters, and passes every other call to the standard
 * object it holds. ReadableCaption turns the window text into the spoken name.
 */
#include "shell/link_accessible.h"

#include <ole2.h>
#include <oleacc.h>

#include "shell/controls.h"

namespace shell {

namespace {

// oleacc.dll, taken from System32 when a screen reader first asks and kept
// for the life of the process; the programs do not import it, so that no
// copy beside them is ever loaded.
struct AccessibilityLibrary {
  using CreateStdObject = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  using LresultFrom = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  // Both stay null when the library or either export is missing, and AnswerAccessibleLink tests
  // both before using either.
  CreateStdObject create_std_object = nullptr;
  LresultFrom lresult_from_object = nullptr;
};

const AccessibilityLibrary& Library() {
  // A function-local static, so the library is looked up once, on the first call, even if several
  // threads make that call at the same time.
  static const AccessibilityLibrary library = [] {
    AccessibilityLibrary found;
    HMODULE module = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // With no module both pointers stay null, and every later WM_GETOBJECT falls back to
    // DefWindowProc.
    if (!module) return found;
    found.create_std_object = reinterpret_cast<AccessibilityLibrary::CreateStdObject>(
        reinterpret_cast<void*>(GetProcAddress(module, "CreateStdAccessibleObject")));
    found.lresult_from_object = reinterpret_cast<AccessibilityLibrary::LresultFrom>(
        reinterpret_cast<void*>(GetProcAddress(module, "LresultFromObject")));
    return found;
  }();
  return library;
}

// The methods that use this refuse any child ID other than CHILDID_SELF.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Answers a question about the link itself with a number.
HRESULT Number(const VARIANT& child, VARIANT* answer, LONG value) {
  // A null out-pointer fails before the child is checked, so E_POINTER comes before E_INVALIDARG.
  if (!answer) return E_POINTER;
  if (!IsSelf(child)) return E_INVALIDARG;
  answer->vt = VT_I4;
  answer->lVal = value;
  return S_OK;
}

// The system's object for the link's window, with what makes it a link
// answered here.
class AccessibleLink final : public IAccessible {
 public:
  AccessibleLink(HWND link, IAccessible* standard, UINT run_message)
      : link_(link), standard_(standard), run_message_(run_message) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // IUnknown, IDispatch and IAccessible all get the same pointer, since IAccessible derives from
    // IDispatch.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
        iid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Interlocked so that the count stays exact if calls come from more than one thread.
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    // The last Release deletes the object, and its destructor then releases the standard object.
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: the standard object's.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* bad_argument) override {
    return standard_->Invoke(id, iid, locale, flags, params, result, exception, bad_argument);
  }

  // IAccessible: what a link says of itself.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    // The name is read from the window text at each call, so a caption changed later is reported;
    // "E&xit" is named "Exit".
    if (!IsSelf(child)) return E_INVALIDARG;
    *name = SysAllocString(ReadableCaption(WideText(link_)).c_str());
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return Number(child, role, ROLE_SYSTEM_LINK);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    // Every state includes linked. A hidden link adds invisible, an enabled one adds focusable,
    // and a disabled one adds unavailable.
    LONG flags = STATE_SYSTEM_LINKED;
    if (!IsWindowVisible(link_)) flags |= STATE_SYSTEM_INVISIBLE;
    if (IsWindowEnabled(link_)) {
      flags |= STATE_SYSTEM_FOCUSABLE;
    } else {
      flags |= STATE_SYSTEM_UNAVAILABLE;
    }
    if (GetFocus() == link_) flags |= STATE_SYSTEM_FOCUSED;
    return Number(child, state, flags);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!action) return E_POINTER;
    if (!IsSelf(child)) return E_INVALIDARG;
    *action = SysAllocString(L"Jump");
    return *action ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    // A disabled link refuses the action without posting anything.
    if (!IsWindowEnabled(link_)) return DISP_E_MEMBERNOTFOUND;
    // Posted, not sent, so the link runs later from the message loop after this call has returned.
    // The link procedure checks again that it is enabled.
    PostMessageW(link_, run_message_, 0, 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    if (!shortcut) return E_POINTER;
    *shortcut = nullptr;
    // S_FALSE with a null string says there is no shortcut, unlike E_INVALIDARG for a bad child.
    return IsSelf(child) ? S_FALSE : E_INVALIDARG;  // a link has no access key
  }

  // IAccessible: the standard object's answers.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  // Name and value cannot be set from outside.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // Private, so the object is freed only through Release and cannot live on the stack.
  ~AccessibleLink() { standard_->Release(); }

  HWND link_;
  IAccessible* standard_;  // owned: released with this object
  UINT run_message_;
  // Starts at 1: the reference AnswerAccessibleLink holds after new, which it drops once the
  // answer is made.
  LONG references_ = 1;
};

}  // namespace

LRESULT AnswerAccessibleLink(HWND link, WPARAM wparam, UINT run_message) {
  const AccessibilityLibrary& library = Library();
  // Returning 0 makes the link procedure fall through to DefWindowProc.
  if (!library.create_std_object || !library.lresult_from_object) return 0;
  IAccessible* standard = nullptr;
  // A failed call or a null object leaves nothing to wrap or release.
  if (FAILED(library.create_std_object(link, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&standard))) ||
      !standard) {
    return 0;
  }
  // The wrapper takes over the reference from CreateStdAccessibleObject and releases it in its
  // destructor.
  auto* object = new AccessibleLink(link, standard, run_message);
  // The answer holds its own reference; ours goes either way.
  const LRESULT answer = library.lresult_from_object(__uuidof(IAccessible), wparam, object);
  object->Release();
  // A failed LresultFromObject gives a negative HRESULT, which becomes 0 so that the caller falls
  // back to DefWindowProc.
  return answer < 0 ? 0 : answer;
}

std::wstring ReadableCaption(const std::wstring& caption) {
  std::wstring text;
  // "Save && E&xit" reads "Save & Exit": of the "&&" pair the first is skipped and the second
  // kept, and "&x" keeps the x. A lone "&" at the end is dropped by the break.
  for (size_t i = 0; i < caption.size(); ++i) {
    // The character after an "&" is read as it is: the second of "&&",
    // or the access key's letter.
    if (caption[i] == L'&' && ++i == caption.size()) break;
    text += caption[i];
  }
  return text;
}

}  // namespace shell
