// The map: an envelope over the range 0..MaxTime (1.0 unless its owner says otherwise) whose first
// and last points stay at the ends. The envelopes over the audio, the equalizer's curve and the
// tools' maps derive from it. Same thread rules as the envelope.
#pragma once

#include "audio/envelope/envelope.h"

namespace orv {

class TMMap : public TCustomMEnvelope {
 public:
  TMMap();

  // Two points at the default value, at 0 and at MaxTime.
  void Clear() override;
  // Both end points stay where they are; their values can still change.
  bool CanMove(int Index) const override;
  bool CanDelete(int Index) const override;
  TFnvResult SaveRestore(TStream& Stream, bool Save) override;

  virtual float GetDefaultValue() const;
  virtual bool IsDefault() const;
  // True when there are points and all have the value of point 0, which Value receives.
  bool IsFlat(float& Value) const;

 protected:
  explicit TMMap(int Kind);
};

}  // namespace orv
