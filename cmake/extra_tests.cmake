# Tests that need more than the test binary: a display for the desktop backend.
if(KAVO_HAVE_DESKTOP)
  add_executable(kavo_render_preview tests/desktop/render_preview.cpp)
  target_link_libraries(kavo_render_preview PRIVATE kavo_desktop kavo_game kavo_warnings)
endif()
