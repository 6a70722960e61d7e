# Fails when a file includes a header of a layer above its own. Layers, lowest
# first: the platform hooks; pictures and record tables; the game and its
# players; the window (game/view/, app/ and every Qt header); the tools.
# Tests sit above everything and are not checked.
function(layer_of path out)
    if(path MATCHES "^game/view(/|$)")
        set(${out} 3 PARENT_SCOPE)
    elseif(path MATCHES "^platform(/|$)")
        set(${out} 0 PARENT_SCOPE)
    elseif(path MATCHES "^(image|recordtable)(/|$)")
        set(${out} 1 PARENT_SCOPE)
    elseif(path MATCHES "^(rules|game|ai)(/|$)")
        set(${out} 2 PARENT_SCOPE)
    elseif(path MATCHES "^app(/|$)")
        set(${out} 3 PARENT_SCOPE)
    elseif(path MATCHES "^tools(/|$)")
        set(${out} 4 PARENT_SCOPE)
    elseif(path MATCHES "^tests(/|$)")
        set(${out} 5 PARENT_SCOPE)
    else()
        set(${out} -1 PARENT_SCOPE)
    endif()
endfunction()

set(_bad "")
file(GLOB_RECURSE _files RELATIVE ${ROOT}
    ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp
    ${ROOT}/image/*.h ${ROOT}/image/*.cpp
    ${ROOT}/recordtable/*.h ${ROOT}/recordtable/*.cpp
    ${ROOT}/rules/*.h ${ROOT}/rules/*.cpp
    ${ROOT}/game/*.h ${ROOT}/game/*.cpp
    ${ROOT}/ai/*.h ${ROOT}/ai/*.cpp
    ${ROOT}/app/*.h ${ROOT}/app/*.cpp
    ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
foreach(_f IN LISTS _files)
    layer_of(${_f} _own)
    file(STRINGS ${ROOT}/${_f} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(_line IN LISTS _includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" _header "${_line}")
        if(_line MATCHES "<Q" OR _header MATCHES "^Qt[A-Za-z]*/")
            set(_theirs 3)
        elseif(EXISTS ${ROOT}/${_header})
            layer_of(${_header} _theirs)
        elseif(EXISTS ${ROOT}/tests/${_header})
            set(_theirs 5)
        else()
            # Beside the file itself, or a system header.
            set(_theirs ${_own})
        endif()
        if(_theirs GREATER _own)
            list(APPEND _bad "${_f} includes ${_header}")
        endif()
    endforeach()
endforeach()
if(_bad)
    list(JOIN _bad "\n  " _text)
    message(FATAL_ERROR "Includes of a higher layer:\n  ${_text}")
endif()
