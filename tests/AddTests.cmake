# Run by ctest (through a test include file): adds the ctest entries of a test
# program. With tavo_parts 0, one entry per case, each running that case
# alone; otherwise that many entries, the cases dealt out in turn, each entry
# running its cases in one process (a failing case still names itself in the
# program's output). The list is made again only when the program is newer
# than it.
#   tavo_program, tavo_prefix, tavo_list_file, tavo_environment, tavo_label,
#   tavo_parts
if(NOT EXISTS "${tavo_program}")
  add_test("${tavo_prefix}NOT_BUILT" "${tavo_program}")
  return()
endif()
if(NOT EXISTS "${tavo_list_file}" OR "${tavo_program}" IS_NEWER_THAN "${tavo_list_file}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${tavo_list_file}")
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
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ #]+)")
      list(APPEND names "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(entries "")
  if(tavo_parts GREATER 0)
    set(part 0)
    foreach(name IN LISTS names)
      math(EXPR part "${part} % ${tavo_parts} + 1")
      string(APPEND filter_${part} ":${name}")
    endforeach()
    foreach(part RANGE 1 ${tavo_parts})
      if(DEFINED filter_${part})
        string(SUBSTRING "${filter_${part}}" 1 -1 filter)
        if(tavo_parts EQUAL 1)
          list(APPEND entries "all|${filter}")
        else()
          list(APPEND entries "part${part}|${filter}")
        endif()
      endif()
    endforeach()
    set(timeout 600)
  else()
    foreach(name IN LISTS names)
      list(APPEND entries "${name}|${name}")
    endforeach()
    set(timeout 300)
  endif()
  set(content "")
  foreach(entry IN LISTS entries)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} name)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${entry}" ${bar} -1 filter)
    string(APPEND content
      "add_test([==[${tavo_prefix}${name}]==] [==[${tavo_program}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${tavo_prefix}${name}]==] PROPERTIES ENVIRONMENT [==[${tavo_environment}]==]"
      " TIMEOUT ${timeout} LABELS ${tavo_label})\n")
  endforeach()
  file(WRITE "${tavo_list_file}" "${content}")
endif()
include("${tavo_list_file}")
