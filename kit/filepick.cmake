# kit_filepick: the file picker, over dos/ for the directory listing.
orv_existing_sources(filepick_sources filepick.cpp)
add_library(kit_filepick STATIC ${filepick_sources} filepick.h)
set_target_properties(kit_filepick PROPERTIES LINKER_LANGUAGE CXX)
target_include_directories(kit_filepick PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kit_filepick PUBLIC kit dos)
orv_warnings(kit_filepick)
