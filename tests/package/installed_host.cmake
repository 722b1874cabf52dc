# Installs the build tree (stripped, as a distribution would) into a temporary
# prefix, checks what the installed tree holds, then configures, builds and
# runs the project in installed_host/ against it, as another project would
# use the component. Run by CTest with -DBUILD_DIR=... -DHOST_SOURCE=...
# -DGENERATOR=... -DCXX=... -DSANITIZE=ON|OFF (a sanitizer build's package
# needs a program built with the same sanitizers).
string(RANDOM LENGTH 10 tag)
set(root "/tmp/vrex-installed-host-${tag}")
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(root "$ENV{TMPDIR}/vrex-installed-host-${tag}")
endif()
set(prefix "${root}/prefix")

function(fail what)
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "${what}")
endfunction()

function(step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

step("install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --strip)

# The public headers under include/vrex/, the libraries with their SONAMEs,
# the CMake package with its version file, the pkg-config file, the sample database.
foreach(f lib/libQZ_VREX.so.1 lib/libvrex_sysutils.so.1 include/vrex/QZ_Pellion.h include/vrex/DsgnIntf.h
          include/vrex/SysUtils.h lib/cmake/Vrex/VrexConfig.cmake lib/cmake/Vrex/VrexConfigVersion.cmake
          lib/pkgconfig/vrex.pc share/vrex/DBDEMOS.sqlite)
  if(NOT EXISTS "${prefix}/${f}")
    fail("not installed: ${f}")
  endif()
endforeach()
# No internal header, and nothing flat in include/.
foreach(f DbVariant.h DbRowCache.h DbSqlConnection.h DbSqlStatement.h FormsClass.h MetafileData.h
          MetafileFormat.h QZ_Pellion_State.h QZ_PellionPreViewImages.h Latin1.h)
  if(EXISTS "${prefix}/include/vrex/${f}")
    fail("an internal header is installed: ${f}")
  endif()
endforeach()
file(GLOB flat "${prefix}/include/*.h")
if(flat)
  fail("headers outside include/vrex/: ${flat}")
endif()
# Nothing of the build tree in the installed libraries.
file(GLOB libraries "${prefix}/lib/*.so.*.*")
foreach(lib IN LISTS libraries)
  file(STRINGS "${lib}" hits REGEX "${BUILD_DIR}")
  if(hits)
    fail("${lib} names the build tree: ${hits}")
  endif()
endforeach()
# pkg-config finds the component by its version.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  step("pkg-config" ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig ${PKG_CONFIG} --modversion vrex)
  if(NOT step_output MATCHES "^1\\.")
    fail("pkg-config gives the version ${step_output}")
  endif()
endif()

set(flags)
if(SANITIZE)
  set(flags -DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined)
endif()
step("configure" ${CMAKE_COMMAND} -S "${HOST_SOURCE}" -B "${root}/build" -G "${GENERATOR}"
     -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} ${flags})
step("build" ${CMAKE_COMMAND} --build "${root}/build")
step("run" ${CMAKE_COMMAND} -E env --unset=VREX_DBDEMOS QT_QPA_PLATFORM=offscreen "${root}/build/app" --close-preview)
file(REMOVE_RECURSE "${root}")
foreach(expected "host classes, host exception" "pages: [1-9]" "page 1: [1-9][0-9]* bytes" "preview: Parts")
  if(NOT step_output MATCHES "${expected}")
    message(FATAL_ERROR "the host's output lacks '${expected}': ${step_output}")
  endif()
endforeach()
message(STATUS "${step_output}")
