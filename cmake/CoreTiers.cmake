# The core compiled as velto-core's build script compiles it for every user: its two tiers, read
# from the build script itself (HOT_SOURCES, and the options of HOT_TIER and COLD_TIER), so that
# the configuration that ships is the one ctest tests and the two builds cannot drift apart. The
# tier's options come after the build type's, so they set the optimisation level; the build
# script defines no NDEBUG, so the core's assertions stay on here too.

set(VELTO_BUILD_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../velto-core/build.rs)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELTO_BUILD_SCRIPT})
file(READ ${VELTO_BUILD_SCRIPT} VELTO_BUILD_SCRIPT_TEXT)

# The quoted strings of the Rust array that follows `prefix` in the build script (after
# `after`, when given), as a list in `out`; a fatal error when the build script has no such
# array.
function(velto_build_script_strings prefix out)
  set(text "${VELTO_BUILD_SCRIPT_TEXT}")
  if(ARGC GREATER 2)
    string(FIND "${text}" "${ARGV2}" after)
    if(after EQUAL -1)
      message(FATAL_ERROR "velto-core/build.rs has no `${ARGV2}`: update cmake/CoreTiers.cmake")
    endif()
    string(SUBSTRING "${text}" ${after} -1 text)
  endif()
  string(FIND "${text}" "${prefix}" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "velto-core/build.rs has no `${prefix}`: update cmake/CoreTiers.cmake")
  endif()
  string(LENGTH "${prefix}" length)
  math(EXPR start "${start} + ${length}")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "]" end)
  string(SUBSTRING "${rest}" 0 ${end} array)
  string(REGEX MATCHALL "\"[^\"]*\"" quoted "${array}")
  string(REPLACE "\"" "" strings "${quoted}")
  set(${out} "${strings}" PARENT_SCOPE)
endfunction()

velto_build_script_strings("const HOT_SOURCES: &[&str] = &[" VELTO_HOT_SOURCES)
velto_build_script_strings("const HOT_TIER: Tier = Tier {\n    options: &[" VELTO_HOT_OPTIONS)
velto_build_script_strings("const COLD_TIER: Tier = Tier {\n    options: &[" VELTO_COLD_OPTIONS)
velto_build_script_strings("gcc_options: &[" VELTO_HOT_GCC_OPTIONS "const HOT_TIER: Tier")
velto_build_script_strings("gcc_options: &[" VELTO_COLD_GCC_OPTIONS "const COLD_TIER: Tier")
# GCC's own options come after the others, as the build script gives them to GCC alone.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VELTO_HOT_OPTIONS ${VELTO_HOT_GCC_OPTIONS})
  list(APPEND VELTO_COLD_OPTIONS ${VELTO_COLD_GCC_OPTIONS})
endif()

# Compiles each of `sources` (absolute paths under src/) of `target` in its tier, with the
# assertions of the build script's build.
function(velto_core_tiers target sources)
  target_compile_options(${target} PRIVATE -UNDEBUG)
  # Every output of the derives and the diagnostics' checks, which the build script compiles
  # only with their features.
  target_compile_definitions(${target} PRIVATE VELTO_WITH_JSON VELTO_WITH_TEXT
                                               VELTO_WITH_DIAGNOSTICS)
  set(hot "")
  foreach(name IN LISTS VELTO_HOT_SOURCES)
    list(APPEND hot ${CMAKE_SOURCE_DIR}/src/${name})
  endforeach()
  foreach(source IN LISTS sources)
    if(source IN_LIST hot)
      set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "${VELTO_HOT_OPTIONS}")
    else()
      set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "${VELTO_COLD_OPTIONS}")
    endif()
  endforeach()
  foreach(source IN LISTS hot)
    if(NOT source IN_LIST sources)
      message(FATAL_ERROR "velto-core/build.rs names ${source} in HOT_SOURCES, but it is missing")
    endif()
  endforeach()
endfunction()
