# The cases that run in the x86 build under emulation: what can differ in 32 bits.
set(ORV_X86_TESTS
  platform/os/cpu_test.cpp
  # The window layer: window procedures, hook procedures and COM methods are stdcall callbacks in 32
  # bits, and dialog templates and drop structures are laid out by hand.
  platform/forms/test_display.cpp
  platform/forms/control_test.cpp
  platform/forms/form_test.cpp
  platform/forms/dialogs_test.cpp
  platform/forms/drag_drop_test.cpp
)
