// What the script tool does apart from its window: the script it starts with, the three variables a,
// b and c as its wheels and edits show them, and the float copy of the edited sample that a script
// works on, which the sample takes over only when the script ended cleanly. The caller's thread (the
// tool's: the user-interface thread); the copy is read from the sample, never written into it before
// `CommitTo`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sample/wav_sample.h"

namespace orv {

// The memo's text of a first script dialog.
inline constexpr char DefaultScriptText[] =
    "// amplify by the a knob\r\n"
    "var   \r\n"
    "   i, j : integer;\r\n"
    "   s    : single;\r\n"
    "begin\r\n"
    "  for i := 0 to Sample_GetLength(EditorSample)-1 do \r\n"
    "  begin\r\n"
    "    if i mod 10000=0 then ProgressMsg('Testing', i, Sample_GetLength(EditorSample));\r\n"
    "    for j := 0 to Sample_GetNumChans(EditorSample)-1 do\r\n"
    "    begin\r\n"
    "      s := Sample_GetSampleAt(EditorSample, i, j);\r\n"
    "      s := s * a;\r\n"
    "      Sample_SetSampleAt(EditorSample, i, j, s);\r\n"
    "    end;\r\n"
    "  end;\r\n"
    "end.";

// A variable's wheel runs from 0 to this, which stands for 1.0.
inline constexpr int ScriptWheelMax = 100000;

// The number an edit's text gives its variable: a finite decimal number ("." separates the
// fraction, blanks around it are allowed), 0 for an empty text; none for anything else, which the
// variable then reads as 0 and the dialog tells.
std::optional<double> ScriptVarFromText(std::string_view Text);
// A variable as its edit shows it: fixed notation with 3 decimals.
std::string ScriptVarText(double Value);
// The wheel position that shows a variable: Round(Max x Value) within 0..Max.
int ScriptWheelValue(double Value, int Max = ScriptWheelMax);
// What the hint bar shows while a wheel turns: its position in whole per cent of the range's 1.0.
std::string ScriptWheelHint(int Value);

// A script file as the memo's lines: plain text, lines ended by CR LF, LF or CR. Raises
// `std::runtime_error` with a message for the user when the file cannot be read or is far larger
// than a script.
std::vector<std::string> LoadScriptFile(const std::string& FileName);
// The lines as a text file, each ended by CR LF; the file is replaced only when all was written.
// Raises `std::runtime_error` with a message for the user when it cannot be written.
void SaveScriptFile(const std::string& FileName, const std::vector<std::string>& Lines);

// The frames of a sample as 32-bit floats, with its channels and rate, for a script to change.
class TScriptWorkSample {
 public:
  // Raises `EOutOfMemory` when the copy cannot be had; Source is never changed.
  explicit TScriptWorkSample(const TWAVSample& Source);
  TScriptWorkSample(const TScriptWorkSample&) = delete;
  TScriptWorkSample& operator=(const TScriptWorkSample&) = delete;

  TWAVSample& Sample() { return Work_; }
  // Target takes the frames over, as float data from then on, and drops its peak cache. Nothing
  // is allocated, so nothing can fail half-way.
  void CommitTo(TWAVSample& Target);

 private:
  TWAVSample Work_;
};

}  // namespace orv
