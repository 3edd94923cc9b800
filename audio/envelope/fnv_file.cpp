// ".fnv" state files. A save is written beside the file and replaces it only once complete, so a
// failed save leaves the old file; a load reads the file through a read-only stream.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "audio/envelope/envelope.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// How many beside-names a save tries before it gives up.
constexpr int SpareNames = 100;

fs::path PathOf(const std::string& FileName) {
  return fs::path(std::u8string(FileName.begin(), FileName.end()));
}

class TFileReadStream final : public TStream {
 public:
  explicit TFileReadStream(const fs::path& Path) : File_(Path, std::ios::binary | std::ios::in) {}
  bool IsOpen() const { return File_.is_open(); }

  std::size_t Read(std::span<std::byte> Buffer) override {
    const auto got = File_.rdbuf()->sgetn(reinterpret_cast<char*>(Buffer.data()),
                                          static_cast<std::streamsize>(Buffer.size()));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
  std::size_t Write(std::span<const std::byte>) override { return 0; }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override {
    static constexpr std::ios::seekdir Directions[] = {std::ios::beg, std::ios::cur, std::ios::end};
    const auto position =
        File_.rdbuf()->pubseekoff(Offset, Directions[static_cast<int>(Origin)], std::ios::in);
    return position == std::streampos(-1) ? -1 : static_cast<std::int64_t>(position);
  }

 private:
  std::ifstream File_;
};

// A name beside Target that no file has yet.
fs::path BesideName(const fs::path& Target) {
  for (int i = 0; i < SpareNames; ++i) {
    fs::path candidate = Target;
    candidate += ".saving" + std::to_string(i);
    std::error_code error;
    if (!fs::exists(candidate, error) && !error) return candidate;
  }
  return {};
}

TFnvResult SaveFile(TCustomMEnvelope& Envelope, const fs::path& Target) {
  TMemoryStream state;
  if (Envelope.SaveRestore(state, true) != TFnvResult::Ok) return TFnvResult::WriteFailed;
  const fs::path beside = BesideName(Target);
  if (beside.empty()) return TFnvResult::NoFile;
  {
    std::ofstream file(beside, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!file.is_open()) return TFnvResult::NoFile;
    file.write(reinterpret_cast<const char*>(state.Bytes().data()),
               static_cast<std::streamsize>(state.Bytes().size()));
    file.close();
    std::error_code error;
    if (!file) {
      fs::remove(beside, error);
      return TFnvResult::WriteFailed;
    }
  }
  std::error_code error;
  fs::rename(beside, Target, error);
  if (error) {
    fs::remove(beside, error);
    return TFnvResult::NoFile;
  }
  return TFnvResult::Ok;
}

}  // namespace

TFnvResult TCustomMEnvelope::SaveRestoreFile(const std::string& FileName, bool Save) {
  try {
    const fs::path path = PathOf(FileName);
    if (Save) return SaveFile(*this, path);
    TFileReadStream file(path);
    if (!file.IsOpen()) return TFnvResult::NoFile;
    return SaveRestore(file, false);
  } catch (...) {
    // A name the platform cannot represent, or memory running out: nothing has changed.
    return TFnvResult::NoFile;
  }
}

}  // namespace orv
