/*
 * Puts a strip with a folder list and two buttons into the system's file dialogs and keeps that
 * list between runs. `Execute` names the dialog template, `DoShow` builds the strip in it and
 * copies `Favorites_` into the combo box, and while the dialog is open the box's items are the
 * list being edited. `DoClose` copies them back and hands them to the associated dialog, if there
 * is one. Associated dialogs know of each other through `Associated_` and `Referrers_`, which must
 * change together so that no pointer outlives its dialog. The save dialog also fits the typed
 * name's extension to the chosen filter.
 */
#include "ui/dialogs/fav_dialogs.h"

#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/registry.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

// Controls of the system's file dialog that the strip lines up with.
constexpr int FileTypeLabel = 0x441;  // stc2
constexpr int FileTypeList = 0x470;   // cmb1

constexpr char StripFont[] = "MS Sans Serif";
constexpr char LabelText[] = "Favorites :";
constexpr char LabelName[] = "FavLabel";
constexpr char AddHint[] = "Set as favorite|";
constexpr char RemoveHint[] = "Remove from favorites|";
constexpr int GlyphFrames = 2;
constexpr int StripTabOrder = 1;
// The strip starts this far above the bottom of the dialog's client area and reaches past its right.
constexpr int StripBottomRoom = 38;
constexpr int StripWidth = 30000;
constexpr int ButtonWidth = 29;
constexpr int ButtonGap = 3;
// Shorter than this with its "\", an entry is a drive root, which always shows the shell's name.
constexpr std::size_t DriveRootLength = 4;

// Ignores case, so "C:\Work" and "c:\work" are one favorite. Only the text is compared: two
// spellings of one path stay two entries.
bool SameFolder(const std::string& A, const std::string& B) {
  return lstrcmpiW(Wide(A).c_str(), Wide(B).c_str()) == 0;
}

int FindFolder(const TStringList& List, const std::string& Folder) {
  for (int i = 0; i < List.Count(); ++i)
    if (SameFolder(List[i], Folder)) return i;
  return -1;
}

DWORD Attributes(const std::string& Path) { return GetFileAttributesW(Wide(Path).c_str()); }

