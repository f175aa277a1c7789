# What `cmake --install` puts under the prefix, for an install into ~/.local
# as for the Debian package (debian/rules installs this under /usr with the
# program in games/). Included by the top CMakeLists.txt.
#
# Nothing installed is a file the game writes for its user: the data go to
# share/games/quillhop, apart from share/quillhop, which under ~/.local is the
# user's own level's folder ($XDG_DATA_HOME/quillhop by default).

# The one id a desktop and a software centre know the game by: the metadata's
# file and id, the desktop entry's file and the icon's name. The game has no
# domain of its own; this is its name in the reverse-domain form AppStream asks
# for, and it stays, since software centres keep a game by it.
set(QUILLHOP_APPSTREAM_ID org.quillhop.Quillhop)

# The program finds its data at ../share/games/quillhop from its own folder.
if(CMAKE_INSTALL_BINDIR MATCHES "/")
  message(FATAL_ERROR "CMAKE_INSTALL_BINDIR is ${CMAKE_INSTALL_BINDIR}: the game finds its data from its own "
    "folder, so that folder must be one below the prefix (bin, or games for a Debian game)")
endif()
install(TARGETS quillhop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
file(GLOB bundled_levels CONFIGURE_DEPENDS assets/*.txt)
install(FILES assets/tiles.png assets/player.png assets/font.png ${bundled_levels} DESTINATION share/games/quillhop)
# The recorded runs of the bundled levels: their times are the levels' targets in the level select.
file(GLOB bundled_runs CONFIGURE_DEPENDS assets/runs/*.run)
install(FILES ${bundled_runs} DESTINATION share/games/quillhop/runs)

# The desktop entry names the program by its full path, which --prefix may choose only at install time.
install(CODE "set(QUILLHOP_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(QUILLHOP_PROGRAM_FOLDER \"${CMAKE_INSTALL_BINDIR}\")
set(QUILLHOP_APPSTREAM_ID \"${QUILLHOP_APPSTREAM_ID}\")")
install(SCRIPT cmake/InstallDesktopEntry.cmake)

foreach(pair "16;icon-16.png" "32;icon.png" "48;icon-48.png" "64;icon-64.png" "128;icon-128.png")
  list(GET pair 0 size)
  list(GET pair 1 icon)
  install(FILES assets/${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps
    RENAME ${QUILLHOP_APPSTREAM_ID}.png)
endforeach()

# The manual page, its date and version those of the changelog's latest entry,
# compressed as Debian wants manual pages: gzip -9n, no name or time stamp inside.
set(QUILLHOP_MANUAL_DATE "${QUILLHOP_CHANGELOG_DATE}")
set(manual "${PROJECT_BINARY_DIR}/generated/quillhop.6")
configure_file(docs/quillhop.6.in "${manual}" @ONLY)
add_custom_command(OUTPUT "${manual}.gz"
  COMMAND "${CMAKE_COMMAND}" -DINPUT=${manual} -DOUTPUT=${manual}.gz -P "${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake"
  DEPENDS "${manual}" cmake/Gzip.cmake
  COMMENT "Compressing the manual page")
add_custom_target(quillhop_manual ALL DEPENDS "${manual}.gz")
install(FILES "${manual}.gz" DESTINATION share/man/man6)

# What a software centre shows: the releases are the changelog's entries.
set(metainfo "${PROJECT_BINARY_DIR}/generated/${QUILLHOP_APPSTREAM_ID}.metainfo.xml")
configure_file(assets/quillhop.metainfo.xml.in "${metainfo}" @ONLY)
install(FILES "${metainfo}" DESTINATION share/metainfo)
