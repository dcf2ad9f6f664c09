# Runs kvcheck on FILE and expects no output and status 0.
#   cmake -DKVCHECK=<tool> -DFILE=<test or player file> -P ExpectNoProblems.cmake
if(NOT EXISTS ${FILE})
  message(FATAL_ERROR "${FILE} does not exist: build everything first")
endif()
execute_process(COMMAND ${KVCHECK} ${FILE} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status)
if(NOT status STREQUAL "0" OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "exit status ${status}\nstdout:\n${out}\nstderr:\n${err}")
endif()
