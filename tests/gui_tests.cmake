add_executable(gui_tests
  gui/gui_support.cpp
  gui/main_window_test.cpp)
target_include_directories(gui_tests PRIVATE gui)
target_link_libraries(gui_tests PRIVATE courseware_gui GTest::gtest)
target_compile_definitions(gui_tests PRIVATE
  COURSEWARE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  COURSEWARE_SAMPLE_COURSE="${PROJECT_SOURCE_DIR}/sample-course")
courseware_warnings(gui_tests)
# Each test in a process of its own, with the desktop that the test command
# provides (DISPLAY, a window manager and the accessibility bus).
gtest_discover_tests(gui_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gui TIMEOUT 120)
