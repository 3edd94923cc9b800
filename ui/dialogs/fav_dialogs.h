// The program's open and save dialogs: the system's file dialogs with a strip below them that keeps a
// list of favourite folders ("Favorites :", a drop-down list of folders, an add and a remove button).
// Picking a folder takes the dialog there; the list holds at most `MaxCount` folders, the most recently
// added or picked first. Two dialogs can share one list (`Associated`), and the caller keeps the list
// in the registry (`SaveFavorites`, `LoadFavorites`). The save dialog also gives the typed file name
// the extension of the file type that the user picks. User-interface thread only: the dialogs run in
// the system's modal loop.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/combo_box.h"
#include "platform/forms/file_dialogs.h"
#include "platform/forms/label.h"
#include "platform/forms/panel.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/string_list.h"

namespace orv {

// The dialog template resource that gives the dialogs the room of the strip.
inline constexpr char FavDialogTemplate[] = "MYDLGO";
// The strip's button glyphs: two frames (enabled, disabled) each.
inline constexpr char FavAddGlyph[] = "FAVFOLD";
inline constexpr char FavRemoveGlyph[] = "FAVREMOV";
inline constexpr int DefaultFavMaxCount = 16;
// The registry value that holds the number of stored entries; the entries are "0", "1", ...
inline constexpr char FavCountValue[] = "Count";

enum class TOperation { opInsert, opRemove };

class TFavOpenDialog : public TOpenDialog {
 public:
  TFavOpenDialog();
  ~TFavOpenDialog() override;

  // At least 1.
  int MaxCount() const { return MaxCount_; }
  void SetMaxCount(int Value);
  // The list shows full paths instead of the shell's display names (a drive root always shows its name).
  bool ShowFullPath() const { return ShowFullPath_; }
  void SetShowFullPath(bool Value) { ShowFullPath_ = Value; }
  // Folders without a trailing "\" (a drive root as "C:"), most recent first.
  const TStringList& Favorites() const { return Favorites_; }
  void SetFavorites(const TStringList& List) { SetFavorites(1, List); }
  // Index 1 from outside, which also hands the list to `Associated`; 0 when a dialog passes its list on.
  void SetFavorites(int Index, const TStringList& List);
  // A second dialog that shares the list; cleared when that dialog goes.
  TFavOpenDialog* Associated() const { return Associated_; }
  void SetAssociated(TFavOpenDialog* Dialog);
  // The open dialog starts in the first favourite.
  bool SetInitDirFrom1st() const { return SetInitDirFrom1st_; }
  void SetSetInitDirFrom1st(bool Value) { SetInitDirFrom1st_ = Value; }

  bool Execute() override;

  // The list to and from a key under RootKey: "Count", then "0" to Count - 1. A key that cannot be
  // opened (or, saving, made) leaves registry and list alone; loading stops at the first entry that is
  // missing and keeps the list when the key holds no count.
  void SaveFavorites(HKEY RootKey, std::string_view Key);
  void LoadFavorites(HKEY RootKey, std::string_view Key);

  // What the folder list shows for an entry: the shell's display name of the folder, or with
  // `ShowFullPath` the entry with a trailing "\"; a drive root always shows its name.
  std::string FavoriteCaption(const std::string& Entry) const;

  // While the dialog shows: the strip and its controls (nullptr otherwise).
  TPanel* Strip() const { return Panel_.get(); }
  TSpeedButton* AddButton() const { return AddBtn_.get(); }
  TSpeedButton* RemoveButton() const { return RemoveBtn_.get(); }
  TComboBox* FolderList() const { return Combo_.get(); }
  TLabel* FavLabel() const { return Label_.get(); }

 protected:
  void DoShow() override;
  void DoClose() override;
  void DoFolderChange() override;
  bool TemplateMessage(TMessage& Message) override;
  // Component clears `Associated` when it is that dialog and is going away.
  virtual void Notification(TComponent& Component, TOperation Operation);

  // Adds Folder (one trailing "\" removed) to List, first or last, after taking out the entry equal to
  // it without regard to case and trimming the list below `MaxCount`. An empty folder changes nothing.
  void AddFavorite(TStringList& List, std::string Folder, bool AtTop) const;
  // The dialog's current folder without a trailing "\"; empty when the dialog cannot say.
  std::string GetFolder() const;
  void LayoutPanel();

  void AddBtnClick(TObject& Sender);
  void RemoveBtnClick(TObject& Sender);
  void ComboClick(TObject& Sender);
  void ComboDrawItem(TObject& Control, int Index, TRect Rect, TOwnerDrawState State);

 private:
  // Selects the entry of the current folder and enables the add button when there is none.
  void ShowFolderState();
  void FreeStrip();

  int MaxCount_ = DefaultFavMaxCount;
  bool ShowFullPath_ = false;
  TStringList Favorites_;
  TFavOpenDialog* Associated_ = nullptr;
  bool SetInitDirFrom1st_ = false;
  // The dialogs whose `Associated` is this one, told when it goes.
  std::vector<TFavOpenDialog*> Referrers_;

  std::unique_ptr<TPanel> Panel_;
  std::unique_ptr<TSpeedButton> AddBtn_;
  std::unique_ptr<TSpeedButton> RemoveBtn_;
  std::unique_ptr<TComboBox> Combo_;
  std::unique_ptr<TLabel> Label_;
};

class TFavSaveDialog : public TFavOpenDialog {
 public:
  bool Execute() override;
  // The extension (".wav") of the pattern of filter Index, counted from 1; empty for a pattern that
  // lists several (";"), has none, or whose extension is a wildcard.
  std::string FilterExt(int Index) const;

 protected:
  void DoTypeChange() override;
};

// The extension of a file name or pattern: from the last "." on, unless a "\" or ":" follows it;
// empty when there is none.
std::string FileNameExt(std::string_view Name);

}  // namespace orv
