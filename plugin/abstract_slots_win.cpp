#include "plugin/host_interface.h"

namespace orv {
namespace {

// The arguments of these operations are unknown, so returning could leave the caller's stack wrong.
[[noreturn]] void RaiseAbstractCall() {
  RaiseException(AbstractCallException, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  __builtin_trap();
}

}  // namespace

void TPellixPlug::Abstract8() { RaiseAbstractCall(); }
void TPellixPlug::Abstract9() { RaiseAbstractCall(); }
void TPellixPlug::Abstract10() { RaiseAbstractCall(); }
void TPellixPlug::Abstract11() { RaiseAbstractCall(); }
void TPellixPlug::Abstract12() { RaiseAbstractCall(); }
void TPellixPlug::Abstract13() { RaiseAbstractCall(); }
void TPellixPlug::Abstract14() { RaiseAbstractCall(); }
void TPellixPlug::Abstract15() { RaiseAbstractCall(); }
void TPellixPlug::Abstract16() { RaiseAbstractCall(); }
void TPellixPlug::Abstract17() { RaiseAbstractCall(); }

}  // namespace orv
