# The cases that run in the x86 build under emulation: what can differ in 32 bits.
set(ORV_X86_TESTS
  platform/os/cpu_test.cpp
  platform/sigprims/fft_test.cpp
)
