# The cases that run in the x86 build under emulation: what can differ in 32 bits.
set(ORV_X86_TESTS
  platform/os/cpu_test.cpp
  platform/os/library_test.cpp
  platform/sigprims/binding_test.cpp
  platform/sigprims/binding_win_test.cpp
  platform/sigprims/primitives_test.cpp
)
