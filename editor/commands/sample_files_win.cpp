// Sample files: the File submenu (new, load, save plain or compressed, export of the regions), loading
// a file by name, files dropped on the frame and the sample dragged out as a WAV file.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "audio/base/colors.h"
#include "audio/base/file_names.h"
#include "audio/base/file_search.h"
#include "audio/base/progress.h"
#include "audio/formats/acm.h"
#include "audio/formats/mp3.h"
#include "audio/formats/rex.h"
#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"
#include "editor/commands/menu_table.h"
#include "editor/frame/data_folder.h"
#include "editor/frame/editor_settings.h"
#include "platform/forms/win_text.h"
#include "platform/os/message_box.h"
#include "platform/os/wait_cursor.h"
#include "ui/dialogs/fav_dialogs.h"
#include "ui/graphics/dib.h"

namespace orv {
namespace {

enum : int { FileTypeWAV = 0, FileTypeREX = 1, FileTypeMP3 = 2, FileTypeUnknown = -1 };

struct TFileType {
  std::string_view Ext;
  int Type;
};
constexpr std::array<TFileType, 5> FileTypes = {{
    {".WAV", FileTypeWAV},
    {".REX", FileTypeREX},
    {".RX2", FileTypeREX},
    {".RCY", FileTypeREX},
    {".MP3", FileTypeMP3},
}};

constexpr char OpenFilter[] =
    "Microsoft wave file (*.wav)|*.wav|MPEG 3 audio file (*.mp3)|*.mp3|ReCycle loop file "
    "(*.rx2;*.rex;*.rcy)|*.rx2;*.rex;*.rcy|Supported sound file "
    "(*.wav;*.mp3;*.rx2;*.rex;*.rcy)|*.wav;*.mp3;*.rx2;*.rex;*.rcy";
constexpr int OpenFilterSupported = 4;
constexpr char SaveFilter[] =
    "Microsoft wave file (*.wav)|*.wav|Microsoft compressed wave file (*.wav)|*.wav";
constexpr int SaveFilterPlain = 1;  // else compressed
constexpr char ExportFilter[] = "Microsoft wave file (*.wav)|*.wav|";
constexpr char DefaultExt[] = ".wav";
constexpr char UntitledName[] = "untitled.wav";
constexpr char DraggedSampleName[] = "Dragged sample";

constexpr char MsgLoadFailed[] = "Error while loading the file.";
constexpr char MsgSaved[] = "Saved.";
constexpr char MsgSaveFailed[] = "Failed saving.";
constexpr char MsgEncodeFailed[] = "Failed encoding.";

// The compressed copy takes every part of the sample.
constexpr TWAVAssignParts AllSampleParts = 0x3FF;

// The drag image: the colour the image list leaves out, the tints and the spectrum's resolution.
constexpr TColor DragImageTransparent = 0x800080;
constexpr TColor NoSelectionTint = 0x808080;
constexpr int DragImageBackShade = -80;
constexpr int DragImageFFTOrder = 6;

constexpr TMenuRow FileRows[] = {
    {.Item = &TMEnvEditor::NewMenu,
     .Caption = "&New",
     .Click = &TMEnvEditor::NewMenuClick,
     .Flags = mrDefault},
    {.Item = &TMEnvEditor::LoadSampleMenu,
     .Caption = "&Load sample...",
     .ShortCut = "Ctrl+O",
     .Click = &TMEnvEditor::LoadSampleMenuClick},
    {.Item = &TMEnvEditor::SaveSampleMenu,
     .Caption = "&Save sample as...",
     .ShortCut = "Ctrl+S",
     .Click = &TMEnvEditor::SaveSampleMenuClick},
    {.Item = &TMEnvEditor::SaveRegionsMenu,
     .Caption = "Export &regions as...",
     .Click = &TMEnvEditor::SaveRegionsMenuClick},
    {.Item = &TMEnvEditor::LastFilesMenu, .Caption = "-Recent projects"},
};

constexpr char AudioFavoritesKey[] = "\\Favorite audio dirs";

// An audio dialog with the favourite folders of the audio dialogs, loaded now and saved when it goes.
class TAudioDialog {
 public:
  TAudioDialog(TFavOpenDialog& Dialog, TOpenOptions Options, const char* Filter) : Dialog_(Dialog) {
    Dialog.SetOptions(Options);
    Dialog.SetFilter(Filter);
    Dialog.SetDefaultExt(DefaultExt);
    if (!PlugRegKey().empty()) Dialog.LoadFavorites(HKEY_CURRENT_USER, PlugRegKey() + AudioFavoritesKey);
  }
  TAudioDialog(const TAudioDialog&) = delete;
  TAudioDialog& operator=(const TAudioDialog&) = delete;
  ~TAudioDialog() {
    try {
      if (!PlugRegKey().empty()) Dialog_.SaveFavorites(HKEY_CURRENT_USER, PlugRegKey() + AudioFavoritesKey);
    } catch (const std::exception&) {
      // The favourites are a convenience: a registry that refuses them costs nothing else.
    }
  }
  // Runs the dialog; a confirmed file's folder becomes the start folder of the next one.
  bool Execute(std::string& StartFolder) {
    if (!Dialog_.Execute()) return false;
    StartFolder = FolderOfFile(Dialog_.FileName());
    return true;
  }

