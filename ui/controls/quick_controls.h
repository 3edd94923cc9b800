// The bases of the skinned controls. Non-windowed ones (`TQuickGraphicControl`) can repaint at once
// on their parent's window (controls that animate or follow the mouse do so on every change), through
// an off-screen bitmap and over what their parent paints under them. Windowed ones (`TQuickWinControl`,
// `TQuickCustomControl`) never erase their background and paint with their opaque non-windowed
// children cut out; `TExtraQuickCustomControl` adds files dropped from the shell. User-interface
// thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "platform/forms/custom_control.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/string_list.h"
#include "platform/forms/win_control.h"
#include "ui/graphics/dib.h"

namespace orv {

// A set of flags.
using TQuickFlags = std::uint8_t;
inline constexpr TQuickFlags qfDoubleBuffered = 0x01;    // paints through an off-screen bitmap
inline constexpr TQuickFlags qfParentBackground = 0x02;  // the parent paints first into that bitmap
inline constexpr TQuickFlags qfCanvasBackground = 0x04;  // the background is what the canvas shows
inline constexpr TQuickFlags qfDesignHit = 0x08;         // takes the mouse in a form designer

// Sent only by a form designer: does the control take the mouse at design time.
inline constexpr UINT CM_DESIGNHITTEST = WM_APP + 0x3C1C;

class TQuickGraphicControl : public TGraphicControl {
 public:
  TQuickGraphicControl();

  TQuickFlags QuickFlags = 0;

  TRect GetClientRect() const override { return ClientRect_; }
  void GetLocalRect(TRect& R) const { R = TRect{0, 0, Width(), Height()}; }
  // Repaints now on the parent's window, only where its clip box lets it.
  void PaintNow();
  // R (control coordinates) is painted by the parent's next paint message, without erasing.
  void InvalidateArea(const TRect& R);
  // The shared scratch image of the control's size with the parent's background in Area; give it
  // back through `PaintScratchDIB` within the same paint.
  TDIB* GetBackgroundDIB(const TRect& Area);
  void DrawParentBackground(const TRect& Area, TDIB& Image);
  void PaintScratchDIB(const TRect& Area, TDIB* Image);

 protected:
  // Sets the client rectangle from the bounds; runs whenever they change.
  virtual void CalcClientRect();
  TRect& ClientRectRef() { return ClientRect_; }
  void BoundsChanged() override;
  void WndProc(TMessage& Message) override;
  // Paints the part of the control inside DC's clip box through an off-screen bitmap.
  void PaintBuffered(HDC DC);

 private:
  // Step shared by the immediate and the buffered paint: R (control coordinates) through a bitmap,
  // copied to DC at Target.
  void PaintThroughBitmap(HDC DC, const RECT& R, POINT Target);
  TRect ClientRect_;
};

class TQuickWinControl : public TWinControl {
 public:
  // R (client coordinates) is painted by the next paint message, without erasing.
  void InvalidateArea(const TRect& R);

 protected:
  void WndProc(TMessage& Message) override;
  void PaintWithChildren(HDC DC);
};

class TQuickCustomControl : public TQuickWinControl {
 public:
  TQuickCustomControl();
  TControlCanvas& Canvas() { return Canvas_; }
  void PaintWindow(HDC DC) override;

 protected:
  virtual void Paint() {}

 private:
  TControlCanvas Canvas_;
};

// DropPoint is in the control's client coordinates.
using TOnDropFilesEvent = std::function<void(TStringList& FileList, TPoint DropPoint)>;

class TExtraQuickCustomControl : public TQuickCustomControl {
 public:
  const TOnDropFilesEvent& OnDropFiles() const { return OnDropFiles_; }
  // Accepts dropped files while an event is assigned (making the window when needed).
  void SetOnDropFiles(TOnDropFilesEvent Value);

 protected:
  void CreateHandle() override;
  void WndProc(TMessage& Message) override;

 private:
  TOnDropFilesEvent OnDropFiles_;
};

}  // namespace orv
