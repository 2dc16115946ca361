# The Qt window's tests: real widgets on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(test_qt_window qt_main.cpp window_test.cpp validator_test.cpp repaint_test.cpp
               style_test.cpp message_box_test.cpp)
target_link_libraries(test_qt_window PRIVATE tessaloom_window Qt6::Test GTest::gtest)
if(TARGET tessaloom_assist AND TARGET tessaloom_standin)
  target_sources(test_qt_window PRIVATE assist_window_test.cpp)
  target_link_libraries(test_qt_window PRIVATE tessaloom_assist)
  target_compile_definitions(test_qt_window
                             PRIVATE TESSALOOM_STANDIN_PATH="$<TARGET_FILE:tessaloom_standin>")
  add_dependencies(test_qt_window tessaloom_standin)
endif()
gtest_discover_tests(test_qt_window DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                     PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

# The message box's place on a bare X server, as well as offscreen.
add_test(NAME qt_message_box_on_x11
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_on_x11.sh $<TARGET_FILE:test_qt_window>
                 "MessageBox.*")

add_test(NAME qt_install COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_install.sh ${PROJECT_BINARY_DIR})

# Without a display the run command installs and builds, then says so in one
# line and fails.
add_test(NAME qt_run_without_display
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_run_without_display.sh ${PROJECT_SOURCE_DIR})

# Every text whole: at the window's own scale, at 144 dpi (scale 1.5) and at scale 2.
add_executable(test_qt_fit qt_main.cpp fit_test.cpp compare_fit_test.cpp)
target_link_libraries(test_qt_fit PRIVATE tessaloom_window tessaloom_held_texts Qt6::Test GTest::gtest)
foreach(scale IN ITEMS 1 1.5 2)
  string(REPLACE "." "_" label ${scale})
  gtest_discover_tests(test_qt_fit DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       TEST_PREFIX "scale${label}."
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()

# The Linux window through the relay to the Win32 stand-in in a running wine
# session: run by the wine stage (scripts/test-wine.sh) once the Windows build
# exists; elsewhere every case is reported as skipped.
if(TARGET tessaloom_assist AND NOT WIN32)
  add_executable(test_qt_relay relay_window_test.cpp)
  target_link_libraries(test_qt_relay PRIVATE tessaloom_window Qt6::Test GTest::gtest)
  target_compile_definitions(test_qt_relay PRIVATE
    TESSALOOM_STANDIN_PATH="${PROJECT_SOURCE_DIR}/build/mingw/assist/standin/tessaloom_standin.exe"
    TESSALOOM_RELAY_EXE="${PROJECT_SOURCE_DIR}/build/mingw/assist/win32/tessaloom_relay.exe")
  gtest_discover_tests(test_qt_relay DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
                                  SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
                                  RESOURCE_LOCK uoassist_window)
endif()

# Under the sanitizers, the soak's random keys for a short while, ended by
# closing the window: a report anywhere on the way, or at the close, fails it.
if(TESSALOOM_SANITIZE)
  add_executable(test_qt_soak_close ${PROJECT_SOURCE_DIR}/bench/qt/soak_probe.cpp)
  target_link_libraries(test_qt_soak_close PRIVATE tessaloom_start Qt6::Test)
  add_test(NAME qt_soak_close COMMAND test_qt_soak_close 20)
  set_tests_properties(qt_soak_close PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
endif()
