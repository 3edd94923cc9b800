# The cases that the x86 build runs: what can differ in 32 bits. One file a line, sorted.
set(ORV_X86_TESTS
  audio/base/float_math_test.cpp
  audio/base/fpu_test.cpp
  audio/base/int_math_test.cpp
  audio/base/notes_test.cpp
  audio/base/text_test.cpp
  audio/dsp/kernels_test.cpp
  audio/envelope/evaluation_test.cpp
  audio/envelope/fnv_file_test.cpp
  audio/envelope/fnv_stream_test.cpp
  platform/os/cpu_test.cpp
  platform/os/library_test.cpp
  platform/sigprims/binding_test.cpp
  platform/sigprims/binding_win_test.cpp
  platform/sigprims/primitives_test.cpp
)
