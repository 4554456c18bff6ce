# cmake --install: the launcher stand-in in a folder of its own with the plug-in folder
# inside it, as the launcher keeps its plug-ins:
#   PREFIX/lib/quor/quor, qcheck               (bin/quor and bin/qcheck link to them)
#   PREFIX/lib/quor/plugins/QuorSpell/         libQuorSpell.so, README.txt, QuorSpell.ico,
#                                              icons/, dict/ (the shipped dictionaries)
#   PREFIX/bin/lexc
# The user's dictionaries are made beside quor and in dict/, so the prefix must be one its
# user can write: by default ~/.local. Installing again leaves the user's files alone.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Where cmake --install puts QuorSpell" FORCE)
endif()
set(QS_INSTALL_LAUNCHER lib/quor)
set(QS_INSTALL_PLUGIN ${QS_INSTALL_LAUNCHER}/plugins/QuorSpell)

install(TARGETS quor qcheck RUNTIME DESTINATION ${QS_INSTALL_LAUNCHER})
install(TARGETS lexc RUNTIME DESTINATION bin)
install(TARGETS QuorSpell LIBRARY DESTINATION ${QS_INSTALL_PLUGIN} RUNTIME DESTINATION ${QS_INSTALL_PLUGIN})
install(FILES ${QS_PLUGIN_FOLDER}/README.txt ${QS_PLUGIN_FOLDER}/QuorSpell.ico DESTINATION ${QS_INSTALL_PLUGIN})
foreach(file ${QS_ICON_FILES})
  get_filename_component(folder ${file} DIRECTORY)
  install(FILES ${QS_PLUGIN_FOLDER}/${file} DESTINATION ${QS_INSTALL_PLUGIN}/${folder})
endforeach()
install(FILES ${QS_SHIPPED_DICTS} DESTINATION ${QS_INSTALL_PLUGIN}/dict)
# The links in bin; Windows has no use for them.
if(NOT WIN32)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    foreach(program quor qcheck)
      file(REMOVE \"\${bin}/\${program}\")
      file(CREATE_LINK ../${QS_INSTALL_LAUNCHER}/\${program} \"\${bin}/\${program}\" SYMBOLIC)
      message(STATUS \"Installing: \${bin}/\${program} -> ../${QS_INSTALL_LAUNCHER}/\${program}\")
    endforeach()
  ")
endif()
