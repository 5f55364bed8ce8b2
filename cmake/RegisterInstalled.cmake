# Runs at install time (see the top-level CMakeLists.txt): registers the
# installed core server and calculation modules in the machine hive beside the
# installed data, through the installed programs themselves.
#   ZB_INSTALL_BINDIR, ZB_INSTALL_DATADIR: folders below the prefix
#   ZB_MODULE_FILES: the module files below the prefix
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  # Staged for a package: the registered paths would name the staging folder.
  message(STATUS "Not registered (DESTDIR is set): run, on the target, with "
                 "ZENTROBALT_MACHINE_REGISTRATION=1: zentrobalt-core REGSERVER and "
                 "zentrobalt-regsvr for each module")
  return()
endif()

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(registry "${prefix}/${ZB_INSTALL_DATADIR}/registry")
file(MAKE_DIRECTORY "${registry}")
message(STATUS "Registering: ${registry}/HKEY_LOCAL_MACHINE.hive")
set(ENV{ZENTROBALT_MACHINE_REGISTRATION} 1)

function(zb_register)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Registration failed (${result}): ${ARGN}\n${errors}")
  endif()
endfunction()

zb_register("${prefix}/${ZB_INSTALL_BINDIR}/zentrobalt-core" REGSERVER)
foreach(module IN LISTS ZB_MODULE_FILES)
  zb_register("${prefix}/${ZB_INSTALL_BINDIR}/zentrobalt-regsvr" "${prefix}/${module}")
endforeach()

# Every user reads the machine hive; only the installer writes it.
file(CHMOD "${registry}/HKEY_LOCAL_MACHINE.hive"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE "${registry}/HKEY_LOCAL_MACHINE.hive.lock")
