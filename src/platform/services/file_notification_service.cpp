#include "platform/services/file_notification_service.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/damaged_file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/pending_saves.h"

namespace kavo {

using nlohmann::json;

namespace {

// A whole number of the file inside [low, high]. A number out of that range (a huge one, or a
// fraction far beyond any id) is clamped with a warning instead of being converted out of range;
// anything but a number makes the file damaged.
int ClampedInt(const json& value, const std::string& path, const char* key, int low, int high) {
  if (!value.is_number())
    throw std::runtime_error(std::string("\"") + key + "\" is not a number");
  long double number = 0;
  if (value.is_number_unsigned())
    number = static_cast<long double>(value.get<std::uint64_t>());
  else if (value.is_number_integer())
    number = static_cast<long double>(value.get<std::int64_t>());
  else
    number = static_cast<long double>(value.get<double>());
  if (number != number)  // not a number at all
    number = low;
  if (number >= low && number <= high)
    return static_cast<int>(number);
  const int clamped = number < low ? low : high;
  Log::Warning("Notifications: \"" + std::string(key) + "\" " + value.dump() + " in " + path +
               " is out of range; read as " + std::to_string(clamped));
  return clamped;
}

}  // namespace

FileNotificationService::FileNotificationService(std::string dataDir)
    : dataDir_(std::move(dataDir)) {
  Load();
}

std::string FileNotificationService::FilePath() const {
  return Files::Combine(dataDir_, kFileName);
}

void FileNotificationService::Load() {
  std::string path = FilePath();
  if (!Files::Exists(path))
    return;
  std::string text;
  std::string unread;
  if (!Files::ReadAllText(path, text, unread)) {
    DamagedFile::KeepUnread(path, unread);
    return;
  }
  try {
    json doc = json::parse(text);
    std::map<std::string, NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    int lastId =
        doc.contains("lastId") ? ClampedInt(doc.at("lastId"), path, "lastId", kMin, kMax) : 0;
    for (auto& c : doc.at("channels")) {
      NotificationChannel ch;
      ch.id = c.at("id").get<std::string>();
      ch.name = c.value("name", "");
      ch.description = c.value("description", "");
      const int importance =
          c.contains("importance") ? ClampedInt(c.at("importance"), path, "importance", 0, 4) : 3;
      ch.importance = static_cast<NotificationImportance>(importance);
      channels[ch.id] = ch;
    }
    for (auto& s : doc.at("scheduled")) {
      ScheduledNotification sn;
      sn.id = ClampedInt(s.at("id"), path, "id", kMin, kMax);
      sn.notification.title = s.value("title", "");
      sn.notification.text = s.value("text", "");
      sn.notification.channel = s.value("channel", "");
      sn.notification.repeatDaily = s.value("repeatDaily", false);
      if (!ParseLocal(s.at("fireTime").get<std::string>(), sn.notification.fireTime))
        throw std::runtime_error("bad fire time");
      lastId = std::max(lastId, sn.id);
      scheduled.push_back(sn);
    }
    channels_ = std::move(channels);
    scheduled_ = std::move(scheduled);
    lastId_ = lastId;
  } catch (const std::exception& e) {
    Log::Error("Notifications: " + path + " is damaged (" + e.what() +
               "); it is kept aside and the schedule starts empty");
    DamagedFile::KeepAside(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
}

bool FileNotificationService::Save() const {
  json doc;
  doc["lastId"] = lastId_;
  doc["channels"] = json::array();
  for (auto& [id, c] : channels_)
    doc["channels"].push_back({{"id", c.id},
                               {"name", c.name},
                               {"description", c.description},
                               {"importance", static_cast<int>(c.importance)}});
  doc["scheduled"] = json::array();
  for (auto& s : scheduled_)
    doc["scheduled"].push_back({{"id", s.id},
                                {"title", s.notification.title},
                                {"text", s.notification.text},
                                {"channel", s.notification.channel},
                                {"repeatDaily", s.notification.repeatDaily},
                                {"fireTime", FormatLocal(s.notification.fireTime)}});
  // A failed save is tried again with the schedule as it is then, until it succeeds.
  const std::string path = FilePath();
  std::weak_ptr<const FileNotificationService> self = weak_from_this();
  auto retry = [self, path] {
    if (auto service = self.lock())
      return service->Save();
    PendingSaves::Report(path, true, {});  // the service is gone, and its schedule with it
    return true;
  };
  const bool written = !PendingSaves::MemoryOnly() &&
                       (Files::DirectoryExists(dataDir_) || Files::CreateDirectory(dataDir_)) &&
                       Files::WriteAllText(path, doc.dump(2));
  PendingSaves::Report(path, written, retry);
  return written;
}

void FileNotificationService::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Warning("Notifications: a channel needs an id; not registered");
    return;
  }
  channels_[channel.id] = channel;
  Save();
}

int FileNotificationService::Schedule(const LocalNotification& n) {
  if (!channels_.count(n.channel)) {
    Log::Warning("Notifications: no channel '" + n.channel + "' is registered; not scheduled");
    return -1;
  }
  // Ids count up from the last one; after the largest they start again at the smallest one that
  // is free, so that a file with a huge or negative last id never yields a bad id.
  int id = lastId_ > 0 && lastId_ < std::numeric_limits<int>::max() ? lastId_ + 1 : 1;
  while (std::any_of(scheduled_.begin(), scheduled_.end(),
                     [id](const ScheduledNotification& s) { return s.id == id; }))
    ++id;
  lastId_ = id;
  scheduled_.push_back({id, n});
  Save();
  return id;
}

void FileNotificationService::CancelAllDisplayed() {
  displayed_.clear();
}

void FileNotificationService::CancelAllScheduled() {
  scheduled_.clear();
  Save();
}

std::vector<LocalNotification> FileNotificationService::TakeDue(std::chrono::local_seconds now) {
  std::vector<LocalNotification> due;
  bool changed = false;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    LocalNotification& n = it->notification;
    if (n.fireTime > now) {
      ++it;
      continue;
    }
    due.push_back(n);
    changed = true;
    if (n.repeatDaily) {
      // The next day after now (missed days are not shown one by one).
      while (n.fireTime <= now)
        n.fireTime += std::chrono::days{1};
      ++it;
    } else {
      it = scheduled_.erase(it);
    }
  }
  if (changed) {
    displayed_.insert(displayed_.end(), due.begin(), due.end());
    Save();
  }
  return due;
}

}  // namespace kavo
