# Tests that need more than the test binary: a display for the desktop backend.
if(KAVO_HAVE_DESKTOP)
  add_executable(kavo_render_preview tests/desktop/render_preview.cpp)
  target_link_libraries(kavo_render_preview PRIVATE kavo_desktop kavo_game kavo_warnings)
  add_executable(kavo_display_smoke tests/desktop/display_smoke.cpp)
  target_link_libraries(kavo_display_smoke PRIVATE kavo_app kavo_desktop PkgConfig::KAVO_STB
                                                   kavo_warnings)
  add_executable(kavo_scene_canvas_smoke tests/desktop/scene_canvas_smoke.cpp)
  target_link_libraries(kavo_scene_canvas_smoke PRIVATE kavo_desktop kavo_game PkgConfig::KAVO_STB
                                                        kavo_warnings)
  add_executable(kavo_face_culling_smoke tests/desktop/face_culling_smoke.cpp)
  target_link_libraries(kavo_face_culling_smoke PRIVATE kavo_desktop kavo_game PkgConfig::KAVO_STB
                                                        kavo_warnings)
  add_executable(kavo_window_state_smoke tests/desktop/window_state_smoke.cpp)
  target_link_libraries(kavo_window_state_smoke PRIVATE kavo_app kavo_desktop PkgConfig::KAVO_SDL2
                                                        kavo_warnings)
  # Unit tests of the desktop backend's parts that need no window (fonts, event routing).
  file(GLOB KAVO_DESKTOP_TEST_SOURCES CONFIGURE_DEPENDS tests/desktop/*_test.cpp)
  if(KAVO_DESKTOP_TEST_SOURCES)
    add_executable(kavo_desktop_tests ${KAVO_DESKTOP_TEST_SOURCES})
    target_include_directories(kavo_desktop_tests PRIVATE tests)
    # The label fit test builds the game's scenes.
    target_link_libraries(kavo_desktop_tests PRIVATE kavo_app kavo_game kavo_desktop PkgConfig::KAVO_EPOXY
                                                     PkgConfig::KAVO_SDL2 GTest::gtest GTest::gtest_main kavo_warnings)
    gtest_discover_tests(kavo_desktop_tests DISCOVERY_TIMEOUT 60)
  endif()
  find_program(KAVO_XVFB_RUN xvfb-run)
  if(KAVO_XVFB_RUN)
    # The game in a window under a virtual display with software OpenGL: 120 frames of the build
    # scene with scripted taps, then the screenshot is checked.
    add_test(NAME DisplaySmoke.BuildSceneInAWindow
             COMMAND ${KAVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                     $<TARGET_FILE:kavo_display_smoke> ${CMAKE_BINARY_DIR}/display-smoke.png
                     ${CMAKE_BINARY_DIR}/display-smoke-data)
    set_tests_properties(DisplaySmoke.BuildSceneInAWindow PROPERTIES
      TIMEOUT 300 RUN_SERIAL ON
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
    # A canvas standing in the scene is hidden by what lies in front of it, overlays lie on top.
    add_test(NAME DisplaySmoke.CanvasInTheScene
             COMMAND ${KAVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                     $<TARGET_FILE:kavo_scene_canvas_smoke> ${CMAKE_BINARY_DIR}/scene-canvas)
    set_tests_properties(DisplaySmoke.CanvasInTheScene PROPERTIES
      TIMEOUT 300 RUN_SERIAL ON
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
    # Closed meshes drawn without their back faces still show their front, mirrored or not.
    add_test(NAME DisplaySmoke.ClosedMeshesShowTheirFront
             COMMAND ${KAVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                     $<TARGET_FILE:kavo_face_culling_smoke> ${CMAKE_BINARY_DIR}/face-culling.png)
    set_tests_properties(DisplaySmoke.ClosedMeshesShowTheirFront PROPERTIES
      TIMEOUT 300 RUN_SERIAL ON
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
    # The window's size and full screen, remembered from one start to the next.
    add_test(NAME DisplaySmoke.WindowStateIsRemembered
             COMMAND ${KAVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                     $<TARGET_FILE:kavo_window_state_smoke> ${CMAKE_BINARY_DIR}/window-state-data)
    set_tests_properties(DisplaySmoke.WindowStateIsRemembered PROPERTIES
      TIMEOUT 300 RUN_SERIAL ON
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
    add_test(NAME Kavo.WindowRuns
             COMMAND ${KAVO_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                     ${CMAKE_SOURCE_DIR}/tests/app/window_runs.sh $<TARGET_FILE:kavo>
                     ${CMAKE_BINARY_DIR}/window-runs ${CMAKE_SOURCE_DIR}/tests/scripts)
    set_tests_properties(Kavo.WindowRuns PROPERTIES
      TIMEOUT 300 RUN_SERIAL ON
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
  else()
    message(STATUS "xvfb-run not found: the display smoke test is left out")
  endif()
endif()

# Play scripts: every tests/scripts/*.txt runs headless and must pass.
file(GLOB KAVO_PLAY_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.txt)
foreach(script ${KAVO_PLAY_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME Script.${name}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/scripts/run_script.sh $<TARGET_FILE:kavo> ${script}
                   --headless)
  set_tests_properties(Script.${name} PROPERTIES TIMEOUT 120)
endforeach()

# The economy's play script, then the profile it leaves in the save file (kavo-save dump).
add_test(NAME Script.economy_profile
         COMMAND ${CMAKE_SOURCE_DIR}/tests/scripts/economy_profile.sh $<TARGET_FILE:kavo>
                 $<TARGET_FILE:kavo-save> ${CMAKE_SOURCE_DIR}/tests/scripts)
set_tests_properties(Script.economy_profile PROPERTIES TIMEOUT 120)

# Fourteen simulated days of the whole game, with the device clock jumping and the game killed
# and restarted on some days; every day's invariants must hold (see kavo-sim --days).
add_test(NAME Soak.FourteenDays
         COMMAND $<TARGET_FILE:kavo-sim> --days 14 --minutes 2 --seed 1 --clock-jumps
                 --kill-rate 0.3)
# Objects from the general allocator, so that the leak checker sees every one on its own.
set_tests_properties(Soak.FourteenDays PROPERTIES TIMEOUT 600 ENVIRONMENT KAVO_OBJECT_POOL=0)
