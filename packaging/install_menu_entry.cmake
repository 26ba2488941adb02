# SPDX-License-Identifier: GPL-3.0-or-later
# Runs at install time, when the prefix is known (cpack installs into /usr,
# cmake --install into its --prefix): writes the desktop entry, whose command
# is the launcher with the absolute path of pensumo and whose report actions
# name pensumo-menu-bericht and pensumo-bericht, and installs it. Set
# before: PENSUMO_SOURCE_DIR, PENSUMO_STAGING_DIR, PENSUMO_BINDIR,
# PENSUMO_LIBEXECDIR, PENSUMO_DATADIR, PENSUMO_APP_ID.

function(full_path directory result)
  if(IS_ABSOLUTE "${directory}")
    set(${result} "${directory}" PARENT_SCOPE)
  else()
    set(${result} "${CMAKE_INSTALL_PREFIX}/${directory}" PARENT_SCOPE)
  endif()
endfunction()

# Quoted for the desktop entry's Exec key: inside the quotes ", `, $ and \ take
# a backslash, and the value as a string doubles every backslash; % is a field
# code unless doubled.
function(exec_argument path result)
  string(REPLACE "\\" "\\\\\\\\" quoted "${path}")
  foreach(reserved "\"" "`" "$")
    string(REPLACE "${reserved}" "\\\\${reserved}" quoted "${quoted}")
  endforeach()
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${result} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

full_path("${PENSUMO_BINDIR}" bindir)
full_path("${PENSUMO_LIBEXECDIR}/pensumo" launcher_dir)
full_path("${PENSUMO_DATADIR}/applications" applications_dir)

exec_argument("${launcher_dir}/pensumo-menu" launcher)
exec_argument("${bindir}/pensumo" program)
set(PENSUMO_MENU_EXEC "${launcher} ${program}")
# The report actions: their program and the report it runs.
exec_argument("${launcher_dir}/pensumo-menu-bericht" report_action)
exec_argument("${bindir}/pensumo-bericht" report_program)
set(PENSUMO_REPORT_EXEC "${report_action} ${report_program}")

configure_file("${PENSUMO_SOURCE_DIR}/${PENSUMO_APP_ID}.desktop.in"
               "${PENSUMO_STAGING_DIR}/${PENSUMO_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${applications_dir}" TYPE FILE
     FILES "${PENSUMO_STAGING_DIR}/${PENSUMO_APP_ID}.desktop")
