# The stress program: it drives the built library in dist/ as a host does, so it is built after the
# library and the host program that put it there. Windows builds only, x86 included.
add_executable(test_stress ${CMAKE_CURRENT_LIST_DIR}/stress_win_test.cpp ${CMAKE_CURRENT_LIST_DIR}/stress_host_win.cpp)
target_include_directories(test_stress PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_stress PRIVATE gtest_main ole32 winmm)
add_dependencies(test_stress orv_plug_library orv_host_program)
set_property(GLOBAL APPEND PROPERTY ORV_TEST_EXES test_stress)
