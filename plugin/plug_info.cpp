/*
 * Defines the constant description record, with PlugName as both names.
 */
#include "plugin/plug_info.h"

namespace orv {

const TPellixPlugInfo PlugInfo = {PlugInfoVersion, PlugName, PlugName, PlugInfoFlags, PlugNumParams, {}};

}  // namespace orv
