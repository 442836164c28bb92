# Writes the CTest entries of a QtTest program, one per data row (and one
# per test function without rows), read from the program's -datatags.
#   cmake -D program=... -D name=... -D output=... -D environment=... -P split_rows.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${program}" -datatags OUTPUT_VARIABLE listing ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${program} -datatags failed (${status}):\n${errors}")
endif()
# Each line: the class, the function, then the row's tag, which may hold
# spaces; semicolons would split CMake's list, so they are escaped first.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
# A program's rows are split because some of them are slow: they start
# first (CTest runs the costliest first), so that no slow one is left for the
# end while the other core idles, before CTest has times of its own too.
set(content "")
set(count 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
    continue()
  endif()
  set(row "${CMAKE_MATCH_1}")
  if(NOT "${CMAKE_MATCH_3}" STREQUAL "")
    set(row "${CMAKE_MATCH_1}:${CMAKE_MATCH_3}")
  endif()
  string(APPEND content
    "add_test([==[${name}/${row}]==] [==[${program}]==] [==[${row}]==])\n"
    "set_tests_properties([==[${name}/${row}]==] PROPERTIES ENVIRONMENT [==[${environment}]==] LABELS [==[${name}]==] COST 60)\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${program} -datatags listed no test function")
endif()
file(WRITE "${output}.new" "${content}")
file(RENAME "${output}.new" "${output}")
