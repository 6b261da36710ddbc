# What both GUI test programs share: the support, the practice tests and
# the page views' tests, built once. Each program links its own view for
# the Windows path (gui/windows_path_*.cpp).
add_library(gui_test_common OBJECT
  gui/gui_support.cpp
  gui/practice_test.cpp
  gui/workbook_test.cpp
  gui/gui_x11.cpp
  gui/sound_card.cpp)
target_include_directories(gui_test_common PUBLIC gui ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(gui_test_common PUBLIC courseware_app GTest::gtest)
target_compile_definitions(gui_test_common PUBLIC
  COURSEWARE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  COURSEWARE_SAMPLE_COURSE="${PROJECT_SOURCE_DIR}/sample-course"
  COURSEWARE_PRACTICE_COURSE="${CMAKE_CURRENT_BINARY_DIR}/practice-course"
  COURSEWARE_GUI_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/gui"
  COURSEWARE_APP_ID="${COURSEWARE_APP_ID}")
courseware_warnings(gui_test_common)

add_executable(gui_tests
  gui/companion_test.cpp
  gui/main_window_test.cpp
  gui/windows_path_webkit.cpp)
target_link_libraries(gui_tests PRIVATE gui_test_common)
courseware_warnings(gui_tests)

# The practice tests' course, with a generated video: made before the first
# test that needs it.
add_test(NAME practice_course
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/practice-course
                 -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/practice-course
                 -DSOUNDS=${PROJECT_SOURCE_DIR}/src/practice/sounds
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/practice_course.cmake)
set_tests_properties(practice_course PROPERTIES FIXTURES_SETUP practice_course TIMEOUT 120)
# Each test in a process of its own, on a desktop that the test command
# provides (DISPLAY, a window manager and the accessibility bus): it offers
# one or more, as CTest's resource "desktops", and each test takes one of
# them to itself (tests/on-desktop.sh moves it there).
set(on_desktop ${CMAKE_CURRENT_SOURCE_DIR}/on-desktop.sh)
set_property(TARGET gui_tests PROPERTY CROSSCOMPILING_EMULATOR ${on_desktop})
# Every test runs at three text sizes of the desktop, so the layout is seen
# at scales 1, 1.25 and 2.
# Videos are drawn the way a desktop without a GPU gets (this machine's);
# the practice tests run once more the way a GPU's desktop gets. That choice
# is WebKitGTK's alone: on Windows the page engine draws video its own way,
# so the Windows path's tests run on the first only.
# A text size changes the layout: the practice tests of how the bar, the
# full screen and the zoomed picture look run at every size, those of what
# the keys do over time (the keys from the list, resume, each lesson's own
# place, Esc, the loop and its trainer, a loop to the end, sections, the
# pause, a video that cannot play, one that stands still, a seek never told,
# a page's own loop under seeks, a page that answers nothing, a page's alert,
# fields, Caps Lock) at the first size only, and so does the zoom over the
# places a page puts its video (the layouts are the page's own, in CSS
# pixels: at a larger text size the moved video no longer fits the view).
set(practice_over_time
    "*PlayIsLogged*:*KeysFromTheList*:*PicksUpWhereTheStudentLeftOff*:*EachLessonPicksUpAtItsOwnPlace*:*EscEndsTheFullScreen*:*ARestoredZoomFits*:*ACloserLookStandsOver*:*APagesOwnLoop*:*APageThatAnswersNothing*:*ThoughItsSeekIsNeverTold*:*ALoopToTheVideosEnd*:*TypingInThePagesFields*:*CapsLockIsNoShift*:*TheLoopHolds*:*SectionsAreSaved*:*ABreathBetweenPasses*:*AVideoThatCannotPlay*:*StandsStill*:*APagesAlert*")
# The sanitizer build watches the program's own code, which is the same on
# every path: there the practice tests run the Linux path, as drawn without
# a GPU, only.
if(COURSEWARE_GUI_TEST_BOTH_PATHS)
  set(paths_filter "")
else()
  set(paths_filter "*/WindowsPath:*PracticeWindowsPath*")
endif()
set(first_scale TRUE)
foreach(scale IN LISTS COURSEWARE_GUI_TEST_SCALES)
  string(REPLACE "." "_" tag "${scale}")
  if(first_scale)
    set(left_out "${paths_filter}")
  else()
    set(left_out "${practice_over_time}")
  endif()
  set(first_scale FALSE)
  gtest_discover_tests(gui_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "scale${tag}."
                       TEST_FILTER "*-${left_out}"
                       PROPERTIES LABELS gui TIMEOUT 180 RESOURCE_GROUPS desktops:1
                                  FIXTURES_REQUIRED practice_course
                                  ENVIRONMENT "GDK_DPI_SCALE=${scale};COURSEWARE_VIDEO_PATH=software")
endforeach()
# What the keys and the page's fields do is the page script's alone, and the
# same whichever way the engine draws, as are search (the window's) and a
# page's alert (the view's): those
# run on the first path only.
set(script_alone
    "*PlayIsLogged*:*KeysFromTheList*:*EachLessonPicksUpAtItsOwnPlace*:*EscEndsTheFullScreen*:*TypingInThePagesFields*:*CapsLockIsNoShift*:*SearchFinds*:*APagesAlert*")
if(COURSEWARE_GUI_TEST_BOTH_PATHS)
  gtest_discover_tests(gui_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "gpu_path."
                       TEST_FILTER "*Practice*/WebKitGTK-${script_alone}"
                       PROPERTIES LABELS gui TIMEOUT 180 RESOURCE_GROUPS desktops:1
                                  FIXTURES_REQUIRED practice_course
                                  ENVIRONMENT "COURSEWARE_VIDEO_PATH=gpu")
endif()

# The Windows path once more through the page view the Windows build makes
# (src/pageview/webpageview.cpp: the toolkit's web view, its load and error
# events, its scripts after each load, its synchronous script calls), here
# on the toolkit's WebKitGTK backend: a lesson's first load, and the keys'
# and reports' round trips between the page and the program. Its own
# program, since the toolkit's web view library links WebKitGTK, which the
# GUI tests check the program does not; built where the Windows path is
# tested (not in the sanitizer build).
if(COURSEWARE_GUI_TEST_BOTH_PATHS)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview core base)
  add_executable(toolkit_view_tests gui/windows_path_toolkit.cpp
                                    ${PROJECT_SOURCE_DIR}/src/pageview/webpageview.cpp)
  target_link_libraries(toolkit_view_tests PRIVATE gui_test_common ${wxWidgets_LIBRARIES})
  courseware_warnings(toolkit_view_tests)
  set_property(TARGET toolkit_view_tests PROPERTY CROSSCOMPILING_EMULATOR ${on_desktop})
  set(round_trips
      "*KeysFromTheList*/WindowsPath:*PicksUpWhereTheStudentLeftOff*/WindowsPath:*EachLessonPicksUpAtItsOwnPlace*/WindowsPath:*SectionsAreSaved*/WindowsPath")
  gtest_discover_tests(toolkit_view_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "toolkit_view."
                       TEST_FILTER "PracticeWindowsPathTest.*:${round_trips}:*FirstLoadTest*/WindowsPath_*"
                       PROPERTIES LABELS gui TIMEOUT 180 RESOURCE_GROUPS desktops:1
                                  FIXTURES_REQUIRED practice_course
                                  ENVIRONMENT "COURSEWARE_VIDEO_PATH=software")
