# The 32-bit Windows build (tessaloom_relay.exe): a 32-bit program runs in
# 32-bit (WINEARCH=win32) and 64-bit wine prefixes alike.
set(TESSALOOM_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
