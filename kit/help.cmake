# kit_help: the context-help viewer and the help-file reader (included by kit/CMakeLists.txt).
add_library(kit_help STATIC ${CMAKE_CURRENT_SOURCE_DIR}/help.cpp)
target_link_libraries(kit_help PUBLIC kit)
orv_warnings(kit_help)
