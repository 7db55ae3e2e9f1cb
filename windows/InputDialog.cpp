#include "windows/InputDialog.h"

#include <vector>

#include "windows/WindowText.h"

namespace qv {

namespace {

constexpr int kPromptId = 100;
constexpr int kFieldId = 101;
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
// A dialog's left edge that asks for the system's default position.
constexpr WORD kDefaultPosition = 0x8000;

// A dialog template in memory: WORDs, with DWORD alignment where items begin.
class Template {
 public:
  void Word(WORD w) { words_.push_back(w); }
  void DWord(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const wchar_t* text) {
    for (; *text; ++text) Word(static_cast<WORD>(*text));
    Word(0);
  }
  void AlignDWord() {
    if (words_.size() % 2) Word(0);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls) {
    AlignDWord();
    DWord(style | WS_CHILD | WS_VISIBLE);
    DWord(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    Word(0xFFFF);
    Word(cls);
    Text(L"");  // texts are set when the dialog opens, as Windows-1252
    Word(0);    // no creation data
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  std::vector<WORD> words_;
};

struct Request {
  std::string prompt, title, proposed;
  std::optional<std::string> answer;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      auto* request = reinterpret_cast<Request*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SetWindowTextA(dialog, request->title.c_str());
      SetDlgItemTextA(dialog, kPromptId, request->prompt.c_str());
      SetDlgItemTextA(dialog, IDOK, "OK");
      SetDlgItemTextA(dialog, IDCANCEL, "Cancel");
      HWND field = GetDlgItem(dialog, kFieldId);
      SetWindowTextA(field, request->proposed.c_str());
      SendMessageA(field, EM_SETSEL, 0, -1);
      SetFocus(field);
      SetForegroundWindow(dialog);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      auto* request = reinterpret_cast<Request*>(GetWindowLongPtrA(dialog, DWLP_USER));
      if (LOWORD(wParam) == IDOK) {
        if (request) request->answer = WindowText(GetDlgItem(dialog, kFieldId));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::string> AskForText(HINSTANCE instance, HWND owner, std::string_view prompt,
                                      std::string_view title, std::string_view proposed) {
  Template t;
  // Dialog units; the layout of the usual input box: prompt at the left,
  // buttons at the right, the field across the bottom.
  t.DWord(DS_MODALFRAME | DS_SETFONT | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.DWord(WS_EX_TOPMOST);
  t.Word(4);  // items
  // At the system's default position, as a window made with CW_USEDEFAULT.
  t.Word(kDefaultPosition);
  t.Word(0);
  t.Word(242);
  t.Word(82);
  t.Word(0);  // no menu
  t.Word(0);  // the standard dialog class
  t.Text(L"");
  t.Word(8);
  t.Text(L"MS Shell Dlg");
  t.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 172, 44, kPromptId, kStaticClass);
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 186, 7, 50, 14, IDOK, kButtonClass);
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 186, 25, 50, 14, IDCANCEL, kButtonClass);
  t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 60, 228, 13, kFieldId, kEditClass);
  Request request{std::string(prompt), std::string(title), std::string(proposed), std::nullopt};
  DialogBoxIndirectParamA(instance, t.get(), owner, &DialogProc, reinterpret_cast<LPARAM>(&request));
  return request.answer;
}

}  // namespace qv
