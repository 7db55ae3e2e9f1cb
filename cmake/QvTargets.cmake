# qv_library(NAME DEPS...): a static library of every .cpp in the calling
# folder (not its subfolders), linked to DEPS and the project's options.
function(qv_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC qv_options ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE qv_options ${ARGN})
  endif()
endfunction()

# qv_test(NAME LIBS...): a GoogleTest executable of every .cpp in the calling
# folder, registered with CTest.
function(qv_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE qv_options ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  if(CMAKE_CROSSCOMPILING)
    # Under Wine, one CTest test per executable: discovering cases would start
    # Wine once more per executable at build time.
    add_test(NAME ${name} COMMAND ${name})
    # Tests under Wine share one display, its focus and its keyboard: one at a time.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_display)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
