# Pellucor.exe and the tests that run under Wine. Configured by the outer
# build with cmake/mingw-i686.cmake; PELLUCOR_PAYLOAD_DIR names the payloads
# it made and PELLUCOR_EXE_DIR where the program goes.
include(cmake/warnings.cmake)
enable_language(RC)
enable_testing()

set(PELLUCOR_SOURCE_DIR "${CMAKE_SOURCE_DIR}")
if(NOT PELLUCOR_PAYLOAD_DIR)
  message(FATAL_ERROR "PELLUCOR_PAYLOAD_DIR is not set: configure the top-level build instead")
endif()

# Windows XP SP3 is the oldest system served; the ANSI functions and CP936
# byte strings are the program's text model, so every narrow literal is
# compiled to code page 936.
add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600 STRICT)
add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP936)
# Static runtime: the program must import system DLLs only.
add_link_options(-static -static-libgcc -static-libstdc++
  -Wl,--nxcompat -Wl,--dynamicbase
  -Wl,--major-subsystem-version,5 -Wl,--minor-subsystem-version,1
  -Wl,--major-os-version,5 -Wl,--minor-os-version,1)

configure_file(staging/payloads.rc.in ${CMAKE_BINARY_DIR}/payloads.rc @ONLY)
configure_file(app/pellucor.rc.in ${CMAKE_BINARY_DIR}/pellucor.rc @ONLY)
set(PAYLOAD_FILES
  ${PELLUCOR_PAYLOAD_DIR}/Avldr.bin ${PELLUCOR_PAYLOAD_DIR}/Avlgo.sys
  ${PELLUCOR_PAYLOAD_DIR}/ghost.img ${PELLUCOR_PAYLOAD_DIR}/ghost.exe
  ${PELLUCOR_PAYLOAD_DIR}/payload-status.txt)
set_source_files_properties(${CMAKE_BINARY_DIR}/payloads.rc ${CMAKE_BINARY_DIR}/pellucor.rc
  PROPERTIES OBJECT_DEPENDS "${PAYLOAD_FILES};${CMAKE_SOURCE_DIR}/assets/banner.jpg;${CMAKE_SOURCE_DIR}/assets/pellucor.ico;${CMAKE_SOURCE_DIR}/app/pellucor.manifest")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_BINARY_DIR} -c 936")

file(GLOB PELLUCOR_CORE_SOURCES CONFIGURE_DEPENDS
  platform/*.cpp staging/*.cpp dialogs/*.cpp app/*.cpp)
list(REMOVE_ITEM PELLUCOR_CORE_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp
  ${CMAKE_SOURCE_DIR}/app/terminate_handler.cpp)
add_library(pellucor_core STATIC ${PELLUCOR_CORE_SOURCES})
target_include_directories(pellucor_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(pellucor_core PUBLIC
  comctl32 shell32 ole32 oleaut32 uuid advapi32 gdi32 user32 kernel32)
pellucor_warnings(pellucor_core)

# What ships is built for size and linked for release: its own code
# optimized for size (-Os; -O3 inlined the string handling of every message
# and made the code more than twice as large), without the symbol table and
# debug sections, most of them the static runtime's, without the functions
# and data nothing calls, and with a terminate handler that does not take
# the runtime's name demangler along (app/terminate_handler.cpp). The tests
# keep their symbols for the debugger; a Debug or RelWithDebInfo build keeps
# everything.
set(PELLUCOR_RELEASE_CONFIGS "Release,MinSizeRel")
target_compile_options(pellucor_core PRIVATE
  $<$<CONFIG:${PELLUCOR_RELEASE_CONFIGS}>:-Os -ffunction-sections -fdata-sections>)
function(pellucor_release_link target)
  target_sources(${target} PRIVATE
    $<$<CONFIG:${PELLUCOR_RELEASE_CONFIGS}>:${PELLUCOR_SOURCE_DIR}/app/terminate_handler.cpp>)
  target_compile_options(${target} PRIVATE
    $<$<CONFIG:${PELLUCOR_RELEASE_CONFIGS}>:-Os -ffunction-sections -fdata-sections>)
  target_link_options(${target} PRIVATE
    $<$<CONFIG:${PELLUCOR_RELEASE_CONFIGS}>:-s -Wl,--gc-sections>)
endfunction()

add_executable(Pellucor WIN32 app/main.cpp ${CMAKE_BINARY_DIR}/pellucor.rc)
target_link_libraries(Pellucor PRIVATE pellucor_core)
pellucor_warnings(Pellucor)
pellucor_release_link(Pellucor)
if(PELLUCOR_EXE_DIR)
  set_target_properties(Pellucor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PELLUCOR_EXE_DIR})
  set(PELLUCOR_EXE_OUTPUT_DIR ${PELLUCOR_EXE_DIR})
else()
  set(PELLUCOR_EXE_OUTPUT_DIR ${CMAKE_BINARY_DIR})
endif()

# GoogleTest from Debian's sources, built with this toolchain.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Each GoogleTest program under Wine is one ctest entry that runs all its
# cases in one Wine process (scripts/wine-gtest.sh), rather than a process
# per case found by listing the program under Wine before the tests start.
# Every case's result is kept in test-results/NAME.xml, and a failing run's
# log names the cases that failed.
#   pellucor_wine_gtest(NAME TARGET [GTEST_FILTER])
function(pellucor_wine_gtest name target)
  add_test(NAME ${name}
    COMMAND bash ${PELLUCOR_SOURCE_DIR}/scripts/wine-gtest.sh $<TARGET_FILE:${target}>
      ${CMAKE_BINARY_DIR}/test-results/${name}.xml ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()
add_subdirectory(tests/windows)
add_subdirectory(tests/gui)
add_subdirectory(tests/cycle)
add_subdirectory(bench)
