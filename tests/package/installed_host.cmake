# Installs the build tree into a temporary prefix, then configures, builds
# and runs the project in installed_host/ against it, as another project
# would use the component package. Run by CTest with -DBUILD_DIR=...
# -DHOST_SOURCE=... -DGENERATOR=... -DCXX=... -DSANITIZE=ON|OFF (a sanitizer
# build's package needs a program built with the same sanitizers).
string(RANDOM LENGTH 10 tag)
set(root "/tmp/vrex-installed-host-${tag}")
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(root "$ENV{TMPDIR}/vrex-installed-host-${tag}")
endif()

function(step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE "${root}")
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

step("install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${root}/prefix")
foreach(f lib/libQZ_VREX.so include/vrex/QZ_Pellion.h include/vrex/DsgnIntf.h include/vrex/SysUtils.h
          lib/cmake/Vrex/VrexConfig.cmake)
  if(NOT EXISTS "${root}/prefix/${f}")
    file(REMOVE_RECURSE "${root}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
set(flags)
if(SANITIZE)
  set(flags -DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined)
endif()
step("configure" ${CMAKE_COMMAND} -S "${HOST_SOURCE}" -B "${root}/build" -G "${GENERATOR}"
     -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${root}/prefix ${flags})
step("build" ${CMAKE_COMMAND} --build "${root}/build")
step("run" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${root}/build/app" --close-preview)
file(REMOVE_RECURSE "${root}")
if(NOT step_output MATCHES "pages: [1-9]")
  message(FATAL_ERROR "the host built no pages: ${step_output}")
endif()
if(NOT step_output MATCHES "preview: Parts")
  message(FATAL_ERROR "the host showed no preview of its report: ${step_output}")
endif()
message(STATUS "${step_output}")
