#include "platform/forms/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

constexpr const wchar_t* DialogProperty = L"OrvFileDialog";
constexpr std::size_t FileBufferLength = 32768;
constexpr std::size_t QueryLength = 32768;
constexpr int FileNameEdit = 0x480;    // edt1: the file-name box of older dialogs
constexpr int FileNameCombo = 0x47C;   // cmb13: the file-name box with a history list
constexpr WORD StandardArea = 0x045F;  // stc32: where the dialog puts its own controls
constexpr WORD StaticClass = 0x0082;
constexpr DWORD TemplateStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT;
constexpr DWORD StandardAreaStyle = WS_CHILD | WS_GROUP | SS_BLACKFRAME;
constexpr WORD TemplateFontPoints = 8;
constexpr const wchar_t* TemplateFont = L"MS Sans Serif";

// "description|pattern|..." as the system wants it: parts ended by zeros, the whole by one more.
std::wstring SystemFilter(const std::string& Filter) {
  std::wstring filter = Wide(Filter);
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  return filter;
}

// A dialog template in memory: the custom area with the standard area's static control at its top.
class TTemplateMemory {
 public:
  explicit TTemplateMemory(const TDialogTemplate& Area) {
    std::vector<WORD> words;
    auto dword = [&](DWORD Value) {
      words.push_back(LOWORD(Value));
      words.push_back(HIWORD(Value));
    };
    auto text = [&](const wchar_t* Text) {
      for (; *Text; ++Text) words.push_back(static_cast<WORD>(*Text));
      words.push_back(0);
    };
    dword(TemplateStyle);
    dword(0);            // extended style
    words.push_back(1);  // one control
    words.push_back(0);  // x
    words.push_back(0);  // y
    words.push_back(static_cast<WORD>(Area.Width));
    words.push_back(static_cast<WORD>(Area.Height));
    words.push_back(0);  // no menu
    words.push_back(0);  // the default class
    words.push_back(0);  // no title
    words.push_back(TemplateFontPoints);
    text(TemplateFont);
    if (words.size() % 2) words.push_back(0);  // items start on a DWORD
    dword(StandardAreaStyle);
    dword(0);
    words.push_back(0);
    words.push_back(0);
    words.push_back(static_cast<WORD>(Area.Width));
    words.push_back(static_cast<WORD>(Area.StandardHeight));
    words.push_back(StandardArea);
    words.push_back(0xFFFF);
    words.push_back(StaticClass);
    words.push_back(0);  // no text
    words.push_back(0);  // no creation data
    // Fixed memory: its handle is its address, whichever of the two the dialog takes it for.
    Memory_ = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, words.size() * sizeof(WORD));
    if (Memory_) std::memcpy(Memory_, words.data(), words.size() * sizeof(WORD));
  }
  TTemplateMemory(const TTemplateMemory&) = delete;
  TTemplateMemory& operator=(const TTemplateMemory&) = delete;
  ~TTemplateMemory() {
    if (Memory_) GlobalFree(Memory_);
  }
  HGLOBAL Get() const { return Memory_; }

 private:
  HGLOBAL Memory_ = nullptr;
};

struct TOptionFlag {
  TOpenOptions Option;
  DWORD Flag;
};

constexpr TOptionFlag OptionFlags[] = {
    {ofOverwritePrompt, OFN_OVERWRITEPROMPT}, {ofHideReadOnly, OFN_HIDEREADONLY},
    {ofPathMustExist, OFN_PATHMUSTEXIST},     {ofFileMustExist, OFN_FILEMUSTEXIST},
    {ofEnableSizing, OFN_ENABLESIZING},       {ofNoChangeDir, OFN_NOCHANGEDIR},
};

std::string Query(HWND Dialog, UINT Message) {
  if (!Dialog) return {};
  std::wstring text(QueryLength, L'\0');
  const LRESULT length =
      SendMessageW(Dialog, Message, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()));
  if (length <= 0) return {};
  text.resize(static_cast<std::size_t>(length));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return Narrow(text);
}

}  // namespace

void TOpenDialog::SetDefaultExt(std::string Value) {
  if (!Value.empty() && Value.front() == '.') Value.erase(0, 1);
  DefaultExt_ = std::move(Value);
}

std::string TOpenDialog::CurrentFolder() const { return Query(Handle(), CDM_GETFOLDERPATH); }

std::string TOpenDialog::FileNameText() const { return Query(Handle(), CDM_GETSPEC); }

