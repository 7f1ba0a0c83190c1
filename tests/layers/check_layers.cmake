# The layers' include rule, checked over the sources: each layer includes only
# itself and the layers below it. The libraries enforce the same at link time;
# this catches what a header alone would slip past the linker.
#   cmake -DSOURCE_DIR=<repository> -P check_layers.cmake

set(rules
  # folder or file pattern       allowed project includes (regular expressions)
  "^console/[^/]+$"              "^console/[^/]+$"
  "^console/host/"               "^console/"
  "^game/(board|game_state)\\."  "^console/[^/]+$|^game/(board|game_state)\\.h$"
  "^files/"                      "^console/[^/]+$|^game/(board|game_state)\\.h$|^files/"
  "^game/main\\.cpp$"            "^console/|^game/"
  "^game/"                       "^console/[^/]+$|^game/|^files/"
  "^tools/"                      "^console/[^/]+$|^game/(board|game_state)\\.h$|^tools/")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/console/*.h ${SOURCE_DIR}/console/*.cpp ${SOURCE_DIR}/game/*.h
     ${SOURCE_DIR}/game/*.cpp ${SOURCE_DIR}/files/*.h ${SOURCE_DIR}/files/*.cpp
     ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp)
list(FILTER sources EXCLUDE REGEX "^console/web/")

set(broken "")
foreach(source IN LISTS sources)
  set(allowed "")
  list(LENGTH rules count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET rules ${i} pattern)
    if(source MATCHES "${pattern}")
      list(GET rules ${j} allowed)
      break()
    endif()
  endforeach()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT included MATCHES "${allowed}")
      string(APPEND broken "  ${source} includes ${included}\n")
    endif()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "includes against the layers:\n${broken}")
endif()
