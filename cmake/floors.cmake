# The floors and, for each, the floors below it that it may use. Each floor's folder links
# what it uses (privately, so it names all of it); the checks below hold the build to this
# table both ways:
# - each floor compiles a probe with the floor's own include folders, which asserts that
#   every header of the floor is found and no header of a floor it may not use is;
# - the test floor_calls reads the floors' libraries and fails on any symbol a floor takes
#   from a floor it may not use (a call with its own declaration, without the header).
set(ZX_FLOORS
  platform platform_headless platform_terminal platform_sdl platform_shell platform_pages
  editor_core editor_commands editor_symbols editor_files editor_plot editor_app
  plotprint cli)
set(ZX_USES_platform "")
set(ZX_USES_platform_headless platform)
set(ZX_USES_platform_terminal platform)
set(ZX_USES_platform_sdl platform)
set(ZX_USES_platform_shell platform)
set(ZX_USES_platform_pages platform)
set(ZX_USES_editor_core platform)
set(ZX_USES_editor_commands editor_core platform)
set(ZX_USES_editor_symbols editor_core platform)
set(ZX_USES_editor_files editor_core platform)
set(ZX_USES_editor_plot editor_core platform)
set(ZX_USES_editor_app
  editor_commands editor_symbols editor_files editor_plot editor_core platform_shell platform)
set(ZX_USES_plotprint platform)
set(ZX_USES_cli editor_core editor_files editor_plot platform_pages platform)

# Called once every floor is defined. A floor left out of this build (the window without SDL2)
# is left out of the checks.
function(zx_floor_checks)
  set(floors "")
  foreach(floor ${ZX_FLOORS})
    if(TARGET ${floor})
      list(APPEND floors ${floor})
    endif()
  endforeach()
  set(call_args "")
  foreach(floor ${floors})
    get_target_property(own ${floor} ZX_HEADERS)
    set(text "// Compiled with the include folders of ${floor}: its own headers are found, those of\n")
    string(APPEND text "// the floors it may not use are not.\n")
    foreach(header ${own})
      string(APPEND text "#if !__has_include(\"${header}\")\n#error ${floor} does not find its ${header}\n#endif\n")
    endforeach()
    foreach(other ${floors})
      list(FIND ZX_USES_${floor} ${other} used)
      if(other STREQUAL floor OR NOT used EQUAL -1)
        continue()
      endif()
      get_target_property(theirs ${other} ZX_HEADERS)
      foreach(header ${theirs})
        string(APPEND text "#if __has_include(\"${header}\")\n#error ${floor} reaches ${header} of ${other}\n#endif\n")
      endforeach()
    endforeach()
    set(probe ${CMAKE_BINARY_DIR}/floorcheck/${floor}.cpp)
    file(CONFIGURE OUTPUT ${probe} CONTENT "${text}" @ONLY)
    add_library(floorcheck_${floor} OBJECT ${probe})
    target_include_directories(floorcheck_${floor} PRIVATE
      $<TARGET_PROPERTY:${floor},INCLUDE_DIRECTORIES>)
    string(REPLACE ";" "," uses "${ZX_USES_${floor}}")
    list(APPEND call_args "${floor}=$<TARGET_FILE:${floor}>=${uses}")
  endforeach()
  if(ZX_TESTS)
    add_test(NAME floor_calls
             COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/floor_calls.py ${call_args})
    set_tests_properties(floor_calls PROPERTIES TIMEOUT 60)
  endif()
endfunction()
