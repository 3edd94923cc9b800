# The tools' data files, installed into the data folder beside the library: the equalizer's spectrum
# gradient (rendered from its SVG source), its default curve and the reverb's default room. The curve
# and the room are written by the scripts beside them in data/; their output is kept in the tree.

set(ORV_TOOL_DATA_DIR ${ORV_DATA_DIR})
set(ORV_TOOL_DATA_FILES "")

# orv_tool_data(built-or-kept-file name-in-the-data-folder)
function(orv_tool_data source name)
  get_filename_component(folder "${ORV_TOOL_DATA_DIR}/${name}" DIRECTORY)
  add_custom_command(
    OUTPUT "${ORV_TOOL_DATA_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${ORV_TOOL_DATA_DIR}/${name}"
    DEPENDS "${source}"
    VERBATIM)
  set(ORV_TOOL_DATA_FILES ${ORV_TOOL_DATA_FILES} "${ORV_TOOL_DATA_DIR}/${name}" PARENT_SCOPE)
endfunction()

set(ORV_EQ_GRADIENT ${ORV_ASSET_OUT}/eq_gradient.bmp)
add_custom_command(
  OUTPUT ${ORV_EQ_GRADIENT}
  COMMAND ${ORV_ASSET_DIR}/render.sh bmp24 ${ORV_ASSET_DIR}/artwork/eq_gradient.svg ${ORV_EQ_GRADIENT}
  DEPENDS ${ORV_ASSET_DIR}/artwork/eq_gradient.svg ${ORV_ASSET_DIR}/render.sh
  VERBATIM)

orv_tool_data(${ORV_EQ_GRADIENT} "Artwork/EQ.bmp")
orv_tool_data("${ORV_ASSET_DIR}/data/Maps/EQ - default.fnv" "Maps/EQ - default.fnv")
orv_tool_data(${ORV_ASSET_DIR}/data/Reverb/Default.wav "Reverb/Default.wav")

add_custom_target(orv_tool_data ALL DEPENDS ${ORV_TOOL_DATA_FILES})
