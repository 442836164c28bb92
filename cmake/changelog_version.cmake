# cmake -DCHANGELOG=debian/changelog -DVERSION=<project version> -P changelog_version.cmake
# Fails unless the package version that Debian's changelog names in its
# first line, "zevrin-draw (1.00) bookworm; urgency=medium", is the
# project's version: the package's name and the program's --version then
# agree. An epoch ("1:") and a Debian revision ("-1") are not part of it.
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^[^ ]+ \\(([^)]+)\\)")
  message(FATAL_ERROR "${CHANGELOG}: no version in the first line: ${first}")
endif()
string(REGEX REPLACE "^[0-9]+:" "" upstream "${CMAKE_MATCH_1}")
string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
if(NOT upstream STREQUAL VERSION)
  message(FATAL_ERROR "debian/changelog says ${upstream}, CMakeLists.txt says ${VERSION}")
endif()
