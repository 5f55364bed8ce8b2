# Runs at install time (see data/shell/CMakeLists.txt): refreshes the MIME
# and desktop-entry caches of the prefix's share folder, so that the desktop
# knows .zbt files as the program's and opens them with it.
#   ZB_INSTALL_DATADIR: the share folder below the prefix
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  # Staged for a package: its installer updates the target's caches.
  message(STATUS "Not updating the MIME and desktop databases (DESTDIR is set)")
  return()
endif()

get_filename_component(share "${CMAKE_INSTALL_PREFIX}/${ZB_INSTALL_DATADIR}" ABSOLUTE)

function(zb_update_database program folder)
  find_program(tool ${program} NO_CACHE)
  if(NOT tool)
    message(STATUS "Not run (not installed): ${program} ${folder}")
    return()
  endif()
  message(STATUS "Updating: ${folder}")
  execute_process(COMMAND "${tool}" "${folder}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(WARNING "${program} failed (${result}) on ${folder}\n${errors}")
  endif()
endfunction()

zb_update_database(update-mime-database "${share}/mime")
zb_update_database(update-desktop-database "${share}/applications")