endif()

if(NOT COURSEWARE_E2E)
  return()
endif()

# End-to-end: the real program started in course folders. Each module is
# longer than any window test (up to 40 s): run first, they leave no tail
# of one desktop busy while the others stand (CTest's measured times take
# over after the first run).
foreach(module test_startup test_workbook test_commands test_pageview test_keyboard
               test_command_line test_package test_practice test_notes test_log
               test_plan)
  add_test(NAME e2e.${module}
           COMMAND ${on_desktop} /usr/bin/python3 -m unittest -v ${module}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
  set_tests_properties(e2e.${module} PROPERTIES
    LABELS e2e TIMEOUT 300 COST 100 RESOURCE_GROUPS desktops:1 FIXTURES_REQUIRED practice_course
    ENVIRONMENT "COURSEWARE_PRACTICE_COURSE=${CMAKE_CURRENT_BINARY_DIR}/practice-course;COURSEWARE_BUILD_DIR=${PROJECT_BINARY_DIR};COURSEWARE_WEBKIT_SONAME=${COURSEWARE_WEBKIT_SONAME};COURSEWARE_APP_ID=${COURSEWARE_APP_ID};COURSEWARE_BIN=$<TARGET_FILE:corvanta-courseware>;COURSEWARE_SAMPLE_COURSE=${PROJECT_SOURCE_DIR}/sample-course;PYTHONDONTWRITEBYTECODE=1;PYTHONPATH=${CMAKE_CURRENT_SOURCE_DIR};XDG_STATE_HOME=${PROJECT_BINARY_DIR}/e2e-state")
endforeach()

# The microphone, heard on a desktop whose default source is a virtual one
# (scripts/with-desktop.sh): the tuner's readings through it, a take
# recorded from it, open only while used, and no microphone told as such.
add_executable(sound_tests sound/microphone_test.cpp)
target_include_directories(sound_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/unit)
target_link_libraries(sound_tests PRIVATE courseware_tuner courseware_takes courseware_platform
                                          GTest::gtest GTest::gtest_main)
courseware_warnings(sound_tests)
set_property(TARGET sound_tests PROPERTY CROSSCOMPILING_EMULATOR ${on_desktop})
gtest_discover_tests(sound_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "sound."
                     PROPERTIES LABELS gui TIMEOUT 120 RESOURCE_GROUPS desktops:1)
