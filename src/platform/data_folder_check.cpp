/*
 * Probes the data folder, logs a problem by its severity and returns the state to the caller; only
 * an unwritable folder also turns on memory-only saving.
 */
#include "platform/data_folder_check.h"

#include "platform/log.h"
#include "platform/pending_saves.h"

namespace kavo {

Files::FolderState DataFolderCheck::Run(const std::string& folder) {
  std::string reason;
  const Files::FolderState state = Files::ProbeFolder(folder, reason);
  if (state == Files::FolderState::Unwritable) {
    Log::Error("Kavo Bricks: the data folder '" + folder + "' cannot be written (" + reason +
               "); progress is kept in memory only");
    PendingSaves::SetMemoryOnly(true, reason);
  } else if (state == Files::FolderState::Failing) {
    Log::Warning("Kavo Bricks: the data folder '" + folder + "' cannot be written for now (" +
                 reason + "); saves are tried again until they succeed");
  }
  // Any other state reaches this point without a log line or a change of saving mode.
  return state;
}

}  // namespace kavo
