# kit_widgets: menus, forms and field templates, over the kit core.
orv_existing_sources(kit_widgets_sources template.cpp menu.cpp form.cpp)
add_library(kit_widgets STATIC ${kit_widgets_sources} menu.h form.h template.h)
set_target_properties(kit_widgets PROPERTIES LINKER_LANGUAGE CXX)
target_link_libraries(kit_widgets PUBLIC kit)
orv_warnings(kit_widgets)
