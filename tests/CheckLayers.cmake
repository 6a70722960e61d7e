cmake_minimum_required(VERSION 3.25)

# Fails when a file includes a header of a layer above its own, or when two
# folders of one layer include each other. Layers, lowest first: the
# platform hooks; pictures and record tables; the board and the rules; the
# players; the game flow and its records; the window (app/ with its view,
# and every Qt header); the tools. Tests sit above everything and are not
# checked. Outside the players, A.I 3 has one front door: no file includes
# another of its headers (the fitter alone reads the evaluation's) nor names
# its search. PLANT, as "FILE>HEADER,...", adds includes that the tree does
# not have, so that a test can show the check refusing them.
function(layer_of path out)
    if(path MATCHES "^platform(/|$)")
        set(${out} 0 PARENT_SCOPE)
    elseif(path MATCHES "^(image|recordtable)(/|$)")
        set(${out} 1 PARENT_SCOPE)
    elseif(path MATCHES "^rules(/|$)")
        set(${out} 2 PARENT_SCOPE)
    elseif(path MATCHES "^ai(/|$)")
        set(${out} 3 PARENT_SCOPE)
    elseif(path MATCHES "^game(/|$)")
        set(${out} 4 PARENT_SCOPE)
    elseif(path MATCHES "^app(/|$)")
        set(${out} 5 PARENT_SCOPE)
    elseif(path MATCHES "^tools(/|$)")
        set(${out} 6 PARENT_SCOPE)
    elseif(path MATCHES "^tests(/|$)")
        set(${out} 7 PARENT_SCOPE)
    else()
        set(${out} -1 PARENT_SCOPE)
    endif()
endfunction()

function(folder_of path out)
    string(REGEX REPLACE "/.*" "" _top "${path}")
    set(${out} ${_top} PARENT_SCOPE)
endfunction()

set(_bad "")
set(_edges "")
file(GLOB_RECURSE _files RELATIVE ${ROOT}
    ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp
    ${ROOT}/image/*.h ${ROOT}/image/*.cpp
    ${ROOT}/recordtable/*.h ${ROOT}/recordtable/*.cpp
    ${ROOT}/rules/*.h ${ROOT}/rules/*.cpp
    ${ROOT}/ai/*.h ${ROOT}/ai/*.cpp
    ${ROOT}/game/*.h ${ROOT}/game/*.cpp
    ${ROOT}/app/*.h ${ROOT}/app/*.cpp
    ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
set(_pairs "")
foreach(_f IN LISTS _files)
    if(NOT _f MATCHES "^ai/")
        file(STRINGS ${ROOT}/${_f} _named REGEX "CAi3Search")
        if(_named)
            list(APPEND _bad "${_f} names CAi3Search, past A.I 3's front door ai/Ai3Engine.h")
        endif()
    endif()
    file(STRINGS ${ROOT}/${_f} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(_line IN LISTS _includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1" _header "${_line}")
        list(APPEND _pairs "${_f}>${_header}")
    endforeach()
endforeach()
string(REPLACE "," ";" _plants "${PLANT}")
foreach(_plant IN LISTS _plants)
    string(REGEX REPLACE ">(.*)" ">\"\\1\"" _quoted "${_plant}")
    list(APPEND _pairs "${_quoted}")
endforeach()

foreach(_pair IN LISTS _pairs)
    string(FIND "${_pair}" ">" _at)
    string(SUBSTRING "${_pair}" 0 ${_at} _f)
    math(EXPR _at "${_at} + 1")
    string(SUBSTRING "${_pair}" ${_at} -1 _written)
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" _header "${_written}")
    layer_of(${_f} _own)
    if(NOT _f MATCHES "^ai/" AND _header MATCHES "^ai/Ai3" AND NOT _header STREQUAL "ai/Ai3Engine.h"
            AND NOT "${_f}>${_header}" MATCHES "^tools/ai3-bench/Ai3Fit.cpp>ai/Ai3(Position|Evaluation)\\.h$")
        list(APPEND _bad "${_f} includes ${_header}, past A.I 3's front door ai/Ai3Engine.h")
    endif()
    if(_written MATCHES "^<Q" OR _header MATCHES "^Qt[A-Za-z]*/")
        set(_theirs 5)
        set(_where "")
    elseif(EXISTS ${ROOT}/${_header})
        layer_of(${_header} _theirs)
        set(_where ${_header})
    elseif(EXISTS ${ROOT}/tests/${_header})
        set(_theirs 7)
        set(_where "tests/${_header}")
    else()
        # Beside the file itself, or a system header.
        set(_theirs ${_own})
        set(_where "")
    endif()
    if(_theirs GREATER _own)
        list(APPEND _bad "${_f} includes ${_header}")
    elseif(_where)
        folder_of(${_f} _from)
        folder_of(${_where} _to)
        if(NOT _from STREQUAL _to)
            list(APPEND _edges "${_from}>${_to}")
        endif()
    endif()
endforeach()

list(REMOVE_DUPLICATES _edges)
foreach(_edge IN LISTS _edges)
    string(REGEX REPLACE "^([^>]*)>(.*)$" "\\2>\\1" _back "${_edge}")
    if(_back IN_LIST _edges AND _edge STRLESS _back)
        list(APPEND _bad "folders include each other: ${_edge} and back")
    endif()
endforeach()

if(_bad)
    list(JOIN _bad "\n  " _text)
    message(FATAL_ERROR "Includes against the layers:\n  ${_text}")
endif()
