// Connects the sample's clipboard operations (`TWAVSample::CopyToClipboard`, `LoadFromClipboard`)
// to the WAV writer and reader. Called once at start-up, on the user-interface thread.
#pragma once

namespace orv {

void InstallWAVClipboard();

}  // namespace orv
