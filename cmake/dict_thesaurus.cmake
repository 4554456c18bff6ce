# Kadom.adt, the English thesaurus, compiled by lexc from the committed selection of
# Debian's mythes-en-us (data/regenerate_thesaurus.sh makes it; the build needs no package).
set(QS_THESAURUS_TEXT ${CMAKE_SOURCE_DIR}/data/thesaurus/th_en_US.txt)
add_custom_command(
  OUTPUT ${QS_DICT_DIR}/Kadom.adt
  COMMAND lexc adt ${QS_THESAURUS_TEXT} -o ${QS_DICT_DIR}/Kadom.adt
  DEPENDS lexc ${QS_THESAURUS_TEXT}
  COMMENT "Building dict/Kadom.adt"
  VERBATIM)
add_custom_target(dict_thesaurus DEPENDS ${QS_DICT_DIR}/Kadom.adt)
add_dependencies(dictionaries dict_thesaurus)
list(APPEND QS_SHIPPED_DICTS ${QS_DICT_DIR}/Kadom.adt)
