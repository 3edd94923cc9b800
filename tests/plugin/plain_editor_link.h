// A window-free link for the plug-in object's tests: a bare editor frame and a hidden message window
// that hands the four plug-in messages back to the object, so that playback, recording and the host's
// parameters run as they do with the window. Buttons pressed through it act on the object directly.
// User-interface thread, but for `Post`.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "plugin/test_plug.h"

namespace orv {

// The link for `TTestPlug`'s constructor.
std::unique_ptr<TPlugEditorLink> MakePlainEditorLink(TTestPlug& Plug);

class TPlainEditorLink final : public TPlugEditorLink {
 public:
  explicit TPlainEditorLink(TTestPlug& Plug);
  ~TPlainEditorLink() override;
  TPlainEditorLink(const TPlainEditorLink&) = delete;
  TPlainEditorLink& operator=(const TPlainEditorLink&) = delete;

  TMEnvEditorCore& Editor() override { return Editor_; }
  void Post(unsigned Msg, TPlugWord WParam) override;
  HWND ShowInHost(HWND Parent) override;
  void SetFocused(bool) override {}
  int ParamValue(int Index) const override;
  int FractionToValue(int Index, int Fraction) const override;
  std::string ParamHint(int Index) const override;
  void SetParamValue(int Index, int Value) override;
  void PressPlay(bool Down) override { Plug_.SetPlaying(Down, false); }
  void PressLoop(bool Down) override { Plug_.SetLoop(Down); }
  void PressNoAutoScroll(bool Down) override { Plug_.SetNoAutoScroll(Down); }
  void ViewChanged() override {}
  void ShowRecording(bool) override {}
  void PlaceRecordedView(bool Recording, double Seconds) override;
  void UpdateInfoLabels() override {}
  bool ModalShown() const override;
  void ShowOptions(const TPlugOptions&) override {}
  void LoadSettings() override {}
  void SetMeterTiming(int) override {}
  void ShowPeaks(float, float) override {}
  void ScrollToTime(bool Center, double Time) override;
  void LoadSampleFile(const std::string& FileName) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

  TTestPlug& Plug_;
  TMEnvEditorCore Editor_;
  HWND Window_ = nullptr;
  std::array<int, PlugNumParams> Values_{};
};

}  // namespace orv
