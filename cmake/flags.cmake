# Compiler settings shared by every target of the three builds.

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(ORV_WINDOWS ON)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ORV_X86 ON)
  endif()
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers -Werror)
add_compile_definitions($<$<COMPILE_LANGUAGE:CXX>:_GLIBCXX_ASSERTIONS>)

if(ORV_WINDOWS)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0601)
  # Everything is linked statically: the product imports Windows' own libraries only.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

if(ORV_X86)
  # The product assumes SSE2; extended precision stays available as long double.
  add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
  # 32-bit Windows unwinds exceptions through DWARF tables, and those of a function split into hot
  # and cold parts can leave a throw from the cold part without its handler, depending on where
  # the linker puts the parts. Functions stay whole.
  add_compile_options(-fno-reorder-blocks-and-partition)
endif()

if(ORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORV_FUZZ)
  # Every layer carries the fuzzer's coverage hooks; only the targets link its driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
