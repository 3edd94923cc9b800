// Text fields over the system's edit control: `TEdit` (one line) and `TMemo` (many lines, with scroll
// bars). The text lives in the window; colours and font come from the control (`Color`, `Font`).
// `OnChange` fires for every change of the text, by the user or by `SetText`. User-interface thread
// only.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/win_control.h"

namespace orv {

// bsNone: no frame at all; bsSingle: the system's sunken frame.
enum class TBorderStyle { bsNone, bsSingle };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomEdit : public TWinControl {
 public:
  TCustomEdit();

  std::string Text() const { return GetText(); }
  void SetText(std::string_view Value) override;
  TBorderStyle BorderStyle() const { return BorderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  bool ReadOnly() const { return ReadOnly_; }
  void SetReadOnly(bool Value);
  // Characters, 0 for no limit.
  int MaxLength() const { return MaxLength_; }
  void SetMaxLength(int Value);
  int SelStart() const;
  int SelLength() const;
  void SetSelection(int Start, int Length);
  void SelectAll();

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandle() override;
  bool ReflectedMessage(TMessage& Message) override;
  bool WantsChars() override { return true; }
  std::string GetText() const override;
  virtual void Change();

 private:
  TBorderStyle BorderStyle_ = TBorderStyle::bsSingle;
  bool ReadOnly_ = false;
  int MaxLength_ = 0;
};

class TEdit : public TCustomEdit {
 public:
  TEdit();
  // With AutoSize the height follows the font.
  bool AutoSize() const { return AutoSize_; }
  void SetAutoSize(bool Value);

 protected:
  void FontChanged() override;

 private:
  void AdjustHeight();
  bool AutoSize_ = true;
};

class TMemo : public TCustomEdit {
 public:
  TMemo();
  // Lines as the text holds them between line breaks (CR LF in the window).
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& Value);
  // Appends a line at the end and scrolls it into view.
  void AddLine(std::string_view Line);
  void Clear() { SetText(""); }
  TScrollStyle ScrollBars() const { return ScrollBars_; }
  void SetScrollBars(TScrollStyle Value);
  // Tab types a tab instead of moving the focus.
  bool WantTabs() const { return WantTabs_; }
  void SetWantTabs(bool Value) { WantTabs_ = Value; }
  bool WordWrap() const { return WordWrap_; }
  void SetWordWrap(bool Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  bool WantsTab() override { return WantTabs_; }

 private:
  TScrollStyle ScrollBars_ = TScrollStyle::ssNone;
  bool WantTabs_ = false;
  bool WordWrap_ = true;
};

}  // namespace orv
