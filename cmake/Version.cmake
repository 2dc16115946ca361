# Files that carry the version: a header for the C++ code and the resource
# compiler (target tessaloom_version), and the AppStream metainfo.
set(TESSALOOM_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in
               ${TESSALOOM_GENERATED_DIR}/tessaloom/version.h @ONLY)
add_library(tessaloom_version INTERFACE)
target_include_directories(tessaloom_version INTERFACE ${TESSALOOM_GENERATED_DIR})

set(TESSALOOM_APP_ID io.github.tessaloom.Tessaloom)
set(TESSALOOM_METAINFO ${TESSALOOM_GENERATED_DIR}/${TESSALOOM_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/${TESSALOOM_APP_ID}.metainfo.xml.in
               ${TESSALOOM_METAINFO} @ONLY)
