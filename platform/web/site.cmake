# The static site of the web build, build-web/site: the page, the program, and the pictures and
# sounds that the native build generated (HB_NATIVE_BUILD), with fonts and the worker's list.
set(HB_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH "a native build with pic/ and sound/")
file(GLOB hb_site_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/site/*)
add_custom_target(hb_site ALL
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/make_site.py --source ${PROJECT_SOURCE_DIR}
          --build ${HB_RUNTIME_DIR} --native ${HB_NATIVE_BUILD} --out ${CMAKE_BINARY_DIR}/site
  DEPENDS halfboard ${CMAKE_CURRENT_LIST_DIR}/make_site.py ${hb_site_sources}
  COMMENT "Assembling the site in site/"
  VERBATIM)
