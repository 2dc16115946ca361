# The one time every archive and file time of the packages carries: the
# SOURCE_DATE_EPOCH of the environment when set, else the time of the commit
# the source tree is checked out at, else (a tree without git) midnight UTC of
# the release date. Included by the build and, through CPackProjectConfig,
# by cpack itself, so that a package made after a new commit takes that
# commit's time even where the build was not configured again.
#   tessaloom_source_date_epoch(<var> <source dir> <release date>)
function(tessaloom_source_date_epoch out source_dir release_date)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "" AND EXISTS ${source_dir}/.git)
    find_program(TESSALOOM_GIT git)
    if(TESSALOOM_GIT)
      execute_process(COMMAND ${TESSALOOM_GIT} -C ${source_dir} log -1 --format=%ct
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE failed ERROR_QUIET)
      if(failed)
        set(epoch "")
      endif()
    endif()
  endif()
  if(epoch STREQUAL "")
    execute_process(COMMAND date -u -d "${release_date} 00:00:00 UTC" +%s
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is no number of seconds: ${epoch}")
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()
