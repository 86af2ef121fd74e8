/*
 * Passes the game's storage questions to functions and fields the page sets on Module; where the
 * page set none, there is no problem, no write and no failure to report.
 */
#include "platform/web/web_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace kavo {
namespace {

EM_JS(char*, kavo_web_storage_problem, (), {
  const problem = Module.kavoStorageProblem || "";
  if (!problem)
    return 0;
  const size = lengthBytesUTF8(problem) + 1;
  const out = _malloc(size);
  stringToUTF8(problem, out, size);
  return out;
});

EM_JS(void, kavo_web_storage_sync, (), {
  if (Module.kavoSyncStorage)
    Module.kavoSyncStorage();
});

EM_JS(int, kavo_web_storage_failed, (),
      { return Module.kavoStorageFailed && Module.kavoStorageFailed() ? 1 : 0; });

}  // namespace

std::string WebStorage::Problem() {
  char* problem = kavo_web_storage_problem();
  if (!problem)
    return {};
  // The text was allocated on the game's heap by the script, so it is copied and then freed here.
  std::string out(problem);
  std::free(problem);
  return out;
}

void WebStorage::RequestSync() {
  kavo_web_storage_sync();
}

bool WebStorage::SyncFailed() {
  return kavo_web_storage_failed() != 0;
}

}  // namespace kavo
