// The system clipboard as blocks of bytes under numbered formats: what the editor copies and pastes
// sample data through. Windows builds use the real clipboard; other builds keep a clipboard of this
// process. Called on the user-interface thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace orv {

// The clipboard format of a RIFF WAVE image.
inline constexpr unsigned ClipboardFormatWave = 12;

// True when the clipboard offers data under Format.
bool ClipboardHasFormat(unsigned format);

// Empties the clipboard and puts a copy of Bytes on it under Format. False when the clipboard could
// not be opened or the memory not be had; the clipboard then holds what it did before, or nothing.
bool PutClipboardData(unsigned format, std::span<const std::byte> bytes);

// Runs Use over the bytes held under Format while they are locked and returns its result; returns
// NoData without running it when the clipboard cannot be opened or holds nothing under Format.
int UseClipboardData(unsigned format, const std::function<int(std::span<const std::byte>)>& use, int noData);

}  // namespace orv
