# The windows: a thin layer over the core, linked by the program and by the
# GUI tests.
if(CMAKE_CROSSCOMPILING AND COURSEWARE_WINDOWS_TOOLKIT)
  # The static wxWidgets for Windows that scripts/build-windows-toolkit.sh made.
  set(wxWidgets_CONFIG_EXECUTABLE ${COURSEWARE_WINDOWS_TOOLKIT}/bin/wx-config)
endif()
# On GTK the page views are WebKitGTK's own, loaded at run time: the
# toolkit's web view library, which links WebKitGTK, stays out. The other
# toolkits show pages through it.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
if(NOT (wxWidgets_CXX_FLAGS MATCHES "__WXGTK__" OR wxWidgets_DEFINITIONS MATCHES "__WXGTK__"))
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview core base)
endif()
include(${wxWidgets_USE_FILE})
find_package(PkgConfig)

file(GLOB picture_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.png)
set(pictures_cpp ${CMAKE_CURRENT_BINARY_DIR}/pictures_data.cpp)
string(REPLACE ";" "|" picture_list "${picture_files}")
add_custom_command(
  OUTPUT ${pictures_cpp}
  COMMAND ${CMAKE_COMMAND} "-DINPUTS=${picture_list}" -DOUTPUT=${pictures_cpp}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/forms/embed.cmake
  DEPENDS ${picture_files} ${CMAKE_CURRENT_SOURCE_DIR}/forms/embed.cmake
  COMMENT "Embedding the window pictures"
  VERBATIM)

if(wxWidgets_CXX_FLAGS MATCHES "__WXGTK__" OR wxWidgets_DEFINITIONS MATCHES "__WXGTK__")
  # WebKitGTK's own view. Its headers only: the program loads the library
  # when the first engine starts, by the soname that the development link
  # beside the headers points to, so that the headers and the library
  # loaded are one version.
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)  # the window manager's frame
  pkg_check_modules(WEBKIT REQUIRED webkit2gtk-4.0)
  file(REAL_PATH "${WEBKIT_LIBDIR}/libwebkit2gtk-4.0.so" webkit_file)
  get_filename_component(webkit_file "${webkit_file}" NAME)
  if(NOT webkit_file MATCHES "^(lib.*\\.so\\.[0-9]+)")
    message(FATAL_ERROR "No versioned WebKitGTK library beside the headers: ${webkit_file}")
  endif()
  # Also the package's dependency and the tests' fake library.
  set(COURSEWARE_WEBKIT_SONAME "${CMAKE_MATCH_1}" CACHE INTERNAL "WebKitGTK's soname")
  set(toolkit_sources forms/toolkit_gtk.cpp pageview/webkitgtk_view.cpp)
  set(toolkit_libraries PkgConfig::GTK3 PkgConfig::X11 ${CMAKE_DL_LIBS})
  set(toolkit_includes ${WEBKIT_INCLUDE_DIRS})
elseif(WIN32)
  set(toolkit_sources forms/toolkit_other.cpp pageview/webpageview.cpp pageview/engine_msw.cpp)
else()
  set(toolkit_sources forms/toolkit_other.cpp pageview/webpageview.cpp pageview/engine_other.cpp)
endif()

if(WIN32)
  set(shell_sources platform/shell_open_win.cpp)
else()
  pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
  set(shell_sources platform/shell_open_gio.cpp)
endif()
add_library(courseware_shell STATIC ${shell_sources})
target_include_directories(courseware_shell PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(courseware_shell PUBLIC courseware_core)
if(WIN32)
  target_link_libraries(courseware_shell PRIVATE shell32)
else()
  target_link_libraries(courseware_shell PRIVATE PkgConfig::GIO)
endif()
courseware_warnings(courseware_shell)

add_library(courseware_gui STATIC
  application.cpp
  unitmain.cpp
  unitmiscfuncs.cpp
  unitworkbookwindow.cpp
  forms/framewait.cpp
  forms/lessonlist.cpp
  forms/pictures.cpp
  pageview/enginepageview.cpp
  ${toolkit_sources}
  ${pictures_cpp})
target_include_directories(courseware_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(courseware_gui PUBLIC courseware_core courseware_shell ${wxWidgets_LIBRARIES}
                                      ${toolkit_libraries})
# What links the windows (the program, the GUI tests) builds against the same
# wxWidgets.
target_include_directories(courseware_gui SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
target_include_directories(courseware_gui SYSTEM PRIVATE ${toolkit_includes})
target_compile_definitions(courseware_gui PUBLIC ${wxWidgets_DEFINITIONS})
target_compile_options(courseware_gui PUBLIC ${wxWidgets_CXX_FLAGS})
if(COURSEWARE_WEBKIT_SONAME)
  target_compile_definitions(courseware_gui PRIVATE
                             COURSEWARE_WEBKIT_SONAME="${COURSEWARE_WEBKIT_SONAME}")
endif()
target_compile_definitions(courseware_gui PUBLIC COURSEWARE_WEBSITE="${COURSEWARE_WEBSITE}"
                                                 COURSEWARE_APP_ID="${COURSEWARE_APP_ID}")
courseware_warnings(courseware_gui)

add_executable(corvanta-courseware WIN32 MACOSX_BUNDLE main.cpp)
if(WIN32)
  # The application icon and the version record of the program file.
  set(COURSEWARE_ICON ${CMAKE_CURRENT_SOURCE_DIR}/forms/plectrum.ico)
  set(version_fields ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
                     ${PROJECT_VERSION_TWEAK})
  list(TRANSFORM version_fields REPLACE "^$" "0")
  list(LENGTH version_fields n)
  while(n LESS 4)
    list(APPEND version_fields 0)
    math(EXPR n "${n} + 1")
  endwhile()
  list(JOIN version_fields ", " COURSEWARE_VERSION_FIELDS)
  configure_file(forms/courseware.rc.in ${CMAKE_CURRENT_BINARY_DIR}/courseware.rc @ONLY)
  target_sources(corvanta-courseware PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/courseware.rc)
endif()
target_link_libraries(corvanta-courseware PRIVATE courseware_gui)
courseware_warnings(corvanta-courseware)
include(GNUInstallDirs)
install(TARGETS corvanta-courseware RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
                                    BUNDLE DESTINATION .)
