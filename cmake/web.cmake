# The web build: the same engine, game and window passes compiled to WebAssembly with
# emscripten, drawing with WebGL 2 (OpenGL ES 3.0) through SDL2. SDL2 and Bullet come from
# Debian's source packages built for the web by scripts/web/deps.sh (KAVO_WEB_DEPS names their
# prefix); GLM, nlohmann-json and stb are Debian's header packages as they are. Text services
# use the browser's Intl instead of ICU, saves the browser's IndexedDB. The output folder
# (kavo.js, kavo.wasm, kavo.data and the page) is a set of static files.
if(NOT KAVO_WEB_DEPS OR NOT EXISTS "${KAVO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The web build needs KAVO_WEB_DEPS: the prefix scripts/web/deps.sh prints")
endif()

# Only the header folders themselves, never the whole of /usr/include.
set(KAVO_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${KAVO_WEB_HEADERS}")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (install the Debian package)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${KAVO_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()
add_library(kavo_web_headers INTERFACE)
target_include_directories(kavo_web_headers SYSTEM INTERFACE
                           "${KAVO_WEB_HEADERS}" "${KAVO_WEB_HEADERS}/stb"
                           "${KAVO_WEB_DEPS}/include/SDL2" "${KAVO_WEB_DEPS}/include/bullet")

set(KAVO_WEB_FLAGS -fwasm-exceptions)
# (The page's code inside the C++ sources names its arguments $0, $1.)
target_compile_options(kavo_warnings INTERFACE -Wno-dollar-in-identifier-extension)
add_compile_options(${KAVO_WEB_FLAGS}
                    "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/compat/charconv_floats.h"
                    "SHELL:-isystem ${CMAKE_SOURCE_DIR}/src/platform/web/compat")
add_compile_definitions(KAVO_WEB=1)

# The engine without ICU's text services (the browser's take their place) and without the
# flusher thread (the browser's storage is flushed by the page).
file(GLOB_RECURSE KAVO_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER KAVO_PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/(desktop|web)/")
list(FILTER KAVO_PLATFORM_SOURCES EXCLUDE REGEX
     "/src/platform/text/(culture_format|unicode_text|language_names)\\.cpp$")
list(FILTER KAVO_PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/file_flusher\\.cpp$")
file(GLOB KAVO_WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(kavo_platform STATIC ${KAVO_PLATFORM_SOURCES} ${KAVO_WEB_SOURCES})
target_include_directories(kavo_platform PUBLIC src)
target_link_libraries(kavo_platform PUBLIC kavo_web_headers PRIVATE kavo_warnings)
target_compile_definitions(kavo_platform PUBLIC GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

file(GLOB_RECURSE KAVO_GAME_SOURCES CONFIGURE_DEPENDS src/building/*.cpp src/profile/*.cpp
     src/engagement/*.cpp src/shell/*.cpp src/content/*.cpp)
add_library(kavo_game STATIC ${KAVO_GAME_SOURCES})
target_link_libraries(kavo_game PUBLIC kavo_platform PRIVATE kavo_warnings)

# The window passes, less the developer's debug panel; the web mixer replaces SDL2_mixer's.
file(GLOB_RECURSE KAVO_DESKTOP_SOURCES CONFIGURE_DEPENDS src/platform/desktop/*.cpp)
list(FILTER KAVO_DESKTOP_SOURCES EXCLUDE REGEX "/src/platform/desktop/(gl_imgui_pass|sdl_audio_mixer)\\.cpp$")
add_library(kavo_desktop STATIC ${KAVO_DESKTOP_SOURCES})
target_link_libraries(kavo_desktop PUBLIC kavo_platform PRIVATE kavo_warnings)
target_compile_definitions(kavo_desktop PRIVATE KAVO_FONT_DIR="/fonts" KAVO_SYMBOL_FONT_DIR="/fonts"
                                                KAVO_LAST_RESORT_FONT="/fonts/unifont_upper.otf")
set(KAVO_HAVE_DESKTOP ON)

file(GLOB KAVO_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(FILTER KAVO_APP_SOURCES EXCLUDE REGEX "/app/main.cpp$")
add_library(kavo_app STATIC ${KAVO_APP_SOURCES})
target_include_directories(kavo_app PUBLIC app)
target_link_libraries(kavo_app PUBLIC kavo_game kavo_desktop PRIVATE kavo_warnings)
target_compile_definitions(kavo_app PRIVATE KAVO_HAVE_DESKTOP=1)

# The page's files: the game (kavo.js + kavo.wasm), its data (kavo.data: the assets under
# /assets, the interface fonts under /fonts) and the page written by hand.
set(KAVO_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                   /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
                   /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf
                   /usr/share/fonts/opentype/unifont/unifont_upper.otf)
set(KAVO_WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(font ${KAVO_WEB_FONTS})
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "The font ${font} is missing (install fonts-dejavu-core, fonts-symbola, fonts-unifont)")
  endif()
  get_filename_component(name "${font}" NAME)
  list(APPEND KAVO_WEB_PRELOAD "SHELL:--preload-file ${font}@/fonts/${name}")
endforeach()
file(GLOB_RECURSE KAVO_ASSET_FILES CONFIGURE_DEPENDS assets/*)

set(KAVO_WEB_LIBRARY_FUNCS "${CMAKE_BINARY_DIR}/library_funcs.json")
file(WRITE "${KAVO_WEB_LIBRARY_FUNCS}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(KAVO_WEB_OUTPUT_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder of the page's static files")
add_executable(kavo app/main.cpp)
set_target_properties(kavo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${KAVO_WEB_OUTPUT_DIR}")
target_link_libraries(kavo PRIVATE kavo_app kavo_warnings
                      "${KAVO_WEB_DEPS}/lib/libSDL2.a"
                      "${KAVO_WEB_DEPS}/lib/libBulletDynamics.a"
                      "${KAVO_WEB_DEPS}/lib/libBulletCollision.a"
                      "${KAVO_WEB_DEPS}/lib/libLinearMath.a")
target_link_options(kavo PRIVATE ${KAVO_WEB_FLAGS}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMAXIMUM_MEMORY=1GB -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,ccall,UTF8ToString,addRunDependency,removeRunDependency
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -lidbfs.js
  # SDL's audio and event code call these helpers of emscripten's library (named in a file: the
  # shell would take their '$' for its own).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KAVO_WEB_LIBRARY_FUNCS}"
  "--pre-js=${CMAKE_SOURCE_DIR}/src/platform/web/text_services.js" ${KAVO_WEB_PRELOAD})
set_property(TARGET kavo APPEND PROPERTY LINK_DEPENDS ${KAVO_ASSET_FILES}
             "${CMAKE_SOURCE_DIR}/src/platform/web/text_services.js")
# The page beside the game.
file(GLOB KAVO_WEB_PAGE CONFIGURE_DEPENDS src/platform/web/page/*)
list(APPEND KAVO_WEB_PAGE "${CMAKE_SOURCE_DIR}/assets/images/logo.png")
add_custom_command(TARGET kavo POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy ${KAVO_WEB_PAGE} "${KAVO_WEB_OUTPUT_DIR}"
                   VERBATIM)
