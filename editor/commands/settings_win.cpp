// The editor's settings in the registry and the recent sample files of the File menu.
#include <algorithm>
#include <string>
#include <string_view>

#include "editor/commands/menu_table.h"
#include "editor/frame/editor_settings.h"
#include "platform/forms/reg_ini_file.h"
#include "platform/os/folder_listing.h"
#include "ui/controls/control_values.h"

namespace orv {
namespace {

constexpr std::string_view EnvironmentSection = "Environment";
constexpr std::string_view RecentSection = "MRU";

constexpr std::string_view BooleanNames[] = {"ViewRegions",  "ViewLoop",   "ViewScrollerAbove",
                                             "ViewGradient", "ViewTimeS",  "NoAudioUndo",
                                             "SpecHQ",       "SpecNatView"};
constexpr std::string_view IntegerNames[] = {"SnapKind", "VisMode", "SpecMaxBands"};

// The rows the spectrum view may compute; a stored count outside them sizes no buffer.
constexpr int MinSpecBands = 32;
constexpr int MaxSpecBands = 2048;

// A gradient is a picture of the gradient folder, named without folder or extension.
bool IsGradientName(std::string_view Name) {
  return !Name.empty() && Name != "." && Name != ".." && Name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace

void TMEnvEditor::LoadSaveSettings(bool Save) {
  if (PlugRegKey().empty()) return;
  try {
    TRegIniFile reg(PlugRegKey());
    bool* const booleans[] = {&ViewRegions, &ViewLoop, &ViewScrollerAbove, &ViewGradient, &ViewTimeS,
                              &NoAudioUndo, &SpecHQ,   &SpecNatView};
    SaveRestoreBooleans(BooleanNames, booleans, reg, EnvironmentSection, Save);

    // Read into copies: a stored value out of range keeps the frame's own.
    int snapKind = SnapKind, visMode = VisMode, maxBands = SpecMaxBands;
    int* const integers[] = {&snapKind, &visMode, &maxBands};
    SaveRestoreIntegers(IntegerNames, integers, reg, EnvironmentSection, Save);
    if (!Save) {
      if (snapKind >= skGrid && snapKind <= skPeriod) SnapKind = static_cast<TSnapKind>(snapKind);
      if (visMode == vmWaveform || visMode == vmSpectrum) VisMode = visMode;
      if (maxBands >= MinSpecBands && maxBands <= MaxSpecBands) SpecMaxBands = maxBands;
    }

    TControl* const boxes[] = {&FreezeBtn, &StepBtn, &SnapBtn, &SlideBtn, &ViewPointsBtn, &ViewNoiseBtn};
    SaveRestoreControls(boxes, reg, EnvironmentSection, Save);

    std::vector<std::string>& recent = RecentFiles();
    if (Save) {
      for (std::size_t i = 0; i < recent.size(); ++i)
        reg.WriteString(RecentSection, std::to_string(i), recent[i]);
    } else if (recent.empty()) {
      std::vector<std::string> stored;
      stored.reserve(RecentFileCount);
      for (int i = 0; i < RecentFileCount; ++i)
        stored.push_back(reg.ReadString(RecentSection, std::to_string(i), ""));
      recent = CollectRecentFiles(stored, [](const std::string& name) { return FileExists(name); });
    }

    if (Save) {
      reg.WriteString(EnvironmentSection, "SpecGradient", SpecGradient);
    } else {
      std::string gradient = reg.ReadString(EnvironmentSection, "SpecGradient", SpecGradient);
      if (IsGradientName(gradient)) SpecGradient = std::move(gradient);
    }
  } catch (const ERegistryException&) {
    // Settings that cannot be written are lost, not the session: the frame goes on as it is.
  }
  if (Save) return;
  SetVisMode(VisMode);
  SetSnapKind(SnapKind);
  SetViewTimeS(ViewTimeS);
  InvalidateViews();
  DoDispatch(MEDispatch_ViewChanged, 0, 0);
}

void TMEnvEditor::UpdateRecentFiles() {
  if (!LastFilesMenu || !LastFilesMenu->Parent()) return;
  TMenuItem& menu = *LastFilesMenu->Parent();
  const int title = LastFilesMenu->MenuIndex();
  while (menu.Count() > title + 1) menu.Delete(menu.Count() - 1);
  LastFilesMenu->SetVisible(false);
  const std::vector<std::string>& recent = RecentFiles();
  for (std::size_t i = 0; i < recent.size(); ++i) {
    if (recent[i].empty()) continue;
    TQuickMenuItem& item =
        AddQuickMenuItem(menu, menu.Count(), std::string(FileNameOnly(recent[i])),
                         [this](TObject& Sender) { RecentFileClick(static_cast<TMenuItem&>(Sender)); });
    item.Flags = qmfNormalCaption;
    item.SetTag(static_cast<NativeInt>(i));
    // The title shows only above entries.
    LastFilesMenu->SetVisible(true);
  }
}

void TMEnvEditor::FileMenuClick(TMenuItem& Sender) {
  (void)Sender;
  UpdateRecentFiles();
  if (SaveRegionsMenu) SaveRegionsMenu->SetEnabled(Sample && !Sample->Regions.empty());
}

void TMEnvEditor::RecentFileClick(TMenuItem& Sender) {
  const std::vector<std::string>& recent = RecentFiles();
  const NativeInt tag = Sender.Tag();
  if (tag < 0 || static_cast<std::size_t>(tag) >= recent.size() ||
      recent[static_cast<std::size_t>(tag)].empty())
    return;
  // A copy: loading reorders the list it came from.
  const std::string file = recent[static_cast<std::size_t>(tag)];
  LoadSampleFile(file);
}

void TMEnvEditor::AddRecentFile(const std::string& FileName) { PushRecentFile(RecentFiles(), FileName); }

}  // namespace orv
