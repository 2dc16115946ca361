# What a player installs: a Debian package of the Qt window (cpack -G DEB from
# the default build) and, in the mingw build, a zip of the .exe for Windows.
# Both carry the licence and take their version from project(VERSION), and
# every time in them is the source's date (cmake/SourceDate.cmake).
include(${PROJECT_SOURCE_DIR}/cmake/SourceDate.cmake)

if(TARGET tessaloom)
  set(maintainer "Tessaloom developers <tessaloom@users.noreply.github.com>")
  # Debian wants the licence as /usr/share/doc/<package>/copyright, in its
  # machine-readable form: the LICENSE text indented, blank lines as " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
  string(STRIP "${license_text}" license_text)
  string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
  string(REGEX REPLACE "\n" "\n " license_text "${license_text}")
  file(WRITE ${TESSALOOM_GENERATED_DIR}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: Tessaloom\n\n"
       "Files: *\n"
       "Copyright: 2026 the Tessaloom developers\n"
       "License: Expat\n ${license_text}\n")
  install(FILES ${TESSALOOM_GENERATED_DIR}/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The manual page and a one-entry changelog for this version, compressed the
  # way Debian wants them (gzip -9n: no name or time stamp inside).
  configure_file(${PROJECT_SOURCE_DIR}/data/tessaloom.1.in
                 ${TESSALOOM_GENERATED_DIR}/tessaloom.1 @ONLY)
  execute_process(COMMAND date -u -R -d ${TESSALOOM_RELEASE_DATE} OUTPUT_VARIABLE changelog_date
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE ${TESSALOOM_GENERATED_DIR}/changelog
       "tessaloom (${PROJECT_VERSION}) stable; urgency=medium\n\n"
       "  * Release ${PROJECT_VERSION}.\n\n"
       " -- ${maintainer}  ${changelog_date}\n")
  foreach(file tessaloom.1 changelog)
    execute_process(COMMAND gzip -9nf -k ${file} WORKING_DIRECTORY ${TESSALOOM_GENERATED_DIR}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  install(FILES ${TESSALOOM_GENERATED_DIR}/tessaloom.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${TESSALOOM_GENERATED_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # Filed with the games, as its menu entry is, while the program itself stays
  # in bin: lintian is told why.
  install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tessaloom)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME tessaloom)
  set(CPACK_PACKAGE_VENDOR "the Tessaloom developers")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Shows the damage bonuses that strength, Tactics, Anatomy and Lumberjacking
give, the total damage increase, a weapon's damage range and its swing speed,
with the stamina values at which the swing time drops. Its data get button
reads the character's values from the UOAssist assistant program.]])
  # Shared libraries are found by dpkg-shlibdeps. A Japanese face is no library,
  # but without one every caption of the window is drawn as boxes; Qt falls back
  # from the IPA Gothic faces to Noto CJK.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
  # "data get" on Linux reaches the assistant only under the player's wine.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake.in
                 ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
  include(CPack)

  # What Debian's dh_strip also removes, after CPack's plain strip: the
  # compilers' notes (.comment) are of no use in an installed program.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tessaloom>\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()

if(TARGET tessaloom_win32)
  # One folder at the top, so that "extract here" makes one folder, not four files.
  set(folder tessaloom-${PROJECT_VERSION}-win64)
  set(zip_name ${folder}.zip)
  set(stage ${PROJECT_BINARY_DIR}/win64-zip)
  # Windows' Notepad and Explorer expect CRLF; the Japanese read-me is UTF-8 with a BOM.
  foreach(readme README.txt README-ja.txt)
    configure_file(${PROJECT_SOURCE_DIR}/data/win32/${readme}.in ${stage}/${folder}/${readme} @ONLY
                   NEWLINE_STYLE CRLF)
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${stage}/${folder}/LICENSE.txt @ONLY
                 NEWLINE_STYLE CRLF)
  # Every entry gets the source's date as its time, in UTC (a zip's times are
  # local ones), and a fixed mode whatever the umask, with no other times or
  # owners beside it, in a fixed order and without directory entries, so that
  # one commit always gives the same bytes. CMake's own zip writer would add
  # each file's access and change times. The date is written where the
  # archive depends on it, so that a new commit's date makes it again.
  tessaloom_source_date_epoch(source_date ${PROJECT_SOURCE_DIR} ${TESSALOOM_RELEASE_DATE})
  file(CONFIGURE OUTPUT ${stage}/source-date CONTENT "${source_date}\n")
  set(TESSALOOM_WIN64_ZIP ${PROJECT_BINARY_DIR}/${zip_name})
  set(entries ${folder}/$<TARGET_FILE_NAME:tessaloom_win32> ${folder}/README.txt
              ${folder}/README-ja.txt ${folder}/LICENSE.txt)
  find_program(TESSALOOM_ZIP_PROGRAM zip)
  if(TESSALOOM_ZIP_PROGRAM)
    set(archive_commands
      COMMAND chmod 0644 ${entries}
      COMMAND chmod 0755 ${folder}/$<TARGET_FILE_NAME:tessaloom_win32>
      COMMAND touch -d @${source_date} ${entries}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${TESSALOOM_WIN64_ZIP}
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${TESSALOOM_ZIP_PROGRAM} -q -X -D -9
              ${TESSALOOM_WIN64_ZIP} ${entries})
  else()
    message(STATUS "zip not found (scripts/packages-package.txt): the Windows archive "
                   "will differ from build to build")
    execute_process(COMMAND date -u -d @${source_date} "+%Y-%m-%d %H:%M:%S UTC"
                    OUTPUT_VARIABLE source_date_text OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(archive_commands
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${CMAKE_COMMAND} -E tar cf ${TESSALOOM_WIN64_ZIP}
              --format=zip "--mtime=${source_date_text}" -- ${entries})
  endif()
  add_custom_command(
    OUTPUT ${TESSALOOM_WIN64_ZIP}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tessaloom_win32> ${stage}/${folder}/
    ${archive_commands}
    WORKING_DIRECTORY ${stage}
    DEPENDS tessaloom_win32 ${stage}/${folder}/README.txt ${stage}/${folder}/README-ja.txt
            ${stage}/${folder}/LICENSE.txt ${stage}/source-date
    COMMENT "Windows archive ${zip_name}"
    VERBATIM)
  add_custom_target(win64_zip ALL DEPENDS ${TESSALOOM_WIN64_ZIP})
endif()
