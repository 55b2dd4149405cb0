# nlohmann-json for the web build: only its own headers.
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake)
hb_header_only_package(nlohmann_json::nlohmann_json /usr/include/nlohmann nlohmann)
