// Feeds arbitrary bytes to the notification schedule as its file in the data folder. Whatever
// the file holds, the service starts (with the schedule or empty), takes what is due, schedules
// one more, and the file it writes reads back with that notification in it.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz_folder.h"
#include "platform/services/file_notification_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kavo::fuzz::FuzzFolder folder("notifications");
  using kavo::FileNotificationService;
  folder.Clear();
  folder.Put(FileNotificationService::kFileName, data, size);
  const std::chrono::local_seconds now{std::chrono::seconds(1'800'000'000)};
  int id = 0;
  {
    auto service = std::make_shared<FileNotificationService>(folder.Path());
    service->TakeDue(now);
    service->RegisterChannel({.id = "default_channel", .name = "Default Channel"});
    id = service->Schedule({.title = "Bricks",
                            .text = "Come back",
                            .fireTime = now + std::chrono::hours(1),
                            .repeatDaily = true,
                            .channel = "default_channel"});
    if (id <= 0)
      std::abort();  // a registered channel always schedules
  }
  auto again = std::make_shared<FileNotificationService>(folder.Path());
  bool found = false;
  for (const auto& s : again->Scheduled())
    found = found || (s.id == id && s.notification.title == "Bricks");
  if (!found)
    std::abort();
  return 0;
}
