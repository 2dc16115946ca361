# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all: fortified functions, stack protector, relro and bind-now),
# for the Linux programs that the package carries. Only the hardening flags
# are taken: the build type keeps its own optimisation and debug information,
# and the checkout's path is mapped by the top CMakeLists.txt, not from the
# directory dpkg-buildflags happens to run in. Without dpkg-buildflags
# (dpkg-dev) the programs are built as they are elsewhere. Not for the
# sanitizer and benchmark builds, which measure or check other things.
if(WIN32 OR TESSALOOM_SANITIZE OR TESSALOOM_BENCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  return()
endif()
find_program(TESSALOOM_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TESSALOOM_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found (dpkg-dev): built without Debian's hardening flags")
  return()
endif()

function(tessaloom_buildflags kind out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${TESSALOOM_DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

tessaloom_buildflags(CPPFLAGS cppflags)
tessaloom_buildflags(CXXFLAGS cxxflags)
tessaloom_buildflags(LDFLAGS ldflags)
# Fortified functions need the optimiser; a Debug build would only warn.
list(TRANSFORM cppflags REPLACE "^(-D_FORTIFY_SOURCE=.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
