# Run by ctest (through a test include file): adds one test per case of a test
# program, each running that case alone. The list is made again only when the
# program is newer than it.
#   tavo_program, tavo_prefix, tavo_list_file, tavo_environment, tavo_label
if(NOT EXISTS "${tavo_program}")
  add_test("${tavo_prefix}NOT_BUILT" "${tavo_program}")
  return()
endif()
if(NOT EXISTS "${tavo_list_file}" OR "${tavo_program}" IS_NEWER_THAN "${tavo_list_file}")
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${tavo_program}" --gtest_list_tests
    OUTPUT_VARIABLE listed RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not list the tests of ${tavo_program}: ${result}\n${listed}")
  endif()
  # A suite's line starts in the first column and ends with a dot, its cases
  # follow indented; either may carry a comment (typed and parameterised tests).
  string(REPLACE ";" "\\;" listed "${listed}")
  string(REPLACE "\n" ";" lines "${listed}")
  set(content "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ #]+)")
      set(name "${suite}.${CMAKE_MATCH_1}")
      string(APPEND content
        "add_test([==[${tavo_prefix}${name}]==] [==[${tavo_program}]==] [==[--gtest_filter=${name}]==])\n"
        "set_tests_properties([==[${tavo_prefix}${name}]==] PROPERTIES ENVIRONMENT [==[${tavo_environment}]==]"
        " TIMEOUT 300 LABELS ${tavo_label})\n")
    endif()
  endforeach()
  file(WRITE "${tavo_list_file}" "${content}")
endif()
include("${tavo_list_file}")
