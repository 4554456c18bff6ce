# American.adm: the committed SCOWL word list (data/american) compiled by lexc, format 4.1.
set(QS_AMERICAN_LIST ${CMAKE_SOURCE_DIR}/data/american/american-english)
add_custom_command(
  OUTPUT ${QS_DICT_DIR}/American.adm
  COMMAND lexc adm ${QS_AMERICAN_LIST} -o ${QS_DICT_DIR}/American.adm
          --title "American English" --language 0x0409 --version 4.1
  DEPENDS lexc ${QS_AMERICAN_LIST}
  COMMENT "Compiling dict/American.adm"
  VERBATIM)
add_custom_target(dict_american DEPENDS ${QS_DICT_DIR}/American.adm)
add_dependencies(dictionaries dict_american)
list(APPEND QS_SHIPPED_DICTS ${QS_DICT_DIR}/American.adm)
