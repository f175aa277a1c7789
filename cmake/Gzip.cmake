# Compresses a file as Debian wants its manual pages and changelogs: gzip at
# its best, with no file name or time stamp inside, so that the same input
# always gives the same bytes: cmake -DINPUT=file -DOUTPUT=file.gz -P Gzip.cmake
execute_process(COMMAND gzip -9nc "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "gzip could not compress ${INPUT}: ${status}")
endif()
