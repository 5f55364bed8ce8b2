# Adds every direct child folder of the current source folder that has a
# CMakeLists.txt, so a new subsystem folder needs no edit of its parent.
function(zb_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# One static library from the .cpp files of the folders named in FOLDERS
# (relative to the current source folder, "." for the folder itself; not
# their subfolders). A folder joins a library only by being named, and a
# child folder with sources that is neither named nor builds its own target
# stops the configuration, so a new folder never lands in the wrong library
# or in none unnoticed.
function(zb_add_folder_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    get_filename_component(child_name ${child} NAME)
    if(IS_DIRECTORY ${child} AND NOT EXISTS ${child}/CMakeLists.txt AND NOT child_name IN_LIST ARG_FOLDERS)
      file(GLOB_RECURSE stray ${child}/*.cpp)
      if(stray)
        message(FATAL_ERROR "${child} has sources but is in no library: name it in FOLDERS of ${name} "
                            "or give it a CMakeLists.txt")
      endif()
    endif()
  endforeach()
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT folder_sources)
      message(FATAL_ERROR "${name}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
    endif()
    list(APPEND sources ${folder_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# Builds <target> after the named targets that this configuration makes and
# after every calculation module (ZB_CALCULATION_MODULES, filled by
# zb_add_calculation_module), for programs that run the real modules.
function(zb_add_dependencies_with_modules target)
  get_property(modules GLOBAL PROPERTY ZB_CALCULATION_MODULES)
  foreach(dependency IN LISTS ARGN modules)
    if(TARGET ${dependency})
      add_dependencies(${target} ${dependency})
    endif()
  endforeach()
endfunction()

# Runs the test program as `count` CTest entries PREFIX0, PREFIX1, ...: each
# a gtest shard of the tests that the gtest filter selects.
function(zb_add_test_shards prefix program count filter timeout)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${prefix}${index} COMMAND ${program})
    set_tests_properties(${prefix}${index} PROPERTIES TIMEOUT ${timeout}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${index};GTEST_FILTER=${filter}")
  endforeach()
endfunction()

# Sets `variable` to the gtest filter `filter` with the named tests left out.
function(zb_gtest_filter_without variable filter)
  list(JOIN ARGN ":" left_out)
  if(NOT left_out)
    set(${variable} ${filter} PARENT_SCOPE)
  elseif(filter MATCHES "-")
    set(${variable} "${filter}:${left_out}" PARENT_SCOPE)
  else()
    set(${variable} "${filter}-${left_out}" PARENT_SCOPE)
  endif()
endfunction()

# One GoogleTest executable from every .cpp below the current folder, except
# below a child folder that makes a test program of its own (test folders
# mirror src/, so a subsystem's program can sit inside its layer's). Each test
# process runs with its own temporary registry and XDG folders (see tests/support).
# With ZB_TEST_SHARDS at 0 CTest lists every test on its own (one process each);
# a number N runs the program as N shards instead, which spares a sanitizer
# build hundreds of process starts. PER_TEST keeps one process per test for a
# program whose tests change process-wide state (the application's language,
# the registered modules) on purpose.
# ALONE names tests (Suite.Test) that take as long as many others together:
# each runs in a CTest entry of its own, named as the test, and in no other,
# so that gtest's round robin cannot heap them into one shard.
set(ZB_TEST_SHARDS 0 CACHE STRING "Run each test program as this many CTest shards (0: one entry per test)")
function(zb_add_test_suite name)
  cmake_parse_arguments(ARG "PER_TEST" "FILTER" "LIBS;ALONE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE child_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(child_list IN LISTS child_lists)
    file(READ ${child_list} child_text)
    if(child_text MATCHES "zb_add_test_suite\\(")
      get_filename_component(child_folder ${child_list} DIRECTORY)
      list(FILTER sources EXCLUDE REGEX "^${child_folder}/")
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE zb_test_support ${ARG_LIBS} GTest::gmock)
  # FILTER (a gtest filter, "-Suite.Test") leaves out tests that another entry runs.
  set(filter "*")
  if(ARG_FILTER)
    set(filter ${ARG_FILTER})
  endif()
  zb_gtest_filter_without(filter ${filter} ${ARG_ALONE})
  # The limits only end a hung test: on a busy machine a sound test may wait
  # for a state as long as the tests' own deadline (two minutes) and more.
  foreach(test IN LISTS ARG_ALONE)
    add_test(NAME ${test} COMMAND ${name} --gtest_filter=${test})
    set_tests_properties(${test} PROPERTIES TIMEOUT 900)
  endforeach()
  if(ZB_TEST_SHARDS GREATER 0 AND NOT ARG_PER_TEST)
    zb_add_test_shards(${name}_shard ${name} ${ZB_TEST_SHARDS} ${filter} 900)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 TEST_FILTER ${filter} PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# A fuzz target from every .cpp in the current folder, defining
# LLVMFuzzerTestOneInput. With clang and ZB_LIBFUZZER it is a libFuzzer binary;
# otherwise a replayer that runs files and folders given on its command line.
# Either way CTest replays the committed seed corpus (folder corpus/), and
# the program keeps its home and XDG folders in its own scratch folder.
function(zb_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target fuzz_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} zb_fuzz_environment)
  if(ZB_LIBFUZZER)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${target} PRIVATE zb_fuzz_replay)
  endif()
  if(ZB_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
    add_test(NAME ${target}_corpus COMMAND ${target} -runs=0 ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  endif()
endfunction()

# A Google Benchmark program from every .cpp in the current folder.
function(zb_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${sources})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
endfunction()

# An SQLite database built into the program folder from committed SQL, with
# its data-link file, and a test that the SQL is what its generator writes.
#   zb_add_sqlite_database(TARGET t FILE Name.mdb SQL x.sql DATA_LINK X.udl TEST name)
function(zb_add_sqlite_database)
  cmake_parse_arguments(ARG "" "TARGET;FILE;SQL;DATA_LINK;TEST;COMMENT" "" ${ARGN})
  find_program(SQLITE3_EXECUTABLE sqlite3 REQUIRED)
  set(database ${ZB_BIN_DIR}/${ARG_FILE})
  set(data_link ${ZB_BIN_DIR}/${ARG_DATA_LINK})
  set(sql_source ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SQL})
  # Built under another name and renamed, so a failed build leaves no half database.
  set(partial ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FILE}.partial)
  add_custom_command(
    OUTPUT ${database}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZB_BIN_DIR}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${partial}
    COMMAND ${SQLITE3_EXECUTABLE} -bail ${partial} ".read '${sql_source}'"
    COMMAND ${CMAKE_COMMAND} -E rename ${partial} ${database}
    DEPENDS ${sql_source}
    COMMENT "Building ${ARG_FILE}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${data_link}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DATA_LINK} ${data_link}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DATA_LINK}
    VERBATIM)
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${database} ${data_link})

  install(FILES ${database} ${data_link} DESTINATION ${CMAKE_INSTALL_DATADIR}/zentrobalt)

  # The committed SQL must be what the generator writes: hand edits would be
  # lost on the next generation, and the generator checks its own data.
  if(ZB_BUILD_TESTS)
    find_package(Python3 COMPONENTS Interpreter)
    if(Python3_Interpreter_FOUND)
      add_test(NAME ${ARG_TEST}
               COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/generate.py --check)
      set_tests_properties(${ARG_TEST} PROPERTIES TIMEOUT 300)
    endif()
  endif()
endfunction()

# Stops the configuration when the target or one of the project's libraries
# below it links one of the named libraries, directly or through an outside
# package (Qt's print support brings its widget library): keeps the logic
# layers free of widgets however their dependencies change.
function(zb_forbid_link target)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    get_target_property(type ${current} TYPE)
    set(links)
    # An outside package's library brings in what its interface names.
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link IN_LIST ARGN)
        message(FATAL_ERROR "${target} must not link ${link} (reached through ${current})")
      endif()
      list(APPEND pending ${link})
    endforeach()
  endwhile()
endfunction()
