# The desktop backend: SDL2 window and events, OpenGL through libepoxy, Dear ImGui, SDL2_mixer,
# stb for images and fonts. Built only when all of them are installed.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(KAVO_SDL2 QUIET IMPORTED_TARGET sdl2)
  pkg_check_modules(KAVO_SDL2_MIXER QUIET IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(KAVO_EPOXY QUIET IMPORTED_TARGET epoxy)
  pkg_check_modules(KAVO_IMGUI QUIET IMPORTED_TARGET imgui)
  pkg_check_modules(KAVO_STB QUIET IMPORTED_TARGET stb)
endif()
if(KAVO_SDL2_FOUND AND KAVO_SDL2_MIXER_FOUND AND KAVO_EPOXY_FOUND AND KAVO_IMGUI_FOUND
   AND KAVO_STB_FOUND)
  add_library(kavo_desktop STATIC ${KAVO_DESKTOP_SOURCES})
  target_link_libraries(kavo_desktop PUBLIC kavo_platform
                                     PRIVATE PkgConfig::KAVO_SDL2 PkgConfig::KAVO_SDL2_MIXER
                                             PkgConfig::KAVO_EPOXY PkgConfig::KAVO_IMGUI
                                             PkgConfig::KAVO_STB kavo_warnings)
  target_compile_definitions(kavo_desktop PRIVATE
                             KAVO_FONT_DIR="/usr/share/fonts/truetype/dejavu"
                             KAVO_SYMBOL_FONT_DIR="/usr/share/fonts/truetype/ancient-scripts")
  set(KAVO_HAVE_DESKTOP ON)
  message(STATUS "Desktop backend: on")
else()
  message(WARNING "Desktop backend: off (SDL2, SDL2_mixer, epoxy, imgui or stb missing)")
endif()

# A window program that draws a sample interface, for looking at the interface passes.
if(KAVO_HAVE_DESKTOP AND KAVO_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/desktop/ui_pass_demo.cpp)
  add_executable(kavo_ui_pass_demo tests/desktop/ui_pass_demo.cpp)
  target_link_libraries(kavo_ui_pass_demo PRIVATE kavo_desktop PkgConfig::KAVO_SDL2
                                                  PkgConfig::KAVO_EPOXY kavo_warnings)
endif()
