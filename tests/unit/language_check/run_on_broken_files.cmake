# Runs the checker on the broken files beside this script and requires a
# report of each fault they hold, and none of the text without faults.
execute_process(
  COMMAND "${CHECKER}" "${FILES}/english.lng" "${FILES}/broken.lng" "${FILES}/no_section.lng"
  OUTPUT_VARIABLE report
  RESULT_VARIABLE status)
message("${report}")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the checker ended with ${status}, not 1 (faults found)")
endif()
set(expected
  "broken.lng \\[Broken\\] GONE: missing: no text"
  "broken.lng \\[Broken\\] EMPTIED: missing: an empty text"
  "broken.lng \\[Broken\\] EXTRA: unknown ID"
  "broken.lng \\[Broken\\] COUNT: placeholders differ: English has %1 %2, this text %1"
  "broken.lng \\[Broken\\] LINES: line breaks differ: English has 1, this text 0"
  "broken.lng \\[Broken\\] HIVECARE_REGCLEANER_30: access key differs: English marks S, this text none"
  "broken.lng \\[Broken\\] HIVECARE_REGCLEANER_4: duplicate access key: E in tidemark's main window, also HIVECARE_REGCLEANER_5"
  "broken.lng \\[Broken\\] LONG: too long: 256 UTF-16 units, at most 255"
  "no_section.lng: no language"
  "2 language files checked, 9 faults")
foreach(line IN LISTS expected)
  if(NOT report MATCHES "${line}")
    message(FATAL_ERROR "not reported: ${line}")
  endif()
endforeach()
if(report MATCHES "GREETING")
  message(FATAL_ERROR "a text without faults was reported")
endif()
