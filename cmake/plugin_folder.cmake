# The plug-in folder beside the library, as the launcher finds it: README.txt,
# QuorSpell.ico, icons/ with one icon per result group and Lookup.ico, and dict/
# (dictionaries.cmake). iconc draws the icons from the sources in plugin/folder/icons.
set(QS_PLUGIN_FOLDER ${CMAKE_BINARY_DIR})
set(QS_FOLDER_SOURCE ${CMAKE_SOURCE_DIR}/plugin/folder)
file(MAKE_DIRECTORY ${QS_PLUGIN_FOLDER}/icons)

set(QS_FOLDER_FILES ${QS_PLUGIN_FOLDER}/README.txt)
if(WIN32)
  # A read-me for Notepad: CR LF line ends.
  set(QS_README_COPY ${CMAKE_COMMAND} -DIN=${QS_FOLDER_SOURCE}/README.txt -DOUT=${QS_PLUGIN_FOLDER}/README.txt
    -P ${CMAKE_SOURCE_DIR}/cmake/copy_crlf.cmake)
else()
  set(QS_README_COPY ${CMAKE_COMMAND} -E copy ${QS_FOLDER_SOURCE}/README.txt ${QS_PLUGIN_FOLDER}/README.txt)
endif()
add_custom_command(
  OUTPUT ${QS_PLUGIN_FOLDER}/README.txt
  COMMAND ${QS_README_COPY}
  DEPENDS ${QS_FOLDER_SOURCE}/README.txt ${CMAKE_SOURCE_DIR}/cmake/copy_crlf.cmake
  COMMENT "Copying README.txt"
  VERBATIM)

# Icon source (plugin/folder/icons/NAME.icon) and the file it becomes in the folder.
set(QS_ICON_FILES)
function(quorspell_icon name file)
  set(out ${QS_PLUGIN_FOLDER}/${file})
  add_custom_command(
    OUTPUT ${out}
    COMMAND iconc ${QS_FOLDER_SOURCE}/icons/${name}.icon -o ${out}
    DEPENDS iconc ${QS_FOLDER_SOURCE}/icons/${name}.icon
    COMMENT "Drawing ${file}"
    VERBATIM)
  set(QS_ICON_FILES ${QS_ICON_FILES} ${file} PARENT_SCOPE)
endfunction()
quorspell_icon(quorspell "QuorSpell.ico")
quorspell_icon(spelled_correctly "icons/Spelled Correctly.ico")
quorspell_icon(spellcheck "icons/Spellcheck.ico")
quorspell_icon(thesaurus "icons/Thesaurus.ico")
quorspell_icon(not_found "icons/Not Found.ico")
quorspell_icon(phrase "icons/Phrase.ico")
quorspell_icon(lookup "icons/Lookup.ico")
foreach(file ${QS_ICON_FILES})
  list(APPEND QS_FOLDER_FILES ${QS_PLUGIN_FOLDER}/${file})
endforeach()

add_custom_target(plugin_folder ALL DEPENDS ${QS_FOLDER_FILES})
add_dependencies(plugin_folder dictionaries)
