// The stand-in for the plug-in object: what `CreatePlugInstance` returns until the real object with its
// editor, playback, recording and state takes its place. It keeps the two parameter values and passes
// audio through. User-interface thread, but for the render.
#pragma once

#include <array>

#include "plugin/vcl_plug.h"

namespace orv {

class TStandInPlug final : public TVclPellixPlug {
 public:
  TStandInPlug(TPlugWord Tag, TPellixPlugHost& Host);

 protected:
  int DoProcessParam(int Index, int Value, int Flags) override;

 private:
  std::array<int, PlugNumParams> Params_{};
};

}  // namespace orv
