# The reference model writes the traces that the particle tests compare against.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(model_dir "${CMAKE_CURRENT_LIST_DIR}")
set(trace_dir "${CMAKE_CURRENT_BINARY_DIR}/particles/model")
file(MAKE_DIRECTORY "${trace_dir}")
file(GLOB model_sources CONFIGURE_DEPENDS "${model_dir}/*.py")
set(particle_traces)
foreach(script IN LISTS model_sources)
    get_filename_component(name "${script}" NAME_WE)
    if(name MATCHES "_trace$")
        add_custom_command(OUTPUT "${trace_dir}/${name}.txt"
            COMMAND "${Python3_EXECUTABLE}" "${script}" "${trace_dir}/${name}.txt"
            DEPENDS ${model_sources} WORKING_DIRECTORY "${model_dir}" VERBATIM)
        list(APPEND particle_traces "${trace_dir}/${name}.txt")
    endif()
endforeach()
add_custom_target(particle_traces DEPENDS ${particle_traces})
add_dependencies(particles_tests particle_traces)
