// The RIFF WAVE writer: a frame range of a sample as an image on any stream (files, memory blocks
// for the clipboard and the undo history, the host's project stream), with every chunk of metadata
// that the reader restores. Called on the thread that owns the sample.
#pragma once

#include <string>
#include <string_view>

#include "audio/sample/wav_sample.h"
#include "platform/os/stream.h"

namespace orv {

// The program's name, written as the ISFT text; empty writes none. Set once at start-up.
extern std::string SoftwareName;

// Writes frames First..Last (each clamped into the data first) at the stream's position; the image
// must end the stream. Unless DataOnly, with all metadata, numbering the regions in the range in the
// sample (`CueID`) as the file does. False when the stream fell short or the data could not be had.
bool WriteWAV(TWAVSample& sample, TStream& stream, int first, int last, bool dataOnly);
// The same image without numbering the sample's regions.
bool WriteWAVImage(const TWAVSample& sample, TStream& stream, int first, int last, bool dataOnly);

// Writes the image into a new file beside FileName and puts it in its place only when all of it was
// written; on failure the file that was there is unchanged. False on failure.
bool SaveWAVRange(TWAVSample& sample, std::string_view fileName, int first, int last, bool dataOnly);
bool SaveWAVFile(TWAVSample& sample, std::string_view fileName);

// Puts frames First..Last as a WAV image on the clipboard. False when the clipboard refused it.
bool CopyWAVToClipboard(const TWAVSample& sample, int first, int last, bool dataOnly);
// Puts the whole stream on the clipboard under Format, replacing what the clipboard held.
bool CopyStreamToClipboard(unsigned format, TStream& stream);

}  // namespace orv
