# The shipped dictionaries are built into the dict folder beside the plug-in library;
# each dictionary adds its own cmake/dict_*.cmake, which makes its file a dependency of
# the target "dictionaries" (add_dependencies(dictionaries my_target)) and adds it to
# QS_SHIPPED_DICTS.
set(QS_DICT_DIR ${CMAKE_BINARY_DIR}/dict)
file(MAKE_DIRECTORY ${QS_DICT_DIR})
add_custom_target(dictionaries ALL)
# The files a dictionary part adds here are the ones installed (install.cmake).
set(QS_SHIPPED_DICTS)
file(GLOB dict_parts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/dict_*.cmake)
foreach(part ${dict_parts})
  include(${part})
endforeach()
