# Cross-compiles the Windows build with Debian's mingw-w64 (posix threads,
# which std::mutex needs) and runs its test programs under wine. 64-bit unless
# TESSALOOM_MINGW_TRIPLE names another target (cmake/mingw-w64-i686.cmake).
if(NOT TESSALOOM_MINGW_TRIPLE)
  set(TESSALOOM_MINGW_TRIPLE x86_64-w64-mingw32)
endif()
string(REGEX MATCH "^[^-]+" processor ${TESSALOOM_MINGW_TRIPLE})
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_C_COMPILER ${TESSALOOM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSALOOM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSALOOM_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TESSALOOM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One self-contained .exe: no libstdc++, libgcc or winpthread DLLs beside it;
# no link time in its header, so that one commit always gives the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
