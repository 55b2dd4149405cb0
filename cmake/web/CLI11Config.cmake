# CLI11 for the web build: only its own headers.
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake)
hb_header_only_package(CLI11::CLI11 /usr/include/CLI CLI)
