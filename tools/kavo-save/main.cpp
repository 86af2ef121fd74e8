// kavo-save: looks into and writes the player's save file.
//
//   kavo-save dump FILE         prints the profile in FILE as one JSON object
//   kavo-save write JSON FILE   writes FILE from the JSON object in the file JSON ("-": stdin)
//
// Any fault ends the tool with status 1 and one line on standard error; FILE is then untouched.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/version.h"
#include "profile/saving.h"

namespace {

namespace fs = std::filesystem;

// Converts a save file to JSON and back, with Saving doing the decoding and encoding. main picks
// Dump or Write by the exact number of arguments. Both load their whole input through ReadWhole,
// except that Write can take standard input, and both pass each step's error text up to Fail.
// Write touches the target last, after the JSON has been parsed, accepted and encoded.
constexpr const char* kUsage =
    "usage: kavo-save dump FILE | kavo-save write JSON FILE | kavo-save --version  (JSON may be - "
    "for standard input)";

int Fail(const std::string& message) {
  std::cerr << "kavo-save: " << message << "\n";
  return 1;
}

// Fills `out` only on success and `error` only on failure. An empty file counts as success and
// gives an empty string.
bool ReadWhole(const std::string& path, std::string& out, std::string& error) {
  std::error_code ec;
  // The error_code overloads report trouble through ec instead of throwing, so a bad path still
  // ends in a plain message.
  if (!fs::is_regular_file(path, ec)) {
    error = path + ": " + (fs::exists(path, ec) ? "not a regular file" : "no such file");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened for reading";
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    error = path + ": read error";
    return false;
  }
  out = std::move(content).str();
  return true;
}

// Writes next to the target first and renames over it, so a failure never leaves half a file.
bool WriteAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes,
                     std::string& error) {
  std::error_code ec;
  // Checked before the temporary file is created, so a folder as target leaves nothing behind.
  if (fs::is_directory(path, ec)) {
    error = path.string() + ": is a folder";
    return false;
  }
  // "p.dat" becomes "p.dat.tmp" in the same folder, which keeps the rename within one file system.
  // A leftover from an earlier run is truncated.
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = temp.string() + ": cannot be created";
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out before the check; a full disk might otherwise show only when the
    // stream closes, after the test has passed.
    out.flush();
    if (!out) {
      // Closed first because some platforms refuse to delete an open file.
      out.close();
      fs::remove(temp, ec);
      error = temp.string() + ": write error";
      return false;
    }
  }
  // The block above has ended, so the stream is closed before its file is moved.
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    error = path.string() + ": cannot be replaced";
    return false;
  }
  return true;
}

int Dump(const std::string& path) {
  std::string content;
  std::string error;
  if (!ReadWhole(path, content, error)) {
    return Fail(error);
  }
  kavo::Saving saving;
  const auto* data = reinterpret_cast<const std::uint8_t*>(content.data());
  if (!kavo::Saving::Decode({data, content.size()}, saving, error)) {
    return Fail(path + ": " + error);
  }
  // Prints compact JSON on one line with non-ASCII letters unescaped. Invalid UTF-8 becomes
  // U+FFFD; the default handler would throw.
  std::cout << saving.ToJson().dump(-1, ' ', false,
                                    nlohmann::ordered_json::error_handler_t::replace)
            << "\n";
  return std::cout.good() ? 0 : Fail("cannot write to standard output");
}

int Write(const std::string& json_path, const std::string& path) {
  std::string text;
  std::string error;
  if (json_path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else if (!ReadWhole(json_path, text, error)) {
    return Fail(error);
  }
  nlohmann::ordered_json json;
  try {
    json = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The library puts its exception id in front: "[json.exception.parse_error.101] parse error at
    // ..." is cut to "parse error at ...".
    std::string what = e.what();
    if (auto pos = what.find("] "); pos != std::string::npos) {
      what = what.substr(pos + 2);
    }
    return Fail((json_path == "-" ? std::string("standard input") : json_path) + ": " + what);
  }
  kavo::Saving saving;
  if (!kavo::Saving::FromJson(json, saving, error)) {
    return Fail((json_path == "-" ? std::string("standard input") : json_path) + ": " + error);
  }
  std::vector<std::uint8_t> bytes;
  // The || stops at the first failure, so a failed Encode never reaches the disk and `error` holds
  // that step's message.
  if (!saving.Encode(bytes, error) || !WriteAtomically(path, bytes, error)) {
    return Fail(error);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With argc 0, argv + 1 would lie past the end of the range.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage << "\n";
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << kavo::Version::Line("kavo-save") << "\n";
    return 0;
  }
  if (args.size() == 2 && args[0] == "dump") {
    return Dump(args[1]);
  }
  if (args.size() == 3 && args[0] == "write") {
    return Write(args[1], args[2]);
  }
  return Fail(kUsage);
}
