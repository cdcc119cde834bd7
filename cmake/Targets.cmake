# Every .cpp file under a folder: a new file needs no entry anywhere.
function(lw_sources result folder)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*.cpp")
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# The Windows and standard headers take most of the time to compile.
function(lw_precompile target)
    if(target STREQUAL "core")
        target_precompile_headers(core PRIVATE <windows.h> <d3d9.h> <d3dx9.h>
                                  <algorithm> <array> <map> <memory> <optional> <span> <string> <vector>)
    else()
        target_precompile_headers(${target} REUSE_FROM core)
    endif()
endfunction()

# Makes a file by running one of the project's tools: lw_generate(output tool ARGS ... DEPENDS ...).
set(LW_FOREIGN_TOOLS "" CACHE PATH "Another build's tools, for a machine that cannot run those of this one")
function(lw_generate output tool)
    cmake_parse_arguments(PARSE_ARGV 2 given "" "" "ARGS;DEPENDS")
    set(command ${tool})
    if(LW_FOREIGN_TOOLS)
        set(tool "${LW_FOREIGN_TOOLS}/${tool}.exe")
        set(command "${CMAKE_CROSSCOMPILING_EMULATOR}" "${tool}")
    endif()
    add_custom_command(OUTPUT "${output}" COMMAND ${command} ${given_ARGS} DEPENDS "${tool}" ${given_DEPENDS} VERBATIM)
endfunction()

# Compiles the .effect files of a folder into the matching build folder and lists the results.
function(lw_compile_effects result folder)
    file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.effect")
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${folder}")
    set(outputs)
    foreach(source IN LISTS sources)
        get_filename_component(name "${source}" NAME_WE)
        set(output "${CMAKE_CURRENT_BINARY_DIR}/${folder}/${name}.fxo")
        lw_generate("${output}" compile_effect ARGS "${source}" "${output}" DEPENDS "${source}")
        list(APPEND outputs "${output}")
    endforeach()
    set(${result} ${outputs} PARENT_SCOPE)
endfunction()

# An object library of one resource script. The files that it includes or embeds follow it.
function(lw_resources target script)
    add_library(${target} OBJECT ${script})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/res"
                               "${CMAKE_CURRENT_BINARY_DIR}")
    set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${ARGN}")
endfunction()
