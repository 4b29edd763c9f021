include(cmake/warnings.cmake)
include(ExternalProject)
enable_testing()

find_package(GTest REQUIRED)
include(GoogleTest)

# Where the DOS components live (kernel, drivers, display system, menu tool,
# imaging tool). They cannot be shipped with the sources; without them the
# build makes stand-ins and the program refuses to stage on a real machine.
set(PELLUCOR_DOS_DIR "" CACHE PATH "Directory holding the third-party DOS components of the boot image")

set(PELLUCOR_PAYLOAD_DIR "${CMAKE_BINARY_DIR}/payload/out")
file(MAKE_DIRECTORY "${PELLUCOR_PAYLOAD_DIR}")

add_subdirectory(payload)
add_subdirectory(tests/bootimage)
add_subdirectory(tests/bootchain)
add_subdirectory(sim)
add_subdirectory(tests/host)
add_subdirectory(tests/runner)
add_subdirectory(tests/cycle)

ExternalProject_Add(windows
  SOURCE_DIR "${CMAKE_SOURCE_DIR}"
  BINARY_DIR "${CMAKE_BINARY_DIR}/windows"
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DPELLUCOR_PAYLOAD_DIR=${PELLUCOR_PAYLOAD_DIR}
    -DPELLUCOR_EXE_DIR=${CMAKE_BINARY_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  DEPENDS payloads
  USES_TERMINAL_BUILD ON
  # The run command configures the Windows side through this step and then
  # builds only the program and the driver there, not every test program.
  STEP_TARGETS configure)
