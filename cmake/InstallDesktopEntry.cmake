# Run by `cmake --install`: writes the desktop entry for the prefix the game is
# installed under (which --prefix may choose only now), its command being the
# installed program by its full path, quoted as desktop entries quote.
# QUILLHOP_PROGRAM_FOLDER is the program's folder under the prefix: bin, or
# games in the Debian package.
set(program "${CMAKE_INSTALL_PREFIX}/${QUILLHOP_PROGRAM_FOLDER}/quillhop")
# Inside the quotes \ " ` $ take a backslash, and the value's own backslashes double; % is a field code.
string(REPLACE "\\" "\\\\\\\\" quoted "${program}")
string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
string(REPLACE "`" "\\\\`" quoted "${quoted}")
string(REPLACE "$" "\\\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(QUILLHOP_DESKTOP_EXEC "\"${quoted}\"")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${QUILLHOP_APPSTREAM_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${QUILLHOP_SOURCE_DIR}/assets/quillhop.desktop.in" "${entry}" @ONLY)
# Listed in install_manifest.txt with the files install() copies, for an uninstall by it.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