 private:
  TFavOpenDialog& Dialog_;
};

// Folder with every missing parent; true when it exists afterwards.
bool MakeFolders(std::string Folder) {
  while (!Folder.empty() && (Folder.back() == '\\' || Folder.back() == '/')) Folder.pop_back();
  if (Folder.empty()) return false;
  const std::wstring path = Wide(Folder);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const std::size_t parentEnd = Folder.find_last_of("\\/");
  // A drive ("C:") or a share's root is never made here; it exists or the path is wrong.
  if (parentEnd != std::string::npos && parentEnd > 0 && Folder[parentEnd - 1] != ':' &&
      Folder[parentEnd - 1] != '\\' && !MakeFolders(Folder.substr(0, parentEnd)))
    return false;
  return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Writing that raises (memory, a stream) counts as a failed save; the command goes on.
template <typename TWrite>
bool TryWrite(TWrite&& Write) {
  try {
    return Write();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void TMEnvEditor::BuildFileMenu(TMenuItem& Menu) {
  AddMenuRows(*this, Menu, FileRows);

  DropFileTarget.SetDragTypes(DROPEFFECT_COPY);
  DropFileTarget.OnEnter = [this](TObject& Sender, TShiftState Shift, TPoint Point, DWORD& Effect) {
    DropFileTargetGetDropEffect(Sender, Shift, Point, Effect);
  };
  DropFileTarget.OnDragOver = DropFileTarget.OnEnter;
  DropFileTarget.OnDrop = [this](TObject& Sender, TShiftState Shift, TPoint Point, DWORD& Effect) {
    DropFileTargetDrop(Sender, Shift, Point, Effect);
  };
  DragWAV.SetDragTypes(DROPEFFECT_COPY);
  DragWAV.OnDrop = [this](TObject& Sender, DWORD Effect) { DragWAVDrop(Sender, Effect); };
}

int TMEnvEditor::SampleFileType(std::string_view Ext) {
  for (const TFileType& type : FileTypes)
    if (type.Ext == Ext) return type.Type;
  return FileTypeUnknown;
}

// ---- Loading ---------------------------------------------------------------------------------------

void TMEnvEditor::LoadSampleFile(const std::string& FileName) {
  const int type = SampleFileType(UpperFileExt(FileName));
  if (!Sample || type == FileTypeUnknown) return;
  // The envelopes over the audio come back with the audio; they are not rendered into it first.
  if (!SaveAudioUndo("load " + FileNameNoExt(FileName), ufVolMaps | ufNoMixdown)) return;
  TUpdateScope update(*this, true);
  const WaitCursor wait;
  ResetVolMaps();
  int result = 0;
  switch (type) {
    case FileTypeWAV:
      result = LoadWAVFile(*Sample, FileName);
      Sample->FileName = FileName;
      break;
    case FileTypeREX:
      DoShowHint("Importing: " + LowerFileName(FileName));
      result = LoadRexFile(FileName, *Sample);
      break;
    case FileTypeMP3:
      ProgressCaption = "Decoding: " + LowerFileName(FileName);
      result = LoadMP3File(FileName, *Sample);
      break;
  }
  if (result != 0) {
    Sample->Clear(false);
    DoShowHint(MsgLoadFailed);
  }
  StateChanged(update);
  // Also a file that failed: it stays at hand to try again.
  AddRecentFile(FileName);
}

void TMEnvEditor::NewMenuClick(TMenuItem&) {
  if (!Sample || !SaveAudioUndo("new", 0)) return;
  TUpdateScope update(*this, true, MEUpdate_All);
  Sample->Clear(true);
  Sample->SetFormat(2, sfFloat32);
  Sample->ReadSlices = true;
  SampleChanged();
  SetSelection(-1, -1);
}

void TMEnvEditor::LoadSampleMenuClick(TMenuItem&) {
  if (!Sample) return;
  TFavOpenDialog dialog;
  TAudioDialog audio(dialog, ofFileMustExist | ofEnableSizing, OpenFilter);
  dialog.SetFilterIndex(OpenFilterSupported);
  if (!Sample->FileName.empty())
    dialog.SetFileName(Sample->FileName);
  else
    dialog.SetInitialDir(FileFolder(Kind));
  // The name the dialog confirms, typed or picked, is the one loaded.
  if (!audio.Execute(FileFolder(Kind))) return;
  const WaitCursor wait;
  LoadSampleFile(dialog.FileName());
}

// ---- Saving ----------------------------------------------------------------------------------------

void TMEnvEditor::SaveSampleMenuClick(TMenuItem&) { SaveSampleAs(SaveFilterPlain); }

void TMEnvEditor::SaveRegionsMenuClick(TMenuItem&) { ExportRegions(); }

void TMEnvEditor::SaveSampleAs(int FilterIndex) {
  if (!Sample) return;
  TFavSaveDialog dialog;
  TAudioDialog audio(dialog, ofOverwritePrompt | ofHideReadOnly | ofEnableSizing, SaveFilter);
  dialog.SetFilterIndex(FilterIndex);
  if (!Sample->FileName.empty()) {
    dialog.SetFileName(UniqueFileName(ChangeFileExt(Sample->FileName, DefaultExt)));
  } else {
    dialog.SetInitialDir(FileFolder(Kind));
    dialog.SetFileName(UntitledName);
  }
  if (!audio.Execute(FileFolder(Kind))) return;
  const std::string fileName = dialog.FileName();
  // A refused rendering has told the user; saving without the envelopes would lose what they do.
  if (!ApplyVolMaps()) return;

  bool saved = false;
  if (dialog.FilterIndex() == SaveFilterPlain) {
    const WaitCursor wait;
    saved = TryWrite([&] { return SaveWAVFile(*Sample, fileName); });
  } else {
    TCompressedWAVSample copy;
    copy.Assign(*Sample, AllSampleParts);
    // A cancelled chooser saves nothing and says nothing.
    if (!copy.ChooseFormat(true)) return;
    const WaitCursor wait;
    if (!TryWrite([&] { return copy.Compress(); })) {
      MsgBox(MsgEncodeFailed, 0);
      return;
    }
    saved = TryWrite([&] { return SaveWAVFile(copy, fileName); });
  }
  if (!saved) {
    MsgBox(MsgSaveFailed, 0);
    return;
  }
  Sample->FileName = fileName;
  DoShowHint(MsgSaved);
}

void TMEnvEditor::ExportRegions() {
  if (!Sample) return;
  TFavSaveDialog dialog;
  TAudioDialog audio(dialog, ofHideReadOnly | ofEnableSizing, ExportFilter);
  if (!Sample->FileName.empty())
    dialog.SetFileName(ChangeFileExt(Sample->FileName, DefaultExt));
  else
    dialog.SetInitialDir(FileFolder(Kind));
  if (!audio.Execute(FileFolder(Kind))) return;
  if (!ApplyVolMaps()) return;

  const WaitCursor wait;
  const std::string base = ChangeFileExt(dialog.FileName(), "");
  const std::string prefix = base.empty() ? base : base + " - ";
  const int count = static_cast<int>(Sample->Regions.size());
  int written = 0;
  for (int i = 0; i < count; ++i) {
    // Region names come from files: as a file name each stays one name inside the chosen folder.
    const std::string fileName =
        UniqueFileName(std::string(prefix).append(SafeFileName(Sample->RegionName(i))).append(DefaultExt));
    ProgressCaption = "Saving: " + FileNameNoExt(fileName);
    if (ProgressHook) ProgressHook(this, i, count - 1);
    const TWAVRegion& region = Sample->GetRegion(i);
    if (TryWrite([&] { return SaveWAVRange(*Sample, fileName, region.Start, Sample->RegionEnd(i), false); }))
      ++written;
    else
      MsgBox(MsgSaveFailed, 0);
  }
  if (count > 0 && written == count) DoShowHint(MsgSaved);
}

// ---- Files dropped on the frame --------------------------------------------------------------------

void TMEnvEditor::DropFileTargetGetDropEffect(TObject&, TShiftState, TPoint, DWORD& Effect) {
  // No drop of the own sample onto the own editor. Envelope state files (.fnv) are refused here as
  // at the drop: only sample files are taken.
  const std::vector<std::string>& files = DropFileTarget.Files();
  if (DragWAV.Dragging() || files.empty() || !Sample ||
      SampleFileType(UpperFileExt(files.front())) == FileTypeUnknown)
    Effect = DROPEFFECT_NONE;
}

void TMEnvEditor::DropFileTargetDrop(TObject&, TShiftState, TPoint, DWORD& Effect) {
  const std::vector<std::string>& files = DropFileTarget.Files();
  if (DragWAV.Dragging() || files.empty() || !Sample ||
      SampleFileType(UpperFileExt(files.front())) == FileTypeUnknown) {
    Effect = DROPEFFECT_NONE;
    return;
  }
  // The list belongs to the drag; the load may outlive it.
  const std::string fileName = files.front();
  LoadSampleFile(fileName);
}

// ---- Dragging the sample out -----------------------------------------------------------------------

namespace {

// A bitmap of the system holding the image's pixels; the caller deletes it.
HBITMAP ImageBitmap(TDIB& Image) {
  const auto* info = reinterpret_cast<const BITMAPINFO*>(Image.BitmapInfo().data());
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) std::memcpy(bits, Image.GetPBits(), static_cast<std::size_t>(Image.Size()));
  return bitmap;
}

void FillImage(const TDIB& Image, const TRect& R, std::uint32_t Pixel) {
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) Image.SetPixel24(x, y, Pixel);
}

}  // namespace

void TMEnvEditor::StartDragOut(const std::string& Folder) {
  DragWAV.Files().clear();
  DragFileName.clear();
  if (!Sample || Sample->Length() <= 0 || DragWAV.Dragging()) return;
  int first = 0, last = 0;
  const bool selected = GetSelection(first, last);

  std::string name = Sample->FileName.empty() ? DraggedSampleName : FileNameNoExt(Sample->FileName);
  std::string regionName;
  if (Sample->FindRegion(first, last, rkAll, regionName) != NoRegion) name += " - " + regionName;
  std::string folder = Folder;
  AddBackslash(folder);
  // The folder is made now: a target that takes the drop reads the file at once.
  if (!MakeFolders(folder)) {
    MsgBox(MsgSaveFailed, 0);
    return;
  }
  DragFileName = UniqueFileName(folder + SafeFileName(name) + DefaultExt);
  DragWAV.Files().push_back(DragFileName);

  TDIB image;
  PaintDragImage(image, first, last, selected);
  if (HBITMAP bitmap = ImageBitmap(image)) {
    DragWAV.SetImage(bitmap, DragImageTransparent, TPoint{DragImageWidth * 2 / 3, DragImageHeight * 2 / 3});
    DeleteObject(bitmap);
  }

  DragWriteFailed = false;
  DragWAV.Execute();
  DragWAV.ClearImage();
  DragWAV.Files().clear();
  // Told once the drag's loop is over, so that no box opens inside it.
  if (DragWriteFailed) MsgBox(MsgSaveFailed, 0);
  DragWriteFailed = false;
}

void TMEnvEditor::PaintDragImage(TDIB& Image, int First, int Last, bool Selected) {
  Image.CreateSize(DragImageWidth, DragImageHeight, 24, true);
  if (!Sample || Last < First) return;
  const TColor tint = Selected ? Colors[8] : NoSelectionTint;
  const TRect inner{1, 1, DragImageWidth - 1, DragImageHeight - 1};
  FillImage(Image, TRect{0, 0, DragImageWidth, DragImageHeight}, SwapRB(AddColorOffset(Colors[6], tint)));
  FillImage(Image, inner, SwapRB(AddColorOffset(BrightenColor(BackColor, DragImageBackShade), tint)));
  // A scope of its own, so that the view's cache keeps its spectrum settings.
  THQWAVScope scope;
  scope.SetSample(Sample);
  const int width = inner.Right - inner.Left, height = inner.Bottom - inner.Top;
  const double framesPerPixel = static_cast<double>(Last - First + 1) / width;
  const int origin = inner.Left - static_cast<int>(std::lround(First / framesPerPixel));
  Image.ClipRect = inner;
  if (VisMode == vmSpectrum) {
    scope.SetFFTOrder(DragImageFFTOrder);
    scope.BuildBandTable(height);
    if (DisplayCache) scope.Gradient = DisplayCache->Gradient;
    scope.DrawSpectrogram(Image, origin, framesPerPixel, inner.Top, height);
  } else {
    scope.DrawPeakWave(Image, origin, framesPerPixel, inner.Top + height / 2.0, height / 2.0,
                       SwapRB(Colors[6]));
  }
}

void TMEnvEditor::DragWAVDrop(TObject&, DWORD) {
  if (!Sample || DragFileName.empty()) return;
  const std::string fileName = std::exchange(DragFileName, {});
  // As a save: a refused rendering has told the user, and a file without the envelopes would lose
  // what they do.
  if (!ApplyVolMaps()) return;
  int first = 0, last = 0;
  GetSelection(first, last);
  if (!TryWrite([&] { return SaveWAVRange(*Sample, fileName, first, last, false); })) DragWriteFailed = true;
}

}  // namespace orv
