# Runs lupdate over the window's sources into a copy of every translation and
# fails when it finds a text that has no translation yet or one the code no
# longer has.
file(GLOB _translations ${SOURCE_DIR}/translations/*.ts)
if(NOT _translations)
    message(FATAL_ERROR "no translations in ${SOURCE_DIR}/translations")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(_ts IN LISTS _translations)
    get_filename_component(_name ${_ts} NAME)
    file(COPY ${_ts} DESTINATION ${WORK_DIR})
    execute_process(
        COMMAND ${LUPDATE} -silent -locations none ${SOURCE_DIR}/app -ts ${WORK_DIR}/${_name}
        RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${_name}")
    endif()
    file(READ ${WORK_DIR}/${_name} _updated)
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"[a-z]+\"" _stale
        "${_updated}")
    if(_stale)
        string(REPLACE ";" "\n" _stale "${_stale}")
        message(FATAL_ERROR "${_name} is behind the code; run the update_translations target and translate:\n${_stale}")
    endif()
endforeach()
