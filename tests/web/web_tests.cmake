# The browser build's tests: its key translation natively, and the page itself in headless
# Chromium (tests/web/browser_test.py), which a build of build-web/ precedes.
zx_library(platform_web_keys platform/web/web_keys.cpp)
zx_headers(platform_web_keys platform/web HEADERS web_keys.h)
target_link_libraries(platform_web_keys PRIVATE platform)
zx_test_suite(web_keys_tests LIBS platform_web_keys platform SOURCES tests/web/web_keys_test.cpp)

# Not under the sanitizers or fuzzing: the page is built by Emscripten either way.
if(NOT ZX_SANITIZE AND NOT ZX_FUZZ)
  set(ZX_WEB_BUILD ${CMAKE_SOURCE_DIR}/build-web)
  add_test(NAME web_page_build
           COMMAND ${CMAKE_SOURCE_DIR}/tools/build_web.sh ${CMAKE_BINARY_DIR}/data ${ZX_WEB_BUILD} 4)
  set_tests_properties(web_page_build PROPERTIES FIXTURES_SETUP web_page TIMEOUT 600)
  # One test for each group of checks, so that they run side by side.
  foreach(group Screens Pointer Files Output Printing Dos)
    add_test(NAME web_page_${group}
             COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py
                     ${ZX_WEB_BUILD} $<TARGET_FILE:zeltorix> ${group})
    set_tests_properties(web_page_${group} PROPERTIES FIXTURES_REQUIRED web_page TIMEOUT 300)
  endforeach()
endif()
