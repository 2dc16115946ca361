/*
 * Answers WM_GETOBJECT for a window's client area with a wrapper around the system's standard
 * accessible object. A request for the client area loads the accessibility functions if they are
 * not loaded yet, has the system create its object, wraps it with the given text and hands the
 * wrapper to the client as the message result. The wrapper forwards its dispatch and accessibility
 * calls to the inner object, except for the description of the client area itself. If the
 * libraries or the inner object cannot be had, the default window procedure answers instead.
 */
#include "ui/win32/accessible.h"

#include <oleacc.h>

namespace tessaloom::win32 {
namespace {

using CreateStd = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using AllocString = BSTR(WINAPI*)(const OLECHAR*);
using InitCom = HRESULT(WINAPI*)(LPVOID, DWORD);

// The pointers may be null on their own; they may be called only once ready is true, which covers
// all three and COM's initialisation.
struct Library {
  CreateStd create_std = nullptr;
  FromObject from_object = nullptr;
  AllocString alloc_string = nullptr;
  bool ready = false;
};

// Null for a module that failed to load or an export it lacks, so the caller can test everything
// at the end. F must match the export's real signature, since nothing checks it.
template <typename F>
F function(HMODULE module, const char* name) {
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

const Library& library() {
  // Runs once, on the first call, and a failure is kept as well: there is no second try. COM is
  // initialised for the thread making that call. The modules are not freed, so the pointers stay
  // valid.
  static const Library loaded = [] {
    Library l;
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
    HMODULE ole = LoadLibraryW(L"ole32.dll");
    l.create_std = function<CreateStd>(oleacc, "CreateStdAccessibleObject");
    l.from_object = function<FromObject>(oleacc, "LresultFromObject");
    l.alloc_string = function<AllocString>(oleaut, "SysAllocString");
    // Handing an object to a client marshals it: COM on the window's thread.
    const auto init = function<InitCom>(ole, "CoInitializeEx");
    // COM is initialised only after every function was found. A thread that already has this
    // apartment type gives S_FALSE, which still counts as success; one set up as multithreaded
    // fails.
    l.ready = l.create_std && l.from_object && l.alloc_string && init &&
              SUCCEEDED(init(nullptr, COINIT_APARTMENTTHREADED));
    return l;
  }();
  return loaded;
}

// The system's object for the client area, its description replaced.
class Described final : public IAccessible {
 public:
  // Takes over the caller's reference to inner without adding one; the destructor releases it.
  Described(IAccessible* inner, std::wstring description)
      : inner_(inner), description_(std::move(description)) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    // Other interfaces are refused rather than asked of inner, whose pointer would have its own
    // identity and lead past the replaced description.
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = InterlockedDecrement(&references_);
    // No member may be touched after this, which is why the count is returned from a local.
    if (left == 0) delete this;
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return inner_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** info) override {
    return inner_->GetTypeInfo(i, l, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID l,
                                          DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, n, l, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID l, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* error, UINT* arg) override {
    return inner_->Invoke(id, iid, l, flags, params, result, error, arg);
  }

  // IAccessible: the description of the client area itself is the results.
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    // A child's id falls through to inner, so the controls keep their own descriptions. The string
    // is newly allocated for each call and belongs to the caller.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
      if (!out) return E_POINTER;
      *out = library().alloc_string(description_.c_str());
      return *out ? S_OK : E_OUTOFMEMORY;
    }
    return inner_->get_accDescription(child, out);
  }
  // From here on arguments and results pass through unchanged, so null pointers and failures are
  // handled as inner handles them.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    return inner_->get_accParent(out);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override {
    return inner_->get_accChildCount(out);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return inner_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    return inner_->get_accName(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return inner_->get_accValue(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    return inner_->get_accRole(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    return inner_->get_accState(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return inner_->get_accHelp(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return inner_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return inner_->get_accKeyboardShortcut(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    return inner_->get_accFocus(out);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    return inner_->get_accSelection(out);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    return inner_->get_accDefaultAction(child, out);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return inner_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h,
                                        VARIANT child) override {
    return inner_->accLocation(x, y, w, h, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    return inner_->accNavigate(direction, start, out);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
    return inner_->accHitTest(x, y, out);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return inner_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return inner_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return inner_->put_accValue(child, value);
  }

 private:
  ~Described() { inner_->Release(); }

  IAccessible* inner_;
  // A copy, because a client may hold the object long after the message was answered; it keeps the
  // text of that moment.
  std::wstring description_;
  // Starts at the creator's own reference, which answer_get_object gives up.
  LONG references_ = 1;
};

}  // namespace

LRESULT answer_get_object(HWND hwnd, WPARAM wparam, LPARAM lparam,
                          const std::wstring& description) {
  // Only the low 32 bits name the object: OBJID_CLIENT is -4, but may arrive zero-extended as
  // 4294967292 in a 64-bit lparam. Testing it first keeps requests for other objects from loading
  // the libraries.
  if (static_cast<LONG>(lparam) != OBJID_CLIENT || !library().ready) {
    return DefWindowProcW(hwnd, WM_GETOBJECT, wparam, lparam);
  }
  IAccessible* inner = nullptr;
  if (FAILED(library().create_std(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                  reinterpret_cast<void**>(&inner))) ||
      !inner) {
    return DefWindowProcW(hwnd, WM_GETOBJECT, wparam, lparam);
  }
  auto* described = new Described(inner, description);
  const LRESULT answer = library().from_object(__uuidof(IAccessible), wparam, described);
  // Drops the creator's reference, leaving those the system took for the client. If from_object
  // took none, this destroys the wrapper and releases inner with it.
  described->Release();
  return answer;
}

}  // namespace tessaloom::win32