void TOpenDialog::SetFileNameText(std::string_view Text) {
  HWND dialog = Handle();
  if (!dialog) return;
  const int box = GetDlgItem(dialog, FileNameCombo) ? FileNameCombo : FileNameEdit;
  SendMessageW(dialog, CDM_SETCONTROLTEXT, box, reinterpret_cast<LPARAM>(Wide(Text).c_str()));
}

void TOpenDialog::DoShow() {
  if (OnShow) OnShow(*this);
}

void TOpenDialog::DoClose() {
  if (OnClose) OnClose(*this);
}

void TOpenDialog::DoFolderChange() {
  if (OnFolderChange) OnFolderChange(*this);
}

void TOpenDialog::DoSelectionChange() {
  if (OnSelectionChange) OnSelectionChange(*this);
}

void TOpenDialog::DoTypeChange() {
  if (OnTypeChange) OnTypeChange(*this);
}

bool TOpenDialog::TemplateMessage(TMessage&) { return false; }

bool TOpenDialog::Execute() { return Run(false); }

bool TSaveDialog::Execute() { return Run(true); }

bool TOpenDialog::Run(bool Save) {
  std::wstring file(FileBufferLength, L'\0');
  const std::wstring initial = Wide(FileName_);
  std::copy_n(initial.begin(), std::min(initial.size(), file.size() - 1), file.begin());
  const std::wstring filter = SystemFilter(Filter_);
  const std::wstring folder = Wide(InitialDir_);
  const std::wstring title = Wide(Title_);
  const std::wstring extension = Wide(DefaultExt_);
  const std::wstring templateName = Wide(TemplateName_);
  std::unique_ptr<TTemplateMemory> area;
  if (templateName.empty() && Template_.Width > 0 && Template_.Height > 0)
    area = std::make_unique<TTemplateMemory>(Template_);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = GetActiveWindow() ? GetActiveWindow() : Application().Handle();
  ofn.lpstrFilter = Filter_.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(FilterIndex_);
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK;
  for (const TOptionFlag& option : OptionFlags)
    if (Options_ & option.Option) ofn.Flags |= option.Flag;
  if (!templateName.empty()) {
    ofn.Flags |= OFN_ENABLETEMPLATE;
    ofn.hInstance = Application().Instance();
    ofn.lpTemplateName = templateName.c_str();
  } else if (area && area->Get()) {
    ofn.Flags |= OFN_ENABLETEMPLATEHANDLE;
    ofn.hInstance = static_cast<HINSTANCE>(area->Get());
  }
  ofn.lpfnHook = FileDialogHook;
  ofn.lCustData = reinterpret_cast<LPARAM>(this);

  Closed_ = false;
  const BOOL confirmed = Save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  TemplateHandle_ = nullptr;
  if (!confirmed) return false;
  FileName_ = Narrow(file.c_str());
  FilterIndex_ = static_cast<int>(ofn.nFilterIndex);
  return true;
}

UINT_PTR CALLBACK FileDialogHook(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* dialog = static_cast<TOpenDialog*>(GetPropW(Window, DialogProperty));
  try {
    if (Msg == WM_INITDIALOG) {
      dialog = reinterpret_cast<TOpenDialog*>(reinterpret_cast<OPENFILENAMEW*>(LParam)->lCustData);
      SetPropW(Window, DialogProperty, dialog);
      dialog->TemplateHandle_ = Window;
      return TRUE;
    }
    if (!dialog) return FALSE;
    switch (Msg) {
      case WM_NOTIFY: {
        const auto& notice = *reinterpret_cast<OFNOTIFYW*>(LParam);

        switch (notice.hdr.code) {
          case CDN_INITDONE:
            dialog->DoShow();
            break;
          case CDN_FOLDERCHANGE:
            dialog->DoFolderChange();
            break;
          case CDN_SELCHANGE:
            dialog->DoSelectionChange();
            break;
          case CDN_TYPECHANGE:
            dialog->FilterIndex_ = static_cast<int>(notice.lpOFN->nFilterIndex);
            dialog->DoTypeChange();
            break;
          default:
            break;
        }
        return FALSE;
      }
      case WM_DESTROY:
        if (!dialog->Closed_) {
          dialog->Closed_ = true;
          dialog->DoClose();
        }
        RemovePropW(Window, DialogProperty);
        return FALSE;
      default: {
        TMessage message{Msg, WParam, LParam, 0};
        if (!dialog->TemplateMessage(message)) return FALSE;
        SetWindowLongPtrW(Window, DWLP_MSGRESULT, message.Result);
        return TRUE;
      }
    }
  } catch (...) {
    Application().HandleException(dialog);
  }
  return FALSE;
}

}  // namespace orv
