# nlohmann/json for the Windows cross builds: the header-only library the host
# has in /usr/include, offered through a folder that holds nothing else, so the
# target's compiler never sees the host's C library headers.
set(nlohmann_json_VERSION 3)
set(qv_json_root ${CMAKE_BINARY_DIR}/cross-include)
if(NOT EXISTS ${qv_json_root}/nlohmann/json.hpp)
  file(COPY /usr/include/nlohmann DESTINATION ${qv_json_root})
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES ${qv_json_root})
endif()
set(nlohmann_json_FOUND TRUE)
