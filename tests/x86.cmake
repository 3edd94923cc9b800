# The cases that run in the x86 build under emulation: what can differ in 32 bits.
set(ORV_X86_TESTS
  platform/os/cpu_test.cpp
  audio/base/fpu_test.cpp
  audio/base/float_math_test.cpp
  audio/base/int_math_test.cpp
  audio/base/notes_test.cpp
  audio/base/text_test.cpp
  audio/dsp/fft_test.cpp
  audio/dsp/levels_test.cpp
  audio/dsp/mix_rate_test.cpp
  audio/dsp/tension_test.cpp
  audio/dsp/value_texts_test.cpp
)
