#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/formats/wav_writer.h"

namespace orv {
namespace {

// With the file size limited, the system takes only part of a write: the save must fail and leave
// the old file.
TEST(WAVFilePosix, AShortWriteFailsTheSave) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv_wav_short_write";
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "take.wav";
  { std::ofstream(path, std::ios::binary) << "old"; }
  TWAVSample sample(2, sfInt16, 100000, true);

  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool saved_ok = SaveWAVFile(sample, path.string());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved_ok);
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orv
