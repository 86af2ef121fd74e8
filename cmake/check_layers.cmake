# Fails when a file of a game folder includes an engine backend or a third-party library that
# only the engine may use. The game talks to the engine through src/platform's own headers;
# the backends (desktop, headless, web) and the libraries behind them (Bullet, SDL, OpenGL,
# Dear ImGui, stb, the browser's) stay behind it.
#   cmake -DKAVO_SOURCE_DIR=<checkout> [-DKAVO_LAYER_DIRS=<folder;...>] -P check_layers.cmake
if(NOT KAVO_SOURCE_DIR)
  message(FATAL_ERROR "check_layers: KAVO_SOURCE_DIR is not set")
endif()
if(NOT KAVO_LAYER_DIRS)
  set(KAVO_LAYER_DIRS src/building src/profile src/engagement src/shell src/content)
endif()

# What an include line may not name (matched against the name between the quotes or brackets).
set(forbidden
    "^platform/(desktop|headless|web)/"
    "^SDL" "/SDL" "^GL/" "^GLES" "^EGL/" "^epoxy/"
    "imgui" "^bt[A-Z]" "^(bullet|Bullet[A-Za-z]*|LinearMath)/"
    "^stb[_/]" "^emscripten")

set(problems "")
foreach(dir ${KAVO_LAYER_DIRS})
  file(GLOB_RECURSE files "${KAVO_SOURCE_DIR}/${dir}/*.h" "${KAVO_SOURCE_DIR}/${dir}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" name
                           "${line}")
      foreach(pattern ${forbidden})
        if(name MATCHES "${pattern}")
          file(RELATIVE_PATH rel "${KAVO_SOURCE_DIR}" "${file}")
          string(APPEND problems "  ${rel}: #include of '${name}'\n")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Game code includes an engine backend or an engine-only library; use "
                      "the engine's headers under src/platform instead:\n${problems}")
endif()
message(STATUS "check_layers: the game folders include no backend")
