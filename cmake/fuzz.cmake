# libFuzzer targets: tests/fuzz/<name>_fuzz.cpp, each linked with the layer it reads with, as listed
# in tests/fuzz/targets.cmake. Their seed corpus is tests/fuzz/<name>/. The targets take the place of
# the test executables in orv-tests.txt, which ./test reads.

include(${CMAKE_SOURCE_DIR}/tests/fuzz/targets.cmake)

set(listing "")
while(ORV_FUZZ_TARGETS)
  list(POP_FRONT ORV_FUZZ_TARGETS name folder)
  orv_layer_target(${folder} layer)
  get_property(view GLOBAL PROPERTY ORV_VIEW_${layer})
  add_executable(${name}_fuzz ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}_fuzz.cpp)
  target_include_directories(${name}_fuzz PRIVATE ${view})
  target_link_libraries(${name}_fuzz PRIVATE ${layer})
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  string(APPEND listing "$<TARGET_FILE:${name}_fuzz>\n")
endwhile()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/orv-tests.txt CONTENT "${listing}")
