# SPDX-License-Identifier: GPL-3.0-or-later
# Runs at install time, when the prefix is known (cpack installs into /usr,
# cmake --install into its --prefix): writes the menu entry's launcher with the
# absolute path of pensumo and the desktop entry with the absolute path of the
# launcher, and installs both. Set before: PENSUMO_SOURCE_DIR, PENSUMO_STAGING_DIR,
# PENSUMO_BINDIR, PENSUMO_LIBEXECDIR, PENSUMO_DATADIR, PENSUMO_APP_ID.

function(full_path directory result)
  if(IS_ABSOLUTE "${directory}")
    set(${result} "${directory}" PARENT_SCOPE)
  else()
    set(${result} "${CMAKE_INSTALL_PREFIX}/${directory}" PARENT_SCOPE)
  endif()
endfunction()

full_path("${PENSUMO_BINDIR}" bindir)
full_path("${PENSUMO_LIBEXECDIR}/pensumo" launcher_dir)
full_path("${PENSUMO_DATADIR}/applications" applications_dir)
set(launcher "${launcher_dir}/pensumo-menu")

# In single quotes for the shell, a quote in the path closed and reopened.
string(REPLACE "'" "'\\''" program "${bindir}/pensumo")
set(PENSUMO_PROGRAM "'${program}'")

# Quoted for the desktop entry's Exec key: inside the quotes ", `, $ and \ take
# a backslash, and the value as a string doubles every backslash; % is a field
# code unless doubled.
set(exec "${launcher}")
string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
foreach(reserved "\"" "`" "$")
  string(REPLACE "${reserved}" "\\\\${reserved}" exec "${exec}")
endforeach()
string(REPLACE "%" "%%" exec "${exec}")
set(PENSUMO_MENU_EXEC "\"${exec}\"")

configure_file("${PENSUMO_SOURCE_DIR}/pensumo-menu.in" "${PENSUMO_STAGING_DIR}/pensumo-menu" @ONLY)
configure_file("${PENSUMO_SOURCE_DIR}/${PENSUMO_APP_ID}.desktop.in"
               "${PENSUMO_STAGING_DIR}/${PENSUMO_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${launcher_dir}" TYPE PROGRAM
     FILES "${PENSUMO_STAGING_DIR}/pensumo-menu")
file(INSTALL DESTINATION "${applications_dir}" TYPE FILE
     FILES "${PENSUMO_STAGING_DIR}/${PENSUMO_APP_ID}.desktop")
