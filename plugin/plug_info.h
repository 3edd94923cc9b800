// `PlugInfo`: the description record of the plug-in object that the host reads. Constant; any thread.
#pragma once

#include "plugin/host_interface.h"

namespace orv {

inline constexpr const char* PlugName = "Orvane";
inline constexpr std::int32_t PlugInfoVersion = 1;
inline constexpr std::int32_t PlugInfoFlags = 0x00C00000;

extern const TPellixPlugInfo PlugInfo;

}  // namespace orv
