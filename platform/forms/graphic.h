// `TGraphic`: a picture that a canvas can draw, stretched into a rectangle. The bitmap classes derive
// from it. User-interface thread only.
#pragma once

#include "platform/forms/object.h"
#include "platform/os/geometry.h"

namespace orv {

class TCanvas;

class TGraphic : public TObject {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  // Draws the whole picture into Rect of the canvas.
  virtual void Draw(TCanvas& Canvas, const TRect& Rect) = 0;

  TNotifyEvent OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(*this);
  }
};

}  // namespace orv
