#include "platform/forms/placement.h"

#include "platform/forms/win_control.h"

namespace orv {

void Place(std::span<const TPlacement> Rows) {
  for (const TPlacement& row : Rows) {
    TControl& control = *row.Control;
    if (row.Name) control.SetName(row.Name);
    control.SetTag(row.Tag);
    if (row.Caption) control.SetCaption(row.Caption);
    if (row.Hint) control.SetHint(row.Hint);
    control.SetBounds(row.Left, row.Top, row.Width, row.Height);
    if (row.Parent) control.SetParent(row.Parent);
    control.SetAnchors(row.Anchors);
    control.SetAlign(row.Align);
  }
}

}  // namespace orv
