# term_curses: the ncursesw backend; kit-sampler: a small program to try it by hand.
set(CURSES_NEED_WIDE TRUE)
set(CURSES_NEED_NCURSES TRUE)
find_package(Curses REQUIRED)
add_library(term_curses STATIC curses.cpp)
target_include_directories(term_curses PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(term_curses PRIVATE ${CURSES_INCLUDE_DIRS})
target_compile_options(term_curses PRIVATE ${CURSES_CFLAGS})
target_link_libraries(term_curses PUBLIC term_input kit dos PRIVATE ${CURSES_LIBRARIES})
orv_warnings(term_curses)

add_executable(kit-sampler sampler.cpp)
target_link_libraries(kit-sampler PRIVATE term_sampler term_curses kit)
orv_warnings(kit-sampler)
