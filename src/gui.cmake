# The windows' libraries: the toolkit they share, forms/, pageview/, the
# practice room's companion, the windows themselves (app/) and the program,
# which is only its entry. Linked by the program and by the GUI tests.
if(CMAKE_CROSSCOMPILING AND COURSEWARE_WINDOWS_TOOLKIT)
  # The static wxWidgets for Windows that scripts/build-windows-toolkit.sh made.
  set(wxWidgets_CONFIG_EXECUTABLE ${COURSEWARE_WINDOWS_TOOLKIT}/bin/wx-config)
endif()
# On GTK the page views are WebKitGTK's own, loaded at run time: the
# toolkit's web view library, which links WebKitGTK, stays out. The other
# toolkits show pages through it.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
if(wxWidgets_CXX_FLAGS MATCHES "__WXGTK__" OR wxWidgets_DEFINITIONS MATCHES "__WXGTK__")
  set(COURSEWARE_GTK ON)
elseif(WIN32)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview core base)
else()
  # Only the two toolkits the tests run on: a third would have untested
  # files of its own.
  message(FATAL_ERROR "The windows build with wxGTK or on Windows (wxMSW)")
endif()
find_package(PkgConfig)

# The toolkit, as every windows library builds against it.
add_library(courseware_toolkit INTERFACE)
target_link_libraries(courseware_toolkit INTERFACE ${wxWidgets_LIBRARIES})
target_include_directories(courseware_toolkit SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(courseware_toolkit INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(courseware_toolkit INTERFACE ${wxWidgets_CXX_FLAGS})
if(COURSEWARE_GTK)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  target_link_libraries(courseware_toolkit INTERFACE PkgConfig::GTK3)
endif()

add_subdirectory(forms)
add_subdirectory(pageview)

add_subdirectory(sound/companion)
add_subdirectory(practice/companion)
add_subdirectory(search/field)
add_subdirectory(app)

add_executable(corvanta-courseware WIN32 MACOSX_BUNDLE main.cpp)
if(WIN32)
  # The application icon and the version record of the program file.
  set(COURSEWARE_ICON ${CMAKE_CURRENT_SOURCE_DIR}/forms/pictures/plectrum.ico)
  set(version_fields ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
                     ${PROJECT_VERSION_TWEAK})
  list(TRANSFORM version_fields REPLACE "^$" "0")
  list(LENGTH version_fields n)
  while(n LESS 4)
    list(APPEND version_fields 0)
    math(EXPR n "${n} + 1")
  endwhile()
  list(JOIN version_fields ", " COURSEWARE_VERSION_FIELDS)
  set(COURSEWARE_PRODUCT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
  configure_file(forms/courseware.rc.in ${CMAKE_CURRENT_BINARY_DIR}/courseware.rc @ONLY)
  target_sources(corvanta-courseware PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/courseware.rc)
endif()
target_link_libraries(corvanta-courseware PRIVATE courseware_app)
courseware_warnings(corvanta-courseware)
include(GNUInstallDirs)
install(TARGETS corvanta-courseware RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
                                    BUNDLE DESTINATION .)
