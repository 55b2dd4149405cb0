# Header-only packages for the web build: a folder in the build that links to the package's own
# header folder and nothing else, so that em++ never sees the host's /usr/include.
function(hb_header_only_package target header_dir link_name)
  if(TARGET ${target})
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/header-only/${link_name})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${link_name})
    file(CREATE_LINK ${header_dir} ${dir}/${link_name} SYMBOLIC)
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${dir})
endfunction()
