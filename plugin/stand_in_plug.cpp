/*
 * Keeps the parameter values in an array: a store wins over a get when both flags are set, and an
 * index out of range yields 0.
 */
#include "plugin/stand_in_plug.h"

#include "plugin/plug_info.h"

namespace orv {

TStandInPlug::TStandInPlug(TPlugWord Tag_, TPellixPlugHost& Host) : TVclPellixPlug(Tag_, Host) {
  Info = &PlugInfo;
  ProcessAllParams();
}

int TStandInPlug::DoProcessParam(int Index, int Value, int Flags) {
  if (Index < 0 || Index >= PlugNumParams) return 0;
  int& stored = Params_[static_cast<std::size_t>(Index)];
  if (Flags & ppStore) {
    stored = Value;
    return Value;
  }
  return (Flags & ppGet) ? stored : 0;
}

}  // namespace orv
