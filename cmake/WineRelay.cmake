# tessaloom_relay.exe for the Linux window, which starts it under wine to reach
# an assistant in a wine session: cross-built from this source tree with
# mingw-w64 in a build of its own, and put where the window looks for it
# (TESSALOOM_RELAY_FROM_BINDIR from the window's own directory) both in this
# build tree and in the install, so the package carries it. A 32-bit program:
# the assistant and the game are 32-bit ones, often run in a 32-bit prefix
# (WINEARCH=win32), which cannot start a 64-bit program; a 32-bit one runs in
# 64-bit prefixes too. With the tests, the 32-bit stand-in assistant is built
# in the same build, for the install test's 32-bit prefix.
#   TESSALOOM_RELAY: ON (mingw-w64 required), OFF, or AUTO (when it is installed)

# Only the Qt window starts it: without the window there is nothing to build it for.
if(WIN32 OR NOT TARGET tessaloom)
  return()
endif()
set(TESSALOOM_RELAY AUTO CACHE STRING "Cross-build tessaloom_relay.exe: ON, OFF or AUTO")
if(TESSALOOM_RELAY STREQUAL "OFF")
  return()
endif()
find_program(TESSALOOM_MINGW32_CXX i686-w64-mingw32-g++-posix)
if(NOT TESSALOOM_MINGW32_CXX)
  if(TESSALOOM_RELAY STREQUAL "ON")
    message(FATAL_ERROR "tessaloom_relay.exe needs mingw-w64 for 32-bit Windows "
                        "(g++-mingw-w64-i686-posix)")
  endif()
  message(STATUS "mingw-w64 not found: no tessaloom_relay.exe, \"data get\" reaches no wine")
  return()
endif()

include(ExternalProject)
set(relay_build ${PROJECT_BINARY_DIR}/relay-win32)
set(relay_exe ${relay_build}/assist/win32/tessaloom_relay.exe)
# Stripped (-s): the symbol table and the cross runtime's debug information
# are of no use to a player, whose wine only loads it.
ExternalProject_Add(tessaloom_relay_win32
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${relay_build}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-i686.cmake
             -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
             -DCMAKE_CXX_FLAGS=-Wno-restrict -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s
             -DTESSALOOM_QT=OFF -DTESSALOOM_TESTS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${relay_build} --target tessaloom_relay
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${relay_exe}
  INSTALL_COMMAND "")
# The 32-bit stand-in, in the same build, for the tests only: the window
# built alone (scripts/run.sh) builds the relay and nothing more.
if(TESSALOOM_TESTS)
  set(TESSALOOM_STANDIN32_EXE ${relay_build}/assist/standin/tessaloom_standin.exe)
  add_custom_target(tessaloom_standin32 ALL
    COMMAND ${CMAKE_COMMAND} --build ${relay_build} --target tessaloom_standin
    BYPRODUCTS ${TESSALOOM_STANDIN32_EXE}
    DEPENDS tessaloom_relay_win32
    VERBATIM)
endif()

# The build tree's window finds it by the same rule as an installed one, and
# runs it only when nobody else can write to it or its directory: their modes
# are set here, as a umask of 002 would leave both open to the group.
set(beside $<TARGET_FILE_DIR:tessaloom>/${TESSALOOM_RELAY_FROM_BINDIR})
add_custom_target(tessaloom_relay ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${beside}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${relay_exe} ${beside}/
  COMMAND chmod 0755 ${beside}
  COMMAND chmod 0644 ${beside}/tessaloom_relay.exe
  DEPENDS tessaloom_relay_win32
  VERBATIM)
# Built with the window, so that the window built alone (scripts/run.sh) finds
# its relay and installs with it.
add_dependencies(tessaloom tessaloom_relay)
# Not executable: wine loads it, nothing else runs it.
install(FILES ${relay_exe} DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tessaloom)