bool IsFolder(const std::string& Path) {
  const DWORD attributes = Attributes(Path);
  // The failure value has every bit set, the directory bit too, so it must be ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A drive is held as "C:", which names the drive's current folder rather than its root: its "\" form
// is asked too.
bool FolderExists(const std::string& Folder) {
  return !Folder.empty() && (IsFolder(Folder) || IsFolder(Folder + "\\"));
}

// Takes off one backslash, the form in which favorites are stored: "C:\Work\" becomes "C:\Work"
// and "C:\" becomes "C:".
void DropTrailingBackslash(std::string& Folder) {
  if (!Folder.empty() && Folder.back() == '\\') Folder.pop_back();
}

HBITMAP LoadGlyph(const char* Name) {
  return static_cast<HBITMAP>(
      LoadImageW(Application().Instance(), Wide(Name).c_str(), IMAGE_BITMAP, 0, 0, 0));
}

// The control's rectangle in the dialog's client coordinates, all zero when the dialog has no such
// control.
RECT ChildRect(HWND Dialog, int Id) {
  RECT r{};
  HWND child = GetDlgItem(Dialog, Id);
  if (!child) return r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, Dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The n-th "|"-separated field of a filter, counted from 0; empty past the end.
std::string FilterField(std::string_view Filter, int N) {
  // Each round steps past one bar. In "Text|*.txt|All|*.*" field 1 starts at 5 and ends before the
  // next bar, giving "*.txt".
  std::size_t start = 0;
  for (int i = 0; i < N; ++i) {
    const std::size_t bar = Filter.find('|', start);
    if (bar == std::string_view::npos) return {};
    start = bar + 1;
  }
  const std::size_t bar = Filter.find('|', start);
  return std::string(
      Filter.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
}

}  // namespace

// The result keeps its dot: "a.tar.gz" gives ".gz". A dot followed by a backslash or colon belongs
// to a folder, so "C:\v1.2\notes" has no extension.
std::string FileNameExt(std::string_view Name) {
  const std::size_t dot = Name.rfind('.');
  if (dot == std::string_view::npos) return {};
  if (Name.find_first_of("\\:", dot) != std::string_view::npos) return {};
  return std::string(Name.substr(dot));
}

// --- the list ----------------------------------------------------------------------------------------

TFavOpenDialog::TFavOpenDialog() = default;

TFavOpenDialog::~TFavOpenDialog() {
  FreeStrip();
  // A copy, because each notified dialog lets go through `SetAssociated`, which erases it from
  // `Referrers_` during the loop.
  const std::vector<TFavOpenDialog*> referrers = Referrers_;
  for (TFavOpenDialog* dialog : referrers) dialog->Notification(*this, TOperation::opRemove);
  // Whatever a notification left, no dialog may keep this one.
  for (TFavOpenDialog* dialog : Referrers_) dialog->Associated_ = nullptr;
  Referrers_.clear();
  // Takes this dialog out of the list of the one it refers to, which may live on.
  SetAssociated(nullptr);
}

void TFavOpenDialog::SetMaxCount(int Value) { MaxCount_ = std::max(Value, 1); }

// An entry already present is removed first, so adding it again moves it. Room is made before the
// insertion, so that the newcomer is not the one dropped: with a limit of 3, adding D on top of A,
// B, C gives D, A, B.
void TFavOpenDialog::AddFavorite(TStringList& List, std::string Folder, bool AtTop) const {
  DropTrailingBackslash(Folder);
  if (Folder.empty()) return;
  const TStringListUpdate update(List);
  const int old = FindFolder(List, Folder);
  if (old >= 0) List.Delete(old);
  while (List.Count() >= MaxCount_) List.Delete(List.Count() - 1);
  if (AtTop)
    List.Insert(0, std::move(Folder));
  else
    List.Add(std::move(Folder));
}

void TFavOpenDialog::SetFavorites(int Index, const TStringList& List) {
  // List may be this very list, or come back through `Associated`.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a reference would die at the Clear
  const std::vector<std::string> entries = List.Strings();
  {
    const TStringListUpdate update(Favorites_);
    Favorites_.Clear();
    const std::size_t count = std::min(entries.size(), static_cast<std::size_t>(MaxCount_));
    for (std::size_t i = 0; i < count; ++i) AddFavorite(Favorites_, entries[i], false);
  }
  // The list is passed on with index 0, which ends the chain there. Two dialogs associated with
  // each other would otherwise call back and forth without end.
  if (Index == 1 && Associated_) Associated_->SetFavorites(0, Favorites_);
}

// Keeps both ends in step: the old partner forgets this dialog before the new one learns of it.
// Setting the same partner again returns early, so it is not entered twice.
void TFavOpenDialog::SetAssociated(TFavOpenDialog* Dialog) {
  if (Dialog == Associated_) return;
  if (Associated_) std::erase(Associated_->Referrers_, this);
  Associated_ = Dialog;
  if (Associated_) Associated_->Referrers_.push_back(this);
}

void TFavOpenDialog::Notification(TComponent& Component, TOperation Operation) {
  if (Operation == TOperation::opRemove && &Component == Associated_) SetAssociated(nullptr);
}

// Stores the count and then one string for each entry, named "0", "1" and so on. Values left from
// a longer list stay in the key, but loading stops at the count. If the key cannot be opened,
// nothing is saved.
void TFavOpenDialog::SaveFavorites(HKEY RootKey, std::string_view Key) {
  TRegistry registry(RootKey);
  if (!registry.OpenKey(Key, true)) return;
  registry.WriteInteger(FavCountValue, Favorites_.Count());
  for (int i = 0; i < Favorites_.Count(); ++i) registry.WriteString(std::to_string(i), Favorites_[i]);
}

// Without the key or a readable count the present list stays; a count of 0 empties it. The
// associated dialog is given the list in either case.
void TFavOpenDialog::LoadFavorites(HKEY RootKey, std::string_view Key) {
  {
    TRegistry registry(RootKey);
    if (registry.OpenKeyReadOnly(Key) && registry.ValueExists(FavCountValue)) {
      // A count that is no number reads as no count; the entries end at the first one missing.
      std::optional<int> count;
      try {
        count = registry.ReadInteger(FavCountValue);
      } catch (const ERegistryException&) {
      }
      if (count) {
        // Collected apart and assigned at the end, so the old list is replaced in one go. An entry
        // that cannot be read ends the loading, and those before it are kept.
        std::vector<std::string> entries;
        for (int i = 0; i < *count; ++i) {
          const std::string name = std::to_string(i);
          if (!registry.ValueExists(name)) break;
          try {
            entries.push_back(registry.ReadString(name));
          } catch (const ERegistryException&) {
            break;
          }
        }
        Favorites_.Assign(std::move(entries));
      }
    }
  }
  if (Associated_) Associated_->SetFavorites(0, Favorites_);
}

// --- running -----------------------------------------------------------------------------------------

bool TFavOpenDialog::Execute() {
  // The template must be named before the base opens the dialog, since the strip lives in the
  // window made from it.
  SetTemplateName(FavDialogTemplate);
  if (SetInitDirFrom1st_ && Favorites_.Count() > 0) SetInitialDir(Favorites_[0]);
  return TOpenDialog::Execute();
}

bool TFavSaveDialog::Execute() {
  SetTemplateName(FavDialogTemplate);
  return Run(true);
}

// Cut to the stored form without the trailing backslash, so that it can be looked up among the
// favorites.
std::string TFavOpenDialog::GetFolder() const {
  std::string folder = CurrentFolder();
  DropTrailingBackslash(folder);
  return folder;
}

// Builds the strip anew each time the dialog is shown. The panel comes first as parent of the
// rest, the layout waits until the panel has a parent window, and the base runs last so that it
// finds the strip complete.
void TFavOpenDialog::DoShow() {
  FreeStrip();
  Panel_ = std::make_unique<TPanel>();
  Panel_->SetCaption("");
  Panel_->SetBevelOuter(bvNone);
  Panel_->SetBorderWidth(0);
  Panel_->SetTabOrder(StripTabOrder);

  Combo_ = std::make_unique<TComboBox>();
  Combo_->Font().SetName(StripFont);
  Combo_->SetShowHint(true);
  Combo_->SetStyle(csOwnerDrawFixed);
  // The handlers hold a plain pointer to this dialog. That holds good because the strip is freed
  // in the destructor at the latest.
  Combo_->OnDrawItem = [this](TObject& Control, int Index, TRect Rect, TOwnerDrawState State) {
    ComboDrawItem(Control, Index, Rect, State);
  };
  Combo_->OnClick = [this](TObject& Sender) { ComboClick(Sender); };
  Combo_->SetParent(Panel_.get());

  auto makeButton = [this](const char* Hint, const char* Glyph, void (TFavOpenDialog::*Click)(TObject&)) {
    auto button = std::make_unique<TSpeedButton>();
    button->SetHint(Hint);
    button->SetNumGlyphs(GlyphFrames);
    button->SetGlyph(LoadGlyph(Glyph));
    button->SetShowHint(true);
    button->OnClick = [this, Click](TObject& Sender) { (this->*Click)(Sender); };
    button->SetParent(Panel_.get());
    return button;
  };
  AddBtn_ = makeButton(AddHint, FavAddGlyph, &TFavOpenDialog::AddBtnClick);
  RemoveBtn_ = makeButton(RemoveHint, FavRemoveGlyph, &TFavOpenDialog::RemoveBtnClick);

  Label_ = std::make_unique<TLabel>();
  Label_->Font().SetName(StripFont);
  Label_->SetCaption(LabelText);
  Label_->SetName(LabelName);
  Label_->SetParent(Panel_.get());

  Panel_->SetParentWindow(TemplateHandle());
  LayoutPanel();
  // The partner's list replaces this one before the box is filled; index 0 keeps it from being
  // sent straight back.
  if (Associated_) SetFavorites(0, Associated_->Favorites());
  Combo_->Items().Assign(Favorites_);
  Combo_->SetItemIndex(0);
  RemoveBtn_->SetEnabled(Combo_->Items().Count() > 0);
  // The dialog may have entered its first folder before the strip was there.
  ShowFolderState();
  TOpenDialog::DoShow();
}

// Lines the strip up with the dialog's own controls: the box takes the left edge and width of the
// file type list, the add button starts under OK, and the remove button follows 29 + 3 = 32 pixels
// further right. Without a strip or a dialog window there is nothing to place.
void TFavOpenDialog::LayoutPanel() {
  HWND dialog = Handle();
  if (!Panel_ || !dialog) return;
  const RECT typeLabel = ChildRect(dialog, FileTypeLabel);
  const RECT typeList = ChildRect(dialog, FileTypeList);
  const RECT ok = ChildRect(dialog, IDOK);
  RECT client{};
  GetClientRect(dialog, &client);

  // The positions are the dialog's; the strip lies in the custom area, which need not start at its
  // corner.
  POINT stripAt{0, client.bottom - StripBottomRoom};
  MapWindowPoints(dialog, TemplateHandle(), &stripAt, 1);
  Panel_->SetBounds(stripAt.x, stripAt.y, StripWidth, Panel_->Height());
  const int stripLeft = 0;
  const int height = Panel_->ClientHeight();
  const int y = (height - Combo_->Height()) / 2;
  Combo_->SetBounds(typeList.left - stripLeft, y, typeList.right - typeList.left, Combo_->Height());
  const int addLeft = ok.left - stripLeft;
  AddBtn_->SetBounds(addLeft, y, ButtonWidth, AddBtn_->Height());
  RemoveBtn_->SetBounds(addLeft + ButtonWidth + ButtonGap, y, ButtonWidth, RemoveBtn_->Height());
  Label_->SetBounds(typeLabel.left - stripLeft, (height - Label_->Height()) / 2 - 1, Label_->Width(),
                    Label_->Height());
}

bool TFavOpenDialog::TemplateMessage(TMessage& Message) {
  // The label is the last part made, so once it exists the others do too. Size messages that
  // arrive while the strip is being built are passed over.
  if (Message.Msg == WM_SIZE && Message.WParam == SIZE_RESTORED && Label_) LayoutPanel();
  return TOpenDialog::TemplateMessage(Message);
}

// Selects the current folder if it is a favorite and allows adding it only if it is not. An
// unknown folder leaves the selection alone. Folder changes may arrive before the strip exists,
// hence the first check.
void TFavOpenDialog::ShowFolderState() {
  if (!Combo_) return;
  const int index = FindFolder(Combo_->Items(), GetFolder());
  if (index >= 0) Combo_->SetItemIndex(index);
  AddBtn_->SetEnabled(index < 0);
}

void TFavOpenDialog::DoFolderChange() {
  ShowFolderState();
  TOpenDialog::DoFolderChange();
}

void TFavOpenDialog::DoClose() {
  TOpenDialog::DoClose();
  Application().HideHint();
  // The edited items must be copied back before the strip that holds them is freed. If no strip
  // was built, the list stays as it was.
  if (Combo_) {
    Favorites_.Assign(Combo_->Items());
    if (Associated_) Associated_->SetFavorites(0, Favorites_);
  }
  FreeStrip();
}

// The controls go before the panel that is their parent.
void TFavOpenDialog::FreeStrip() {
  Label_.reset();
  RemoveBtn_.reset();
  AddBtn_.reset();
  Combo_.reset();
  Panel_.reset();
}

// --- the strip's events ------------------------------------------------------------------------------

void TFavOpenDialog::AddBtnClick(TObject&) {
  if (!Combo_) return;
  const std::string folder = GetFolder();
  // A drive is held as "C:", so its root form is tried as well before the folder is turned down.
  if (folder.empty() || (Attributes(folder) == INVALID_FILE_ATTRIBUTES && !IsFolder(folder + "\\"))) return;
  // Only the box's items change here; `Favorites_` follows when the dialog closes.
  AddFavorite(Combo_->Items(), folder, true);
  Combo_->SetItemIndex(0);
  AddBtn_->SetEnabled(false);
  RemoveBtn_->SetEnabled(Combo_->Items().Count() > 0);
}

void TFavOpenDialog::RemoveBtnClick(TObject&) {
  if (!Combo_) return;
  const int index = Combo_->ItemIndex();
  if (index >= 0) Combo_->Items().Delete(index);
  Combo_->SetItemIndex(0);
  RemoveBtn_->SetEnabled(Combo_->Items().Count() > 0);
  // The removed entry may be the current folder, which can then be added again; handling this as a
  // folder change updates the button and the selection.
  DoFolderChange();
}

void TFavOpenDialog::ComboClick(TObject&) {
  if (!Combo_) return;
  const int index = Combo_->ItemIndex();
  if (index < 0 || index >= Combo_->Items().Count()) return;
  // A copy, since the items may change or vanish while the dialog handles the click below.
  const std::string folder = Combo_->Items()[index];
  // A folder that cannot be found now, perhaps on a drive that is not connected, stays in the list
  // but is not entered.
  if (!FolderExists(folder)) return;
  // A folder in the file-name box, confirmed, is the dialog's order to go there; what the user typed
  // comes back afterwards.
  const std::string typed = FileNameText();
  SetFileNameText(folder + "\\");
  // Sent, not posted: the dialog has dealt with the click by the time this returns, so the typed
  // name can be restored at once.
  SendMessageW(GetDlgItem(Handle(), IDOK), BM_CLICK, 0, 0);
  if (!Combo_) return;  // the dialog closed meanwhile
  SetFileNameText(typed);
  const TStringListUpdate update(Combo_->Items());
  // Looked up again by its text because the list may have changed during the click. The picked
  // entry moves to the top: choosing C from A, B, C gives C, A, B.
  const int picked = Combo_->Items().IndexOf(folder);
  if (picked >= 0) Combo_->Items().Delete(picked);
  Combo_->Items().Insert(0, folder);
  Combo_->SetItemIndex(0);
}

// The shell's display name is shown unless full paths are wanted. "C:\" is 3 characters long,
// below the limit of 4, and so takes the shell's name either way. If the shell has no name to
// give, the path remains.
std::string TFavOpenDialog::FavoriteCaption(const std::string& Entry) const {
  std::string text = Entry + "\\";
  SHFILEINFOW info{};
  std::string name;
  if (SHGetFileInfoW(Wide(text).c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME))
    name = Narrow(info.szDisplayName);
  if ((!ShowFullPath_ || text.size() < DriveRootLength) && !name.empty()) text = std::move(name);
  return text;
}

void TFavOpenDialog::ComboDrawItem(TObject& Control, int Index, TRect Rect, TOwnerDrawState) {
  auto* combo = dynamic_cast<TComboBox*>(&Control);
  if (!combo) return;
  TCanvas& canvas = combo->Canvas();
  // The background is filled before the index is checked, so that an item area without an entry is
  // still cleared.
  canvas.FillRect(Rect);
  if (Index < 0 || Index >= combo->Items().Count()) return;
  const std::string text = FavoriteCaption(combo->Items()[Index]);
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.Handle(), &metrics);
  // Halved downwards, also for an odd sum.
  const int y = (Rect.Top + Rect.Bottom - static_cast<int>(metrics.tmHeight)) >> 1;
  canvas.TextOut(Rect.Left + 1, y, text);
}

// --- the save dialog ---------------------------------------------------------------------------------

std::string TFavSaveDialog::FilterExt(int Index) const {
  // Filters count from 1. In "Text|*.txt|All|*.*" filter 1 reads field 1 and gives ".txt", while
  // filter 2 reads field 3 and gives nothing because of its wildcard.
  if (Index < 1) return {};
  // 2 x Index fields from the first end on the pattern of filter Index.
  const std::string pattern = FilterField(Filter(), 2 * Index - 1);
  // A filter with several patterns does not settle on one extension, so the typed name is left
  // alone.
  if (pattern.find(';') != std::string::npos) return {};
  std::string extension = FileNameExt(pattern);
  // "*.*" names no type: a wildcard must never go into the user's file name.
  if (extension.find_first_of("*?") != std::string::npos) return {};
  return extension;
}

// With ".csv" chosen, "report.txt" becomes "report.csv", and "report" simply gains the extension.
// An empty box stays empty, or it would hold a bare extension.
void TFavSaveDialog::DoTypeChange() {
  const std::string extension = FilterExt(FilterIndex());
  if (!extension.empty()) {
    std::string typed = FileNameText();
    if (!typed.empty()) {
      typed.resize(typed.size() - FileNameExt(typed).size());
      SetFileNameText(typed + extension);
    }
  }
  TFavOpenDialog::DoTypeChange();
}

}  // namespace orv
