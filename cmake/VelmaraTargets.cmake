# Shared settings for every target of the project, and the layer map the layer test checks.

set_property(GLOBAL PROPERTY VELMARA_LAYER_TARGETS "")

# Compile options every target gets: warnings, sanitizers, the source root as include root.
function(velmara_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VELMARA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VELMARA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(VELMARA_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# What a sanitizer build hands the test programs it runs under xvfb-run and the program they start
# (the GoogleTest programs have the same built in, tests/support/SanitizerDefaults.cpp): the
# suppression files of the third-party libraries and stop-at-the-first-error rules.
set(VELMARA_SANITIZER_ENVIRONMENT "")
if(VELMARA_SANITIZE)
  list(APPEND VELMARA_SANITIZER_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
if(VELMARA_TSAN)
  list(APPEND VELMARA_SANITIZER_ENVIRONMENT
    "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1")
endif()
set_property(GLOBAL PROPERTY VELMARA_THREAD_TESTS "")

# One static library per subsystem folder. FOLDER is the source folder relative to the root;
# LINKS are the project targets it builds on (the only ones whose headers it may include).
function(velmara_add_layer target)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LINKS;SYSTEM" ${ARGN})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    velmara_target_defaults(${target})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${target} PUBLIC ${ARG_LINKS} ${ARG_SYSTEM})
  else()
    # A subsystem that has no code yet: its place in the layers exists all the same.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS} ${ARG_SYSTEM})
  endif()
  set_property(TARGET ${target} PROPERTY VELMARA_FOLDER ${ARG_FOLDER})
  set_property(TARGET ${target} PROPERTY VELMARA_LINKS "${ARG_LINKS}")
  set_property(GLOBAL APPEND PROPERTY VELMARA_LAYER_TARGETS ${target})
endfunction()

# Register a target that is not built by velmara_add_layer (the shared library) in the layer map.
function(velmara_register_layer target folder)
  set_property(TARGET ${target} PROPERTY VELMARA_FOLDER ${folder})
  set_property(TARGET ${target} PROPERTY VELMARA_LINKS "")
  set_property(GLOBAL APPEND PROPERTY VELMARA_LAYER_TARGETS ${target})
endfunction()

# Writes build/layers.txt: "folder: allowed-folder ..." with the transitive closure of the links.
function(velmara_write_layer_map)
  get_property(targets GLOBAL PROPERTY VELMARA_LAYER_TARGETS)
  set(text "")
  foreach(target IN LISTS targets)
    get_property(folder TARGET ${target} PROPERTY VELMARA_FOLDER)
    set(pending ${target})
    set(seen "")
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      get_property(links TARGET ${current} PROPERTY VELMARA_LINKS)
      list(APPEND pending ${links})
    endwhile()
    set(allowed "")
    foreach(dep IN LISTS seen)
      get_property(dep_folder TARGET ${dep} PROPERTY VELMARA_FOLDER)
      list(APPEND allowed ${dep_folder})
    endforeach()
    list(JOIN allowed " " allowed_text)
    string(APPEND text "${folder}: ${allowed_text}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${text}")
endfunction()

# A GoogleTest program registered with ctest under one label (unit, gl, ui or e2e).
# ENVIRONMENT entries are set for every test of the program. THREADS marks a program whose tests
# run threads of ours: the ThreadSanitizer build of the sanitizer script builds and runs these.
function(velmara_add_test target)
  cmake_parse_arguments(ARG "THREADS" "LABEL;TIMEOUT" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_LABEL MATCHES "^(unit|gl|ui|e2e)$")
    message(FATAL_ERROR "velmara_add_test(${target}): LABEL must be unit, gl, ui or e2e")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  velmara_target_defaults(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  if(NOT "GTest::gtest_main" IN_LIST ARG_LINKS AND NOT "velmara_test_ui_main" IN_LIST ARG_LINKS)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(VELMARA_SANITIZE OR VELMARA_TSAN)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/SanitizerDefaults.cpp)
    target_compile_definitions(${target} PRIVATE
      $<IF:$<BOOL:${VELMARA_TSAN}>,VELMARA_TSAN,VELMARA_ASAN>
      VELMARA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      VELMARA_DRI_DIR="/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri")
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  endif()
  if(ARG_THREADS)
    set_property(GLOBAL APPEND PROPERTY VELMARA_THREAD_TESTS ${target})
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
  if(ARG_ENVIRONMENT)
    # The discovery splits every property value at its ";", so a list of several variables would
    # lose all but the first: the environment is set on the discovered tests afterwards instead.
    set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
    file(WRITE ${environment_file}
      "foreach(test IN LISTS ${target}_TESTS)\n"
      "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${ARG_ENVIRONMENT}\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
  endif()
endfunction()

# Writes build/thread-tests.txt, the test programs marked THREADS, one a line: the sanitizer script
# builds just these for its ThreadSanitizer run.
function(velmara_write_thread_tests)
  get_property(targets GLOBAL PROPERTY VELMARA_THREAD_TESTS)
  list(JOIN targets "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/thread-tests.txt "${text}\n")
endfunction()

# Data made at build time by a generator program of tools/: OUTPUTS are paths below data/ of the
# program folder, PROGRAM_OUTPUTS paths below the program folder itself (files the program looks
# for beside its executable); the generator is run as `tool ARGS...` in the program folder and
# again when it or one of the DEPENDS files (its sources of data) changes.
function(velmara_generate_data name)
  cmake_parse_arguments(ARG "" "TOOL" "OUTPUTS;PROGRAM_OUTPUTS;ARGS;DEPENDS" ${ARGN})
  set(outputs "")
  foreach(output IN LISTS ARG_OUTPUTS)
    list(APPEND outputs ${VELMARA_DATA_DIR}/${output})
  endforeach()
  foreach(output IN LISTS ARG_PROGRAM_OUTPUTS)
    list(APPEND outputs ${VELMARA_PROGRAM_DIR}/${output})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMARA_DATA_DIR}
    COMMAND $<TARGET_FILE:${ARG_TOOL}> ${ARG_ARGS}
    DEPENDS ${ARG_TOOL} ${ARG_DEPENDS}
    WORKING_DIRECTORY ${VELMARA_PROGRAM_DIR}
    COMMENT "Generating ${name}")
  add_custom_target(velmara_data_${name} DEPENDS ${outputs})
  add_dependencies(velmara_data velmara_data_${name})
endfunction()
