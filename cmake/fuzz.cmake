# libFuzzer targets (clang only): configure with CXX=clang++ and -DKAVO_FUZZ=ON.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KAVO_FUZZ needs clang: configure with CXX=clang++")
endif()

# The save-file reader, built from its own sources so that only the code under test carries the
# fuzzer's instrumentation.
file(GLOB KAVO_SERIAL_SOURCES CONFIGURE_DEPENDS src/platform/serial/*.cpp)
add_executable(nrbf_fuzz fuzz/nrbf_fuzz.cpp ${KAVO_SERIAL_SOURCES} src/profile/saving.cpp)
target_include_directories(nrbf_fuzz PRIVATE src)
target_link_libraries(nrbf_fuzz PRIVATE nlohmann_json::nlohmann_json)
target_compile_options(nrbf_fuzz PRIVATE -Wall -Wextra -g -O1 -fno-omit-frame-pointer
                                         -fsanitize=fuzzer,address,undefined
                                         -fno-sanitize-recover=undefined)
target_link_options(nrbf_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)

# Every other reader of outside data needs much of the game: one instrumented copy of the engine
# and the game is built once and shared by those targets.
# Line tables only keep the build short; "function" is left out because clang 14 cannot
# emit it together with the fuzzer's coverage for some of our classes.
set(KAVO_FUZZ_FLAGS -gline-tables-only -O1 -fno-omit-frame-pointer -fsanitize=address,undefined
                    -fno-sanitize=function -fno-sanitize-recover=undefined)
add_library(kavo_fuzz_game STATIC ${KAVO_PLATFORM_SOURCES} ${KAVO_GAME_SOURCES})
target_include_directories(kavo_fuzz_game PUBLIC src fuzz ${BULLET_INCLUDE_DIRS})
target_link_libraries(kavo_fuzz_game PUBLIC glm::glm nlohmann_json::nlohmann_json Threads::Threads
                                            ${BULLET_LIBRARIES} ICU::i18n ICU::uc)
target_compile_definitions(kavo_fuzz_game PUBLIC GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
target_compile_options(kavo_fuzz_game PUBLIC ${KAVO_FUZZ_FLAGS} PRIVATE -fsanitize=fuzzer-no-link)

function(kavo_fuzz_target name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE kavo_fuzz_game)
  target_compile_options(${name} PRIVATE -Wall -Wextra -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  list(APPEND KAVO_FUZZ_TARGETS ${name})
  set(KAVO_FUZZ_TARGETS ${KAVO_FUZZ_TARGETS} PARENT_SCOPE)
endfunction()

list(APPEND KAVO_FUZZ_TARGETS nrbf_fuzz)
kavo_fuzz_target(progress_record_fuzz fuzz/progress_record_fuzz.cpp)
kavo_fuzz_target(preference_store_fuzz fuzz/preference_store_fuzz.cpp)
kavo_fuzz_target(notification_schedule_fuzz fuzz/notification_schedule_fuzz.cpp)
kavo_fuzz_target(script_fuzz fuzz/script_fuzz.cpp)
kavo_fuzz_target(voxel_source_fuzz fuzz/voxel_source_fuzz.cpp)
foreach(kind catalog model scene services tables)
  kavo_fuzz_target(content_${kind}_fuzz fuzz/content_fuzz.cpp)
  target_compile_definitions(content_${kind}_fuzz PRIVATE KAVO_FUZZ_KIND="${kind}")
endforeach()

# Builds only the fuzz targets: cmake --build build/fuzz --target fuzz
add_custom_target(fuzz DEPENDS ${KAVO_FUZZ_TARGETS})
