# Runs kvscript on CASE.pas and compares: stdout with CASE.out, stderr with CASE.err (empty when
# there is no such file) and the exit status (1 when CASE.err exists, else 0).
#   cmake -DKVSCRIPT=<tool> -DCASE=<path without extension> -P RunCase.cmake
execute_process(COMMAND ${KVSCRIPT} ${CASE}.pas
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
set(expected_out "")
set(expected_err "")
set(expected_status 0)
if(EXISTS ${CASE}.out)
  file(READ ${CASE}.out expected_out)
endif()
if(EXISTS ${CASE}.err)
  file(READ ${CASE}.err expected_err)
  set(expected_status 1)
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}\nstderr:\n${err}")
endif()
if(NOT out STREQUAL expected_out)
  message(FATAL_ERROR "stdout differs.\n--- got:\n${out}\n--- expected:\n${expected_out}")
endif()
if(NOT err STREQUAL expected_err)
  message(FATAL_ERROR "stderr differs.\n--- got:\n${err}\n--- expected:\n${expected_err}")
endif()
