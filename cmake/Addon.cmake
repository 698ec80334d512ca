# The add-on, built once per host generation.
#
#   tolvane_addon_<gen>   static library of every add-on source (unit tests link it)
#   Tolvane_<gen>         the loadable module, in build/AddOns/AC<gen>/Tolvane/
#   addon_folder_<gen>    copies the resource module and the shipped files beside it

file(GLOB_RECURSE TOLVANE_ADDON_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/Src/*.cpp
  ${PROJECT_SOURCE_DIR}/kelto_lib/src/*.cpp)

set(TOLVANE_ADDON_INCLUDES
  ${PROJECT_SOURCE_DIR}/Src
  ${PROJECT_SOURCE_DIR}/Src/Simple3dslib
  ${PROJECT_SOURCE_DIR}/Src/SimpleDxflib
  ${PROJECT_SOURCE_DIR}/kelto_lib/src
  ${PROJECT_SOURCE_DIR}/kelto_lib/src/libpart)

# libzip reads a delivery archive's entry list before the archive tool unpacks it.
find_library(TOLVANE_LIBZIP zip REQUIRED)

foreach(gen IN LISTS TOLVANE_GENERATIONS)
  add_library(tolvane_objs_${gen} OBJECT ${TOLVANE_ADDON_SOURCES})
  target_include_directories(tolvane_objs_${gen} PUBLIC ${TOLVANE_ADDON_INCLUDES})
  target_link_libraries(tolvane_objs_${gen} PUBLIC devkit_${gen} gsframeworks nlohmann_json::nlohmann_json ${TOLVANE_LIBZIP})
  set_target_properties(tolvane_objs_${gen} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  tolvane_warnings(tolvane_objs_${gen})

  add_library(tolvane_addon_${gen} STATIC $<TARGET_OBJECTS:tolvane_objs_${gen}>)
  target_link_libraries(tolvane_addon_${gen} PUBLIC tolvane_objs_${gen})

  if(NOT TOLVANE_UNIT_ONLY)
    set(folder ${CMAKE_BINARY_DIR}/AddOns/AC${gen}/Tolvane)
    add_library(Tolvane_${gen} MODULE $<TARGET_OBJECTS:tolvane_objs_${gen}>)
    target_link_libraries(Tolvane_${gen} PRIVATE tolvane_objs_${gen})
    set_target_properties(Tolvane_${gen} PROPERTIES
      OUTPUT_NAME Tolvane PREFIX "" SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY ${folder}
      CXX_VISIBILITY_PRESET hidden
      BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
    target_link_options(Tolvane_${gen} PRIVATE -Wl,--no-undefined)

    add_custom_target(addon_folder_${gen} ALL
      COMMAND ${CMAKE_COMMAND}
        -DSRC=${PROJECT_SOURCE_DIR} -DDST=${folder}
        -P ${PROJECT_SOURCE_DIR}/cmake/CopyAddonFiles.cmake
      COMMENT "Add-on folder for generation ${gen}"
      VERBATIM)
    add_dependencies(Tolvane_${gen} addon_folder_${gen})
  endif()
endforeach()
