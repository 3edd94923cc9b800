// User settings kept in the registry: the values of value controls and plain Integer and Boolean
// variables, each under its own name in one section of a key that the caller has opened. One call
// writes or reads, so a caller lists its controls or variables once and passes Save. A value that is
// missing, or a text that is no number, leaves the control or variable as it is. User-interface
// thread only.
#pragma once

#include <span>
#include <string_view>

#include "platform/forms/control.h"
#include "platform/forms/reg_ini_file.h"

namespace orv {

void SaveRestoreControls(std::span<TControl* const> Controls, TRegIniFile& Reg, std::string_view Section,
                         bool Save);
// Each value control's `Value` under its `Name`; other controls are skipped.
void SaveControls(std::span<TControl* const> Controls, TRegIniFile& Reg, std::string_view Section);
// Each value control takes its stored value through `ChangeValue`(v, True): it clamps it and, when it
// changes, fires `OnChange` as if the user had moved it.
void RestoreControls(std::span<TControl* const> Controls, TRegIniFile& Reg, std::string_view Section);

// Names[i] belongs to Vars[i]; entries beyond the shorter list, and null variables, are skipped.
void SaveRestoreIntegers(std::span<const std::string_view> Names, std::span<int* const> Vars,
                         TRegIniFile& Reg, std::string_view Section, bool Save);
void SaveRestoreBooleans(std::span<const std::string_view> Names, std::span<bool* const> Vars,
                         TRegIniFile& Reg, std::string_view Section, bool Save);

}  // namespace orv
