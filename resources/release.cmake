# The release files, named by the project version, into build/dist/: the
# setup program (NSIS, Debian's nsis) and the zip. They take the program that
# this build makes, nothing else.
find_program(MIRABEAM_MAKENSIS makensis)
set(MIRABEAM_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(MIRABEAM_SETUP ${MIRABEAM_DIST_DIR}/mirabeam-${CMAKE_PROJECT_VERSION}-setup.exe)
set(MIRABEAM_ZIP ${MIRABEAM_DIST_DIR}/mirabeam-${CMAKE_PROJECT_VERSION}.zip)
set(MIRABEAM_RELEASE_INPUTS
  ${CMAKE_SOURCE_DIR}/resources/manual.htm
  ${CMAKE_SOURCE_DIR}/resources/readme.txt
  ${CMAKE_SOURCE_DIR}/LICENSE
  ${CMAKE_SOURCE_DIR}/resources/mirabeam.nsi
  ${CMAKE_SOURCE_DIR}/resources/make_release.py)
if(MIRABEAM_MAKENSIS)
  add_custom_command(
    OUTPUT ${MIRABEAM_SETUP} ${MIRABEAM_ZIP}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/resources/make_release.py
            ${CMAKE_PROJECT_VERSION} $<TARGET_FILE:mirabeam> ${CMAKE_SOURCE_DIR}/resources/manual.htm
            ${CMAKE_SOURCE_DIR}/resources/readme.txt ${CMAKE_SOURCE_DIR}/LICENSE
            ${CMAKE_SOURCE_DIR}/resources/mirabeam.nsi ${MIRABEAM_MAKENSIS} ${MIRABEAM_DIST_DIR}
            ${CMAKE_BINARY_DIR}/resources/mirabeam.ico ${CMAKE_BINARY_DIR}/resources/wizard.bmp
    DEPENDS mirabeam ${MIRABEAM_RELEASE_INPUTS} ${CMAKE_BINARY_DIR}/resources/mirabeam.ico
            ${CMAKE_BINARY_DIR}/resources/wizard.bmp
    COMMENT "Release files for Mirabeam ${CMAKE_PROJECT_VERSION}")
  add_custom_target(mirabeam_release ALL DEPENDS ${MIRABEAM_SETUP} ${MIRABEAM_ZIP})
else()
  message(STATUS "makensis not found: no setup program (scripts/setup.sh installs nsis)")
endif()
