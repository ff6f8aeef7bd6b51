# kit_filepick: the file picker, over dos/ for the directory listing.
add_library(kit_filepick STATIC ${CMAKE_CURRENT_SOURCE_DIR}/filepick.cpp)
target_include_directories(kit_filepick PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kit_filepick PUBLIC kit dos)
orv_warnings(kit_filepick)
