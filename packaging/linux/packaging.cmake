# Installing on Linux (freedesktop.org conventions) and the .deb package.
include(GNUInstallDirs)
set(linux_dir ${CMAKE_CURRENT_LIST_DIR})
set(generated ${CMAKE_BINARY_DIR}/packaging)

configure_file(${linux_dir}/courseware.desktop.in ${generated}/${COURSEWARE_APP_ID}.desktop @ONLY)
configure_file(${linux_dir}/courseware.metainfo.xml.in
               ${generated}/${COURSEWARE_APP_ID}.metainfo.xml @ONLY)
configure_file(${linux_dir}/corvanta-courseware.1 ${generated}/corvanta-courseware.1 @ONLY)
configure_file(${linux_dir}/corvanta-courseware-check.1 ${generated}/corvanta-courseware-check.1
               COPYONLY)

# Manual pages and changelogs are installed compressed, without a time stamp.
find_program(GZIP gzip REQUIRED)
foreach(pair "${generated}/corvanta-courseware.1|corvanta-courseware.1.gz"
             "${generated}/corvanta-courseware-check.1|corvanta-courseware-check.1.gz"
             "${linux_dir}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 input)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${generated}/${output}
                     COMMAND ${GZIP} -9nc ${input} > ${generated}/${output}
                     DEPENDS ${input} VERBATIM)
  list(APPEND compressed ${generated}/${output})
endforeach()
add_custom_target(courseware_docs ALL DEPENDS ${compressed})

install(FILES ${generated}/${COURSEWARE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${COURSEWARE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${linux_dir}/icons/courseware-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${COURSEWARE_APP_ID}.png)
endforeach()
install(FILES ${linux_dir}/icons/courseware.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${COURSEWARE_APP_ID}.svg)
install(FILES ${generated}/corvanta-courseware.1.gz ${generated}/corvanta-courseware-check.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${linux_dir}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvanta-courseware)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sample-course
        DESTINATION ${CMAKE_INSTALL_DATADIR}/corvanta-courseware)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvanta-courseware)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The changelog's newest entry is this version: a release adds its entry.
file(STRINGS ${linux_dir}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^corvanta-courseware \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/linux/changelog does not begin with version ${PROJECT_VERSION}")
endif()
set(CPACK_PACKAGE_VENDOR "Corvanta Courseware")
set(CPACK_PACKAGE_CONTACT "Corvanta Courseware <support@corvanta.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion of a video guitar course")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvanta Courseware lists the lessons of a guitar course, plays the chosen\n"
    "lesson's video page, shows its workbook page in a second window beside it,\n"
    "and opens its workbook document in the word processor. A sample course is\n"
    "included.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${COURSEWARE_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The libraries the program links come from dpkg-shlibdeps; what it loads at
# run time it names itself: the web engine (loaded once the window is up),
# the media plug-ins that play the videos, the fonts of its layout, and the
# file types that pick a document's application.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian names a library's package after its soname: libfoo-1.0.so.37 is in
# libfoo-1.0-37.
string(REPLACE ".so." "-" webkit_package "${COURSEWARE_WEBKIT_SONAME}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${webkit_package}, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, gstreamer1.0-gl, fonts-liberation, fonts-dejavu-core, shared-mime-info")
include(CPack)
