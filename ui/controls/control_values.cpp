/*
 * Copies settings between the registry and controls or variables, with `Save` choosing the
 * direction. A control is stored under its `Name`, so renaming it cuts it off from the value saved
 * earlier. Restoring goes through the control's own `ChangeValue`, while plain variables are
 * written directly.
 */
#include "ui/controls/control_values.h"

#include <algorithm>

#include "ui/controls/selector.h"

namespace orv {

void SaveRestoreControls(std::span<TControl* const> Controls, TRegIniFile& Reg, std::string_view Section,
                         bool Save) {
  if (Save)
    SaveControls(Controls, Reg, Section);
  else
    RestoreControls(Controls, Reg, Section);
}

void SaveControls(std::span<TControl* const> Controls, TRegIniFile& Reg, std::string_view Section) {
  for (TControl* control : Controls)
    if (auto* selector = dynamic_cast<TCustomSelector*>(control))
      Reg.WriteInteger(Section, selector->Name(), selector->Value());
}

void RestoreControls(std::span<TControl* const> Controls, TRegIniFile& Reg, std::string_view Section) {
  for (TControl* control : Controls) {
    // The name is read before the cast below, so null entries have to be skipped here; when
    // saving, the cast itself turns them away.
    if (!control) continue;
    // The no-value number as default tells a stored value from none.
    const int v = Reg.ReadInteger(Section, control->Name(), NoDefaultValue);
    // A stored number equal to `NoDefaultValue` counts as missing too.
    if (v == NoDefaultValue) continue;
    if (auto* selector = dynamic_cast<TCustomSelector*>(control)) selector->ChangeValue(v, true);
  }
}

void SaveRestoreIntegers(std::span<const std::string_view> Names, std::span<int* const> Vars,
                         TRegIniFile& Reg, std::string_view Section, bool Save) {
  const std::size_t count = std::min(Names.size(), Vars.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!Vars[i]) continue;
    // When reading, the variable's present value serves as the default, so the caller must have
    // initialized it.
    if (Save)
      Reg.WriteInteger(Section, Names[i], *Vars[i]);
    else
      *Vars[i] = Reg.ReadInteger(Section, Names[i], *Vars[i]);
  }
}

void SaveRestoreBooleans(std::span<const std::string_view> Names, std::span<bool* const> Vars,
                         TRegIniFile& Reg, std::string_view Section, bool Save) {
  const std::size_t count = std::min(Names.size(), Vars.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!Vars[i]) continue;
    if (Save)
      Reg.WriteBool(Section, Names[i], *Vars[i]);
    else
      *Vars[i] = Reg.ReadBool(Section, Names[i], *Vars[i]);
  }
}

}  // namespace orv
