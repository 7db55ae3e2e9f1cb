# qv_version_info(TARGET DESCRIPTION [ICON FILE]): gives a Windows program a
# version resource with the project's version (project(VERSION) in the top
# CMakeLists.txt, the one place it is set) and, with ICON, its program icon.
function(qv_version_info target description)
  cmake_parse_arguments(arg "" "ICON" "" ${ARGN})
  get_target_property(QV_RC_NAME ${target} OUTPUT_NAME)
  if(NOT QV_RC_NAME)
    set(QV_RC_NAME ${target})
  endif()
  set(QV_RC_DESCRIPTION "${description}")
  set(QV_RC_ICON "")
  if(arg_ICON)
    # The program's first icon is the one Windows shows for the file.
    set(QV_RC_ICON "1 ICON \"${arg_ICON}\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(arg_ICON)
    set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS ${arg_ICON})
  endif()
endfunction()
