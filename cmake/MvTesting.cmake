if(MV_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()

set(MV_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)

# mv_add_test_program(<name> <module dir> LIBS <targets...> [SHARDS <count>]
#                     [SLOW <gtest filter> SLOW_SHARDS <count>])
# Builds <module dir>/tests/**/*.cpp into one program and registers it with ctest as <count>
# shards (4 unless given). A program given more shards is a slow one: ctest starts it first.
# The tests SLOW matches run apart, as SLOW_SHARDS shards of their own that start before all
# others, so that on a busy machine no shard holds two of them or waits behind them.
function(mv_add_test_program name dir)
  if(NOT MV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SHARDS;SLOW;SLOW_SHARDS" "LIBS" ${ARGN})
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp ${dir}/tests/*.h)
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} mv_testmain GTest::gtest GTest::gmock Qt6::Test)
  mv_precompile(${name} <gtest/gtest.h> <gmock/gmock.h> <QTest>)
  # A process per test case costs more than the tests themselves (sanitizers, QApplication), so
  # each program runs as a few gtest shards that ctest spreads over the cores.
  set(shards 4)
  set(cost 0)
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
    set(cost 100)
  endif()
  set(filter "")
  if(ARG_SLOW)
    set(filter "-${ARG_SLOW}")
    mv_add_test_shards(${name} slow- ${ARG_SLOW_SHARDS} 1000 "${ARG_SLOW}")
  endif()
  mv_add_test_shards(${name} "" ${shards} ${cost} "${filter}")
endfunction()

# mv_test_needs(<test program> <targets...>)
# The test program runs <targets> but does not link them. Under Ninja they are link dependencies,
# so the program's files compile while they are still being built; the other generators make no
# target of a link dependency, so there they are ordinary target dependencies.
function(mv_test_needs name)
  foreach(target ${ARGN})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${target}>)
  endforeach()
  if(NOT CMAKE_GENERATOR MATCHES "Ninja")
    add_dependencies(${name} ${ARGN})
  endif()
endfunction()

# Registers <count> gtest shards of <name>, each running the tests <filter> selects (all when empty).
function(mv_add_test_shards name prefix count cost filter)
  math(EXPR last "${count} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${prefix}${shard} COMMAND ${name} --gtest_brief=1)
    # use_tls=0: this toolchain's leak check guesses where a loaded library's thread-local block
    # lies, and now and then guesses a wild range and crashes at exit after every test passed.
    # Not scanning thread-local storage can only add reports, never hide a leak.
    set(environment
      "GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${shard};QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${MV_LSAN_SUPPRESSIONS}:print_suppressions=0:use_tls=0;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
    if(filter)
      list(APPEND environment "GTEST_FILTER=${filter}")
    endif()
    set_tests_properties(${name}/${prefix}${shard} PROPERTIES COST ${cost} ENVIRONMENT "${environment}")
  endforeach()
endfunction()
