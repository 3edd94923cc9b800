# The artwork: each SVG source under artwork/ is rendered by render.sh with packaged tools (installed by
# scripts/setup) and compiled with resources.rc into one resource object. The object is a usage
# requirement of the lowest window layer, so every program and library above it carries the resources.

set(ORV_ASSET_DIR ${CMAKE_SOURCE_DIR}/assets)
set(ORV_ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${ORV_ASSET_OUT})

foreach(tool rsvg-convert pngtopnm pnmremap ppmtobmp icotool)
  find_program(ORV_TOOL_${tool} ${tool})
  if(NOT ORV_TOOL_${tool})
    message(FATAL_ERROR "${tool} renders the artwork; scripts/setup installs it")
  endif()
endforeach()

set(ORV_ASSET_FILES "")

# orv_artwork(source kind [hot-spot x y]): renders artwork/source.svg as kind (bmp4, bmp24 or cur).
function(orv_artwork source kind)
  if(kind STREQUAL "cur")
    set(output ${ORV_ASSET_OUT}/${source}.cur)
  else()
    set(output ${ORV_ASSET_OUT}/${source}.bmp)
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${ORV_ASSET_DIR}/render.sh ${kind} ${ORV_ASSET_DIR}/artwork/${source}.svg ${output} ${ARGN}
    DEPENDS ${ORV_ASSET_DIR}/artwork/${source}.svg ${ORV_ASSET_DIR}/render.sh ${ORV_ASSET_DIR}/palette16.ppm
    VERBATIM)
  set(ORV_ASSET_FILES ${ORV_ASSET_FILES} ${output} PARENT_SCOPE)
endfunction()

orv_artwork(fav_add bmp4)
orv_artwork(fav_remove bmp4)
orv_artwork(close bmp24)
orv_artwork(minimize bmp24)
orv_artwork(maximize bmp24)
orv_artwork(help bmp24)
orv_artwork(ok bmp24)
orv_artwork(check_box bmp24)
orv_artwork(color bmp24)
orv_artwork(menu_marks bmp24)
orv_artwork(knob bmp24)
orv_artwork(digits bmp24)
orv_artwork(meter bmp24)
orv_artwork(env_buttons bmp24)
orv_artwork(region_flags bmp24)
orv_artwork(sel_down cur 9 9)
orv_artwork(sel_up_down cur 9 9)
orv_artwork(sel_up cur 9 9)
orv_artwork(back bmp24)
orv_artwork(peak_meter bmp24)
orv_artwork(menu_buttons bmp24)
orv_artwork(shortcut_buttons bmp24)
orv_artwork(logo bmp24)
orv_artwork(led bmp24)
orv_artwork(transport_buttons bmp24)
orv_artwork(window_toggles bmp24)
orv_artwork(record_digits bmp24)
orv_artwork(record_modes bmp24)
orv_artwork(add_point cur 8 8)
orv_artwork(grab_point cur 8 8)
orv_artwork(move_tension cur 8 8)
orv_artwork(tool_wheel bmp24)
orv_artwork(tool_wheel_mask bmp24)
orv_artwork(tool_wheel_back bmp24)
orv_artwork(adsr_wheel bmp24)
orv_artwork(tool_check_box bmp24)
orv_artwork(tool_vol_sel bmp24)

set(ORV_RESOURCES ${ORV_ASSET_OUT}/resources.o)
add_custom_command(
  OUTPUT ${ORV_RESOURCES}
  COMMAND ${CMAKE_RC_COMPILER} -O coff -I ${ORV_ASSET_OUT} -i ${ORV_ASSET_DIR}/resources.rc -o ${ORV_RESOURCES}
  DEPENDS ${ORV_ASSET_DIR}/resources.rc ${ORV_ASSET_FILES}
  VERBATIM)
# The editor window loads its wallpaper from the Artwork folder beside the library, so the rendered
# background is also copied there, into the folder that the build installs for Windows.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(ORV_DIST_ARCH x86)
else()
  set(ORV_DIST_ARCH x64)
endif()
set(ORV_DIST_DIR ${CMAKE_SOURCE_DIR}/dist/${ORV_DIST_ARCH} CACHE PATH "the folder that is copied to a Windows machine")
set(ORV_ARTWORK_DIR ${ORV_DIST_DIR}/Plugins/Orvane/Artwork)
add_custom_command(
  OUTPUT ${ORV_ARTWORK_DIR}/Back.bmp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORV_ARTWORK_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${ORV_ASSET_OUT}/back.bmp ${ORV_ARTWORK_DIR}/Back.bmp
  DEPENDS ${ORV_ASSET_OUT}/back.bmp
  VERBATIM)

# The data folder beside the library: the spectrum gradients, rendered from gradients/ (the picture's
# bottom row is the gradient, silence first), and the empty start folders of the file dialogs.
set(ORV_DATA_DIR ${ORV_DIST_DIR}/Plugins/Orvane/Data)
set(ORV_GRADIENT_DIR "${ORV_DATA_DIR}/Spectrum gradients")
set(ORV_DATA_FILES "")
file(GLOB ORV_GRADIENT_SOURCES CONFIGURE_DEPENDS ${ORV_ASSET_DIR}/gradients/*.svg)
file(MAKE_DIRECTORY ${ORV_ASSET_OUT}/gradients)
foreach(source IN LISTS ORV_GRADIENT_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  set(rendered ${ORV_ASSET_OUT}/gradients/${name}.bmp)
  add_custom_command(
    OUTPUT ${rendered}
    COMMAND ${ORV_ASSET_DIR}/render.sh bmp24 ${source} ${rendered}
    DEPENDS ${source} ${ORV_ASSET_DIR}/render.sh
    VERBATIM)
  add_custom_command(
    OUTPUT "${ORV_GRADIENT_DIR}/${name}.bmp"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ORV_GRADIENT_DIR}"
    COMMAND ${CMAKE_COMMAND} -E copy ${rendered} "${ORV_GRADIENT_DIR}/${name}.bmp"
    DEPENDS ${rendered}
    VERBATIM)
  list(APPEND ORV_DATA_FILES "${ORV_GRADIENT_DIR}/${name}.bmp")
endforeach()
# The shipped envelope maps of the tools, as they stand under maps/.
file(GLOB ORV_MAP_SOURCES CONFIGURE_DEPENDS ${ORV_ASSET_DIR}/maps/*.fnv)
foreach(source IN LISTS ORV_MAP_SOURCES)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT "${ORV_DATA_DIR}/Maps/${name}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ORV_DATA_DIR}/Maps"
    COMMAND ${CMAKE_COMMAND} -E copy ${source} "${ORV_DATA_DIR}/Maps/${name}"
    DEPENDS ${source}
    VERBATIM)
  list(APPEND ORV_DATA_FILES "${ORV_DATA_DIR}/Maps/${name}")
endforeach()
# Made on every build, so that a folder removed from the installed tree comes back.
add_custom_target(
  orv_data_folders ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORV_DATA_DIR}/Samples ${ORV_DATA_DIR}/Envelopes ${ORV_DATA_DIR}/LFO
          ${ORV_DATA_DIR}/Maps
  VERBATIM)
# The rendered gradients, for the tests that look at them.
set(ORV_GRADIENT_BUILD_DIR ${ORV_ASSET_OUT}/gradients)

add_custom_target(orv_assets ALL DEPENDS ${ORV_RESOURCES} ${ORV_ARTWORK_DIR}/Back.bmp ${ORV_DATA_FILES})
target_sources(orv_ui_base INTERFACE ${ORV_RESOURCES})
