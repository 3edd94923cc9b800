// The envelopes over the audio: panning, volume, stereo separation and scratching, one map each, in
// the view time of the editor frame that owns them. User-interface thread; the playback reads the
// first three only inside the frame's update bracket.
#pragma once

#include <array>

#include "audio/envelope/map.h"
#include "platform/os/geometry.h"

namespace orv {

inline constexpr int VolMapPan = 0;
inline constexpr int VolMapVolume = 1;
inline constexpr int VolMapSeparation = 2;
inline constexpr int VolMapScratch = 3;
inline constexpr int VolMapCount = 4;

// The curve colour of each map, in pixel order.
inline constexpr std::array<TColor, VolMapCount> VolMapColors = {0xFF70C5, 0xFFB870, 0xA8FF70, 0x7EBEFF};

class TVolMap : public TMMap {
 public:
  explicit TVolMap(int Index_);

  // Every map rests at 0.5: the centre, unity gain, the separation as it is.
  float GetDefaultValue() const override;
  // The scratching map is the ramp from 0 to 1 that reads the sample as it is.
  void Clear() override;
  bool IsDefault() const override;

  int Index;
};

}  // namespace orv
