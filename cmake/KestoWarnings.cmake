# Shared compile settings: warnings are errors, sanitizers on request.
add_library(kesto_options INTERFACE)
target_compile_options(kesto_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wno-error=deprecated-declarations
  # GCC 12 reports impossible overlaps in std::string assignments at -O3 (a
  # known false positive of its -Wrestrict); the check is kept for clang.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(KESTO_SANITIZE)
  target_compile_options(kesto_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kesto_options INTERFACE -fsanitize=address,undefined)
endif()

# kesto_library(NAME SOURCES... [DEPS ...]) : one static library per subsystem folder.
function(kesto_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC kesto_options ${ARG_DEPS})
endfunction()
