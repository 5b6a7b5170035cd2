# Checks the engine's layering: cmake -DD2_SOURCE_DIR=<root> -DD2_LAYERING=<file> -P CheckLayering.cmake
#
# <file> sets D2_LAYERS (services, lowest first) and D2_DEPS_<service> (the
# services its library declares). A service may include only itself and the
# services it declares, each of them below it; it declares only what it
# includes; it never includes the application (Dunivo2/, OpenGallery/).

cmake_minimum_required(VERSION 3.25)
include("${D2_LAYERING}")

set(problems "")
foreach(layer IN LISTS D2_LAYERS)
  list(FIND D2_LAYERS "${layer}" rank)
  set(declared ${D2_DEPS_${layer}})
  foreach(dep IN LISTS declared)
    list(FIND D2_LAYERS "${dep}" dep_rank)
    if(dep_rank LESS 0 OR dep_rank GREATER_EQUAL rank)
      list(APPEND problems "engine_${layer} declares engine_${dep}, which is not below it")
    endif()
  endforeach()

  set(used "")
  file(GLOB_RECURSE files LIST_DIRECTORIES false
    "${D2_SOURCE_DIR}/engine/${layer}/*.h" "${D2_SOURCE_DIR}/engine/${layer}/*.hpp"
    "${D2_SOURCE_DIR}/engine/${layer}/*.inl" "${D2_SOURCE_DIR}/engine/${layer}/*.cpp"
    "${D2_SOURCE_DIR}/engine/${layer}/*.c")
  list(SORT files)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${D2_SOURCE_DIR}" "${file}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "[<\"]([^\">]*)[\">]" _ "${line}")
      set(path "${CMAKE_MATCH_1}")
      if(path MATCHES "^(Dunivo2|OpenGallery)/")
        list(APPEND problems "${shown} includes ${path}: the engine never includes the application")
      elseif(path MATCHES "(^|/)\\.\\./")
        list(APPEND problems "${shown} includes ${path}: name engine headers from the root (engine/<service>/...)")
      elseif(path MATCHES "^engine/([^/]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(target STREQUAL layer)
          continue()
        endif()
        list(APPEND used "${target}")
        list(FIND D2_LAYERS "${target}" target_rank)
        if(target_rank LESS 0 OR target_rank GREATER rank)
          list(APPEND problems "${shown} includes ${path}: engine/${target} is not below engine/${layer}")
        elseif(NOT target IN_LIST declared)
          list(APPEND problems "${shown} includes ${path}, but engine_${layer} does not declare engine_${target}")
        endif()
      endif()
    endforeach()
  endforeach()

  foreach(dep IN LISTS declared)
    if(NOT dep IN_LIST used)
      list(APPEND problems "engine_${layer} declares engine_${dep} but includes nothing of it")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layering problems:\n  ${text}")
endif()
list(JOIN D2_LAYERS " < " order)
message(STATUS "Layering holds: ${order}")
