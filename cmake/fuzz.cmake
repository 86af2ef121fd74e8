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
