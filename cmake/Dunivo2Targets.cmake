# Helpers that turn a folder of sources into a target.
#
# Every library is an OBJECT library, linked directly into each executable that
# needs it, so that static registrations (classes, loaders, console objects)
# always run and no archive is searched for them.

set(D2_WARNINGS -Wall -Wextra)
# Engine services, lowest first; a service may use those before it.
set(D2_ENGINE_LAYERS core io os input render world ui movie app)

# d2_library(<name> <dir> [DEPS <targets...>] [EXCLUDE <regex...>])
function(d2_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${stub}" "")
    set(sources "${stub}")
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${D2_WARNINGS})
  target_compile_definitions(${name} PUBLIC D2_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# d2_link_engine(<target> [<top service>]): links the engine services up to and
# including <top service> (all of them by default).
function(d2_link_engine target)
  set(top app)
  if(ARGC GREATER 1)
    set(top ${ARGV1})
  endif()
  foreach(svc IN LISTS D2_ENGINE_LAYERS)
    target_link_libraries(${target} PRIVATE engine_${svc})
    if(svc STREQUAL top)
      break()
    endif()
  endforeach()
endfunction()

# d2_link_app(<target>): the whole application: engine, plug-in and module.
function(d2_link_app target)
  d2_link_engine(${target})
  target_link_libraries(${target} PRIVATE OpenGallery Dunivo2)
endfunction()

# d2_tests(<name> <dir> <engine top service | APP>)
# One GoogleTest executable of every .cpp under <dir>, registered with CTest.
function(d2_tests name dir top)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${D2_WARNINGS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  if(top STREQUAL "APP")
    d2_link_app(${name})
  else()
    d2_link_engine(${name} ${top})
  endif()
  target_link_libraries(${name} PRIVATE d2_test_main GTest::gtest GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES FIXTURES_REQUIRED D2UserXdg
               ENVIRONMENT "DUNIVO2_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content;DUNIVO2_HEADLESS=1")
endfunction()
