# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the manual page of a program from its --help and --version with
# help2man, then gives it German section names (help2man translates them only
# under a German locale, which a build machine need not have) and compresses
# it as Debian wants it. Run with cmake -P and these variables:
#   HELP2MAN, PROGRAM, INCLUDE (help2man's include file), TITLE, VERSION,
#   MONTH (as the page's date), OUTPUT (the .gz to write).
set(page_file "${OUTPUT}")
string(REGEX REPLACE "\\.gz$" "" page_file "${page_file}")
execute_process(
  COMMAND ${HELP2MAN} --no-info --locale=C.UTF-8 --include=${INCLUDE} ${PROGRAM}
  OUTPUT_VARIABLE page
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man ist an ${PROGRAM} gescheitert")
endif()

# Each piece must be there once; a --help that changed its shape stops the
# build here instead of making a page with English or missing sections.
function(replace_once from to)
  string(FIND "${page}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Die Handbuchseite hat kein „${from}“; --help hat sich geändert.")
  endif()
  string(REPLACE "${from}" "${to}" replaced "${page}")
  set(page "${replaced}" PARENT_SCOPE)
endfunction()

string(REGEX REPLACE "\n\\.TH [^\n]*\n"
       "\n.TH ${TITLE} 1 \"${MONTH}\" \"Pensumo ${VERSION}\" \"Benutzerbefehle\"\n" page "${page}")
replace_once("\n.SH NAME\n" "\n.SH BEZEICHNUNG\n")
replace_once("\n.SH DESCRIPTION\nAufruf: pensumo\\-bericht [OPTION]...\n"
             "\n.SH ÜBERSICHT\n.B pensumo\\-bericht\n[\\fIOPTION\\fR]...\n.SH BESCHREIBUNG\n")
replace_once("\n.SS \"Zeitraum" "\n.SH OPTIONEN\n.SS \"Zeitraum")
replace_once("\n.SS \"Zählweise:\"\n" "\n.SH ZÄHLWEISE\n")
# The example of a settings file, the only paragraph that begins with a
# comment, keeps its lines; the next section ends it.
replace_once("\n.SS \"Einstellungen:\"\n" "\n.SH EINSTELLUNGEN\n")
replace_once("\n.IP\n#" "\n.IP\n.nf\n#")
replace_once("\n.SS \"Arbeitsmappe:\"\n" "\n.fi\n.SH ARBEITSMAPPE\n")
replace_once("\n.SS \"Aus dem Anwendungsmenü:\"\n" "\n.SH ANWENDUNGSMENÜ\n")
replace_once("\n.SS \"Exit-Status:\"\n" "\n.SH EXIT-STATUS\n")
replace_once("\n.SS \"Beispiele:\"\n" "\n.SH BEISPIELE\n")
replace_once("\n.SH COPYRIGHT\n" "\n.SH URHEBERRECHT\n")
file(WRITE "${page_file}" "${page}")

execute_process(COMMAND gzip -9 -n -f "${page_file}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip ist an ${page_file} gescheitert")
endif()
