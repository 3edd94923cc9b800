# One libFuzzer target a line: its name and the layer folder whose reader it feeds. The target is
# tests/fuzz/<name>_fuzz.cpp; its seed corpus, a few small files, is tests/fuzz/<name>/.
set(ORV_FUZZ_TARGETS
  bmp platform/image
  fnv audio/envelope
  id3 audio/formats
  mp3 audio/formats
  pascal platform/pascal
  png platform/png
  script editor/script
  state plugin/state
  tga platform/image
  wav audio/formats
)
