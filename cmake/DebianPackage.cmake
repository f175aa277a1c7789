# The Debian package, made by scripts/package (cpack -G DEB) from the same
# install rules as `cmake --install`. Included by the top CMakeLists.txt after
# its own install rules.
#
# A package installs like a Debian game: the program in /usr/games, the data
# in /usr/share/quillhop (../share/quillhop from the program, where it looks),
# the manual page in section 6. A prefix install keeps bin/ instead, where
# ~/.local/bin and the PATH expect it. The two differ only in the program's
# folder, so the program and the desktop entry that names it are installed by
# one component for each: `prefix` for `cmake --install`, `debian` (left out
# of a plain install) for the package; everything else is shared.

# Where software centres know the game from, and where the repository's docs/
# folder is published, so that the metadata can name the screenshot by a web
# address (metainfo files name screenshots by URL only; nothing fetches it
# while the package is built or checked). Placeholders under example.org until
# the game has an address of its own: change them here alone.
set(QUILLHOP_APPSTREAM_ID org.example.quillhop)
set(QUILLHOP_WEB https://quillhop.example.org)
set(QUILLHOP_MAINTAINER "Quillhop developers <quillhop@example.org>")

# The package's own copy of the program and of the desktop entry.
install(TARGETS quillhop RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(CODE "set(QUILLHOP_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\nset(QUILLHOP_PROGRAM_FOLDER games)"
  COMPONENT debian EXCLUDE_FROM_ALL)
install(SCRIPT cmake/InstallDesktopEntry.cmake COMPONENT debian EXCLUDE_FROM_ALL)

# Debian asks every package for its copyright and a changelog, compressed
# as policy says: gzip -9n, no name or time stamp inside.
set(compressed "${PROJECT_BINARY_DIR}/generated/compressed")
set(compressed_files)
foreach(pair "docs/quillhop.6;quillhop.6.gz" "packaging/changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(OUTPUT "${compressed}/${name}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${compressed}"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${PROJECT_SOURCE_DIR}/${source} -DOUTPUT=${compressed}/${name}
      -P "${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake"
    DEPENDS ${source} cmake/Gzip.cmake
    COMMENT "Compressing ${source}")
  list(APPEND compressed_files "${compressed}/${name}")
endforeach()
add_custom_target(quillhop_compressed_docs ALL DEPENDS ${compressed_files})
install(FILES "${compressed}/changelog.gz" packaging/copyright DESTINATION share/doc/quillhop
  COMPONENT debian EXCLUDE_FROM_ALL)

# Shared by both installs: the manual page, the icons, the metadata.
install(FILES "${compressed}/quillhop.6.gz" DESTINATION share/man/man6)
foreach(size 16 48 64 128)
  install(FILES assets/icon-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME quillhop.png)
endforeach()
# A PNG's width and height are the first fields of its header, at byte 16.
file(READ docs/screenshot.png screenshot_header OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${screenshot_header}" 0 8 width)
string(SUBSTRING "${screenshot_header}" 8 8 height)
math(EXPR QUILLHOP_SCREENSHOT_WIDTH "0x${width}")
math(EXPR QUILLHOP_SCREENSHOT_HEIGHT "0x${height}")
set(QUILLHOP_SCREENSHOT_URL "${QUILLHOP_WEB}/docs/screenshot.png")
set(metainfo "${PROJECT_BINARY_DIR}/generated/${QUILLHOP_APPSTREAM_ID}.metainfo.xml")
configure_file(assets/quillhop.metainfo.xml.in "${metainfo}" @ONLY)
install(FILES "${metainfo}" DESTINATION share/metainfo)

# The package: the shared files and the `debian` component, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillhop)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${QUILLHOP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile platformer whose running game is also its level editor")
set(CPACK_PACKAGE_DESCRIPTION "A small side-view platformer on a grid of tiles: run, jump, air-jump with a
spin and drop through one-way platforms. The running game is also its level
editor: paint and erase blocks with the mouse while playing, pick their
pictures from a palette, resize the level, undo, redo and save it as text.")
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};Quillhop;Unspecified;/"
  "${PROJECT_BINARY_DIR};Quillhop;debian;/")
# The install scripts see the real prefix, /usr, and write below DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The SFML libraries' packages (and the C and C++ libraries') as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
