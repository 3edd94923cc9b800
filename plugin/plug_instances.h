// The living plug-in instances of the process, oldest first. The application's hint handler and the
// progress hook are process-wide; while any instance lives they lead to the newest one, so neither can
// reach an instance that is gone, whatever the order in which instances are created and destroyed.
// When the last one goes, the hint handler and the hook found before the first one are put back.
// User-interface thread only.
#pragma once

namespace orv {

class TVclPellixPlug;

void AddPlugInstance(TVclPellixPlug& Plug);
void RemovePlugInstance(TVclPellixPlug& Plug);
// The newest living instance, or nullptr.
TVclPellixPlug* NewestPlugInstance();
int PlugInstanceCount();

}  // namespace orv
