# kit_widgets: menus, forms and field templates, over the kit core.
add_library(kit_widgets STATIC ${CMAKE_CURRENT_SOURCE_DIR}/template.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/menu.cpp ${CMAKE_CURRENT_SOURCE_DIR}/form.cpp)
target_link_libraries(kit_widgets PUBLIC kit)
orv_warnings(kit_widgets)
